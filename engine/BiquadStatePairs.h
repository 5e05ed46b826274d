#pragma once

#include "Biquad.h"
#include "DoubleLanes.h"

/** One section's state on two channels: lane 0 the first channel, lane 1 the second. */
using BiquadStatePair = BasicBiquadState<DoubleLanes>;

inline BiquadStatePair pairOf (const BiquadState& first, const BiquadState& second) noexcept
{
    return {DoubleLanes {first.s1, second.s1}, DoubleLanes {first.s2, second.s2}};
}

inline void unpair (const BiquadStatePair& pair, BiquadState& first, BiquadState& second) noexcept
{
    first = {pair.s1[0], pair.s2[0]};
    second = {pair.s1[1], pair.s2[1]};
}
