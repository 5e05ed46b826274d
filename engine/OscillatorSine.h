#pragma once

#include "DoubleLanes.h"

#include <cmath>
#include <cstdint>

/** sin (x) for the oscillators' phases, inline so a per-sample loop keeps its other values
    in registers instead of saving them around a library call, and in a two-lane form that
    computes two samples' sines in one pass.

    The argument is reduced by the nearest multiple of pi/2 in three parts (Cody and Waite:
    the first two parts hold 33 bits each, so their products with a multiple below 2^20
    are exact), and the result comes from the minimax sine or cosine polynomial on
    [-pi/4, pi/4] that the standard C library's reference implementation uses. For
    |x| < kOscillatorSineLimit the result lies within one rounding (1.12e-16) of
    std::sin (x); anything else (large, infinite or NaN) is handed to std::sin. Both forms
    give the same value for the same argument. */
constexpr double kOscillatorSineLimit = 1.0e6;

namespace oscillator_sine_detail
{
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
/** Adding and removing 1.5 x 2^52 rounds to the nearest integer without a library call;
    while shifted, the low bits of the mantissa are the integer's low bits. */
constexpr double kRoundingShift = 6755399441055744.0;

/** x minus quarterTurns times pi/2, in three parts. */
template <typename Value> inline Value reduce (Value x, Value quarterTurns) noexcept
{
    constexpr double piOverTwo1 = 1.57079632673412561417e+00; // first 33 bits of pi/2
    constexpr double piOverTwo2 = 6.07710050630396597660e-11; // next 33 bits
    constexpr double piOverTwo3 = 2.02226624879595063154e-21; // the rest
    return ((x - quarterTurns * piOverTwo1) - quarterTurns * piOverTwo2) - quarterTurns * piOverTwo3;
}

template <typename Value> inline Value sinePolynomial (Value r, Value z) noexcept
{
    constexpr double s1 = -1.66666666666666324348e-01;
    constexpr double s2 = 8.33333333332248946124e-03;
    constexpr double s3 = -1.98412698298579493134e-04;
    constexpr double s4 = 2.75573137070700676789e-06;
    constexpr double s5 = -2.50507602534068634195e-08;
    constexpr double s6 = 1.58969099521155010221e-10;
    return r + r * z * (s1 + z * (s2 + z * (s3 + z * (s4 + z * (s5 + z * s6)))));
}

template <typename Value> inline Value cosinePolynomial (Value z) noexcept
{
    constexpr double c1 = 4.16666666666666019037e-02;
    constexpr double c2 = -1.38888888888741095749e-03;
    constexpr double c3 = 2.48015872894767294178e-05;
    constexpr double c4 = -2.75573143513906633035e-07;
    constexpr double c5 = 2.08757232129817482790e-09;
    constexpr double c6 = -1.13596475577881948265e-11;
    // 1 - z/2 with its rounding error carried into the small terms.
    const Value half = 0.5 * z;
    const Value w = 1.0 - half;
    return w + (((1.0 - w) - half) + z * z * (c1 + z * (c2 + z * (c3 + z * (c4 + z * (c5 + z * c6))))));
}
} // namespace oscillator_sine_detail

inline double oscillatorSine (double x) noexcept
{
    using namespace oscillator_sine_detail;
    if (! (std::abs (x) < kOscillatorSineLimit))
        return std::sin (x);

    const double n = (x * kTwoOverPi + kRoundingShift) - kRoundingShift;
    const double r = reduce (x, n);
    const double z = r * r;
    const auto quadrant = static_cast<std::int64_t> (n) & 3;
    const double value = (quadrant & 1) == 0 ? sinePolynomial (r, z) : cosinePolynomial (z);
    return quadrant < 2 ? value : -value;
}

namespace oscillator_sine_detail
{
/** sin (x + quarterTurns pi/2) in every lane: the reduction of x is shared, and the extra
    quarter turns only move the quadrant, so a cosine is as accurate as the sine. The
    quadrant's choice of polynomial and sign is made with bit masks, which is exact, so no
    lane branches. */
template <int quarterTurns, typename Lanes, typename Scalar>
inline Lanes shiftedSineLanes (Lanes x, Scalar slowPath) noexcept
{
    using Integers = typename LaneTraits<Lanes>::Integers;
    if (! allLanes (absolute (x) < kOscillatorSineLimit))
        return eachLane (x, slowPath);

    const Lanes shifted = x * kTwoOverPi + kRoundingShift;
    const Lanes n = shifted - kRoundingShift;
    const Lanes r = reduce (x, n);
    const Lanes z = r * r;
    const auto quadrant = sameBits<Integers> (shifted) + quarterTurns;
    const Integers useCosine = -(quadrant & 1);   // all ones in quadrants 1 and 3
    const Integers negate = (quadrant & 2) << 62; // the sign bit in quadrants 2 and 3
    // Neighbouring samples mostly lie in the same quadrant: then only one polynomial is needed.
    Integers chosen {};
    if (isUniformMask (useCosine))
    {
        const Lanes value = useCosine[0] == 0 ? sinePolynomial (r, z) : cosinePolynomial (z);
        chosen = sameBits<Integers> (value);
    }
    else
    {
        const Lanes sine = sinePolynomial (r, z);
        const Lanes cosine = cosinePolynomial (z);
        chosen = (sameBits<Integers> (sine) & ~useCosine) | (sameBits<Integers> (cosine) & useCosine);
    }
    return sameBits<Lanes> (chosen ^ negate);
}
} // namespace oscillator_sine_detail

/** All lanes at once (two, or four in the wide kernels): each lane's value is
    oscillatorSine of that lane. */
template <typename Lanes> inline Lanes oscillatorSineLanes (Lanes x) noexcept
{
    return oscillator_sine_detail::shiftedSineLanes<0> (x, [] (double lane) { return oscillatorSine (lane); });
}

/** cos (x) in every lane, within one rounding of std::cos (x) for |x| below the same
    limit, std::cos (x) beyond it. */
template <typename Lanes> inline Lanes cosineLanes (Lanes x) noexcept
{
    return oscillator_sine_detail::shiftedSineLanes<1> (x, [] (double lane) { return std::cos (lane); });
}

inline DoubleLanes oscillatorSine (DoubleLanes x) noexcept
{
    return oscillatorSineLanes (x);
}
