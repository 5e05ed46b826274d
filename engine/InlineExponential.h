#pragma once

#include "DoubleLanes.h"

#include <cmath>
#include <cstdint>

/** e^x for per-sample curves, inline and in a two-lane form that computes two samples in
    one pass.

    x = k ln 2 + r with k the nearest integer to x / ln 2 and ln 2 in two parts (the first
    with trailing zero bits, so its product with k is exact), e^r from the rational
    approximation of the standard C library's reference implementation, and 2^k put
    straight into the exponent. For |x| < kInlineExpLimit the result lies within one
    rounding (relative 2.3e-16) of std::exp (x); anything else (large, infinite or NaN)
    is handed to std::exp. Both forms give the same value for the same argument. */
constexpr double kInlineExpLimit = 700.0;

namespace inline_exp_detail
{
/** Adding and removing 1.5 x 2^52 rounds to the nearest integer without a library call;
    while shifted, the mantissa's low bits are that integer. */
constexpr double kRoundingShift = 6755399441055744.0;

/** e^x without the final scaling: writes the shifted k and returns e^r. */
template <typename Value> inline Value expOfRemainder (Value x, Value& shifted) noexcept
{
    constexpr double log2e = 1.44269504088896338700e+00;
    constexpr double ln2High = 6.93147180369123816490e-01;
    constexpr double ln2Low = 1.90821492927058770002e-10;
    constexpr double p1 = 1.66666666666666019037e-01;
    constexpr double p2 = -2.77777777770155933842e-03;
    constexpr double p3 = 6.61375632143793436117e-05;
    constexpr double p4 = -1.65339022054652515390e-06;
    constexpr double p5 = 4.13813679705723846039e-08;
    shifted = x * log2e + kRoundingShift;
    const Value k = shifted - kRoundingShift;
    const Value high = x - k * ln2High;
    const Value low = k * ln2Low;
    const Value r = high - low;
    const Value t = r * r;
    const Value c = r - t * (p1 + t * (p2 + t * (p3 + t * (p4 + t * p5))));
    return 1.0 - ((low - (r * c) / (2.0 - c)) - high);
}
} // namespace inline_exp_detail

inline double inlineExp (double x) noexcept
{
    using namespace inline_exp_detail;
    if (! (std::abs (x) < kInlineExpLimit))
        return std::exp (x);
    double shifted = 0.0;
    const double y = expOfRemainder (x, shifted);
    // k is the difference of the two mantissas; adding k << 52 to y's bits multiplies by 2^k.
    const std::uint64_t k = sameBits<std::uint64_t> (shifted) - sameBits<std::uint64_t> (kRoundingShift);
    return sameBits<double> (sameBits<std::uint64_t> (y) + (k << 52));
}

/** All lanes at once (two, or four in the wide kernels): each lane's value is inlineExp
    of that lane. */
template <typename Lanes> inline Lanes inlineExpLanes (Lanes x) noexcept
{
    using namespace inline_exp_detail;
    using Unsigned = typename LaneTraits<Lanes>::Unsigned;
    if (! allLanes (absolute (x) < kInlineExpLimit))
        return eachLane (x, [] (double lane) { return inlineExp (lane); });
    Lanes shifted {};
    const Lanes y = expOfRemainder (x, shifted);
    const Unsigned k = sameBits<Unsigned> (shifted) - sameBits<std::uint64_t> (kRoundingShift);
    return sameBits<Lanes> (sameBits<Unsigned> (y) + (k << 52));
}

inline DoubleLanes inlineExp (DoubleLanes x) noexcept
{
    return inlineExpLanes (x);
}
