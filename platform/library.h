// Libraries that only some runs need are loaded on first use, so that every other run (a
// conversion above all) does not pay for loading them at its start.
#pragma once

#include <dlfcn.h>

namespace platform {

// Points function at the library's function of that name; false when the library lacks it.
template <typename Function>
bool FindFunction(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace platform
