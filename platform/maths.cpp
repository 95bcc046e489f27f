#include "platform/maths.h"

#include <gnu/lib-names.h>

#include <cstdio>
#include <cstdlib>

#include "platform/library.h"

namespace maths {

namespace {

// The library's functions that the program calls, found in it by name.
struct Functions {
    double (*round)(double) = nullptr;
    long (*lround)(double) = nullptr;
    double (*fmod)(double, double) = nullptr;
    void (*sincos)(double, double*, double*) = nullptr;
};

// The maths library comes with the C library, so it is always there; a system without it
// cannot run the program at all.
const Functions& Library() {
    static const Functions functions = [] {
        Functions f;
        void* library = dlopen(LIBM_SO, RTLD_NOW | RTLD_LOCAL);
        if (!library || !platform::FindFunction(library, "round", f.round) ||
            !platform::FindFunction(library, "lround", f.lround) ||
            !platform::FindFunction(library, "fmod", f.fmod) ||
            !platform::FindFunction(library, "sincos", f.sincos)) {
            std::fprintf(stderr, "klim: cannot load the maths library %s\n", LIBM_SO);
            std::abort();
        }
        return f;
    }();
    return functions;
}

}  // namespace

double Round(double x) { return Library().round(x); }
long RoundToLong(double x) { return Library().lround(x); }
double Remainder(double x, double y) { return Library().fmod(x, y); }

SineAndCosine SinCos(double radians) {
    SineAndCosine result;
    Library().sincos(radians, &result.sin, &result.cos);
    return result;
}

}  // namespace maths
