// The real-number functions of the C library's maths library that the drawing tools and the
// front ends' blinking use, taken from that library when first called: a run that draws no
// ellipse, turns no block and shows no page (a conversion) does not load it at its start.
// The results are the library's own.
#pragma once

namespace maths {

// std::round: halves go away from zero.
double Round(double x);
// std::lround.
long RoundToLong(double x);
// std::fmod.
double Remainder(double x, double y);

struct SineAndCosine {
    double sin = 0, cos = 0;
};
SineAndCosine SinCos(double radians);

}  // namespace maths
