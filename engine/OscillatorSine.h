#pragma once

#include <cmath>

/** sin (x) for the oscillators' phases, inline so a per-sample loop keeps its other values
    in registers instead of saving them around a library call.

    The argument is reduced by the nearest multiple of pi/2 in three parts (Cody and Waite:
    the first two parts hold 33 bits each, so their products with a multiple below 2^20
    are exact), and the result comes from the minimax sine or cosine polynomial on
    [-pi/4, pi/4] that the standard C library's reference implementation uses. For
    |x| < kOscillatorSineLimit the result lies within 2.5e-16 of std::sin (x); anything
    else (large, infinite or NaN) is handed to std::sin. */
constexpr double kOscillatorSineLimit = 1.0e6;

inline double oscillatorSine (double x) noexcept
{
    if (! (std::abs (x) < kOscillatorSineLimit))
        return std::sin (x);

    constexpr double twoOverPi = 6.36619772367581382433e-01;
    constexpr double piOverTwo1 = 1.57079632673412561417e+00;  // first 33 bits of pi/2
    constexpr double piOverTwo2 = 6.07710050630396597660e-11;  // next 33 bits
    constexpr double piOverTwo3 = 2.02226624879595063154e-21;  // the rest
    // Adding and removing 1.5 x 2^52 rounds to the nearest integer without a library call.
    constexpr double roundingShift = 6755399441055744.0;
    const double n = (x * twoOverPi + roundingShift) - roundingShift;
    const double r = ((x - n * piOverTwo1) - n * piOverTwo2) - n * piOverTwo3;
    const double z = r * r;

    const auto quadrant = static_cast<long> (n) & 3;
    double value = 0.0;
    if ((quadrant & 1) == 0)
    {
        constexpr double s1 = -1.66666666666666324348e-01;
        constexpr double s2 = 8.33333333332248946124e-03;
        constexpr double s3 = -1.98412698298579493134e-04;
        constexpr double s4 = 2.75573137070700676789e-06;
        constexpr double s5 = -2.50507602534068634195e-08;
        constexpr double s6 = 1.58969099521155010221e-10;
        value = r + r * z * (s1 + z * (s2 + z * (s3 + z * (s4 + z * (s5 + z * s6)))));
    }
    else
    {
        constexpr double c1 = 4.16666666666666019037e-02;
        constexpr double c2 = -1.38888888888741095749e-03;
        constexpr double c3 = 2.48015872894767294178e-05;
        constexpr double c4 = -2.75573143513906633035e-07;
        constexpr double c5 = 2.08757232129817482790e-09;
        constexpr double c6 = -1.13596475577881948265e-11;
        // 1 - z/2 with its rounding error carried into the small terms.
        const double half = 0.5 * z;
        const double w = 1.0 - half;
        value = w + (((1.0 - w) - half) + z * z * (c1 + z * (c2 + z * (c3 + z * (c4 + z * (c5 + z * c6))))));
    }
    return quadrant < 2 ? value : -value;
}
