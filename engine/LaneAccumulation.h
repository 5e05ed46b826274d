#pragma once

#include "DoubleLanes.h"

#include <array>
#include <cstddef>
#include <cstdint>

/** Running values over a buffer (a sum, a maximum) kept in sixteen lanes, so consecutive
    steps do not wait for each other's result: one running value is a chain of dependent
    operations, sixteen keep the processor's vector units busy. The callers run these
    inside runLoop, which builds them four lanes wide where it can. */
constexpr std::size_t kAccumulatorLanes = 16;

/** The sixteen running values, two to a register, all starting at +0. */
using LaneAccumulators = std::array<DoubleLanes, kAccumulatorLanes / 2>;

/** lanes = step (lanes, two samples) over x[0] to x[n - 1]: sample i goes to lane
    i mod 16 and the samples after the last whole group of 16 to lane 0, each paired with
    a 0, which a step must leave its running value unchanged by. */
template <typename Sample, typename Step>
inline void accumulateLanes (LaneAccumulators& lanes, const Sample* x, std::uint64_t n, Step step) noexcept
{
    constexpr std::size_t pairs = kAccumulatorLanes / 2;
    const std::uint64_t whole = n / kAccumulatorLanes * kAccumulatorLanes;
    for (std::uint64_t i = 0; i < whole; i += kAccumulatorLanes)
        for (std::size_t pair = 0; pair < pairs; ++pair)
        {
            const std::uint64_t first = i + 2 * pair;
            lanes[pair] =
                step (lanes[pair], DoubleLanes {static_cast<double> (x[first]), static_cast<double> (x[first + 1])});
        }
    for (std::uint64_t i = whole; i < n; ++i)
        lanes[0] = step (lanes[0], DoubleLanes {static_cast<double> (x[i]), 0.0});
}

/** The sixteen values folded pairwise (lane i with lane i + 8, then i + 4, ...) into one. */
template <typename Fold> inline double foldLanes (const LaneAccumulators& lanes, Fold fold) noexcept
{
    std::array<double, kAccumulatorLanes> values {};
    for (std::size_t pair = 0; pair < lanes.size(); ++pair)
    {
        values[2 * pair] = lanes[pair][0];
        values[2 * pair + 1] = lanes[pair][1];
    }
    for (std::size_t half = kAccumulatorLanes / 2; half > 0; half /= 2)
        for (std::size_t i = 0; i < half; ++i)
            values[i] = fold (values[i], values[i + half]);
    return values[0];
}

/** The step of a sum of squares. */
inline DoubleLanes addSquares (DoubleLanes sum, DoubleLanes x) noexcept
{
    return sum + x * x;
}
