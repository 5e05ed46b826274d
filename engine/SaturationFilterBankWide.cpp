// The filter bank's AVX2 kernel. This file alone is built for AVX2 and runs only where
// the processor has it; everything it calls is inlined (flatten), so no shared inline
// function is ever emitted from here in AVX2 code for the portable code to pick up at
// link time.
#include "SaturationFilterBank.h"

#include "BiquadStatePairs.h"

#include <utility>

namespace
{
/** Four lanes: the left and right channel of one section, then of another. */
using SectionQuad = BasicBiquadState<DoubleLanes4>;
using CoefficientQuad = BasicBiquadCoefficients<DoubleLanes4>;

SectionQuad quadOf (const BiquadState& leftFirst, const BiquadState& rightFirst, const BiquadState& leftSecond,
                    const BiquadState& rightSecond) noexcept
{
    return {DoubleLanes4 {leftFirst.s1, rightFirst.s1, leftSecond.s1, rightSecond.s1},
            DoubleLanes4 {leftFirst.s2, rightFirst.s2, leftSecond.s2, rightSecond.s2}};
}

CoefficientQuad quadOf (const BiquadCoefficients& first, const BiquadCoefficients& second) noexcept
{
    return {DoubleLanes4 {first.b0, first.b0, second.b0, second.b0},
            DoubleLanes4 {first.b1, first.b1, second.b1, second.b1},
            DoubleLanes4 {first.b2, first.b2, second.b2, second.b2},
            DoubleLanes4 {first.a1, first.a1, second.a1, second.a1},
            DoubleLanes4 {first.a2, first.a2, second.a2, second.a2}};
}

void unpack (const SectionQuad& quad, BiquadState& leftFirst, BiquadState& rightFirst, BiquadState& leftSecond,
             BiquadState& rightSecond) noexcept
{
    leftFirst = {quad.s1[0], quad.s2[0]};
    rightFirst = {quad.s1[1], quad.s2[1]};
    leftSecond = {quad.s1[2], quad.s2[2]};
    rightSecond = {quad.s1[3], quad.s2[3]};
}

} // namespace

template <bool gliding>
__attribute__ ((flatten)) void
SaturationFilterBank::processChannelPairWide (double* left, double* right, std::size_t numSamples,
                                              BiquadState* leftStates, BiquadState* rightStates) const noexcept
{
    if (numSamples == 0)
        return;
    // Each section's recursion is a chain of dependent operations, and the four run in
    // series. Two registers of four lanes hold all eight recursions: "early" the low-pass at
    // sample t and the high shelf at t - 2, "late" the high-pass at t and the low shelf at
    // t - 2. Early's output is late's input lane for lane, and late's high-pass output
    // becomes early's high-shelf input two samples later, so the path from one section to
    // the next has two samples' time while the recursions run. Each lane does exactly the
    // arithmetic of its section in the pair kernel.
    constexpr std::size_t kLag = 2;
    const BiquadCoefficients step = lowPassGlideStep (numSamples);
    BiquadCoefficients lowPass = lowPassCurrent;

    // The first samples through the low-pass and the high-pass only; their high-pass
    // outputs wait for the shelves.
    auto lowPassState = pairOf (leftStates[0], rightStates[0]);
    auto highPassState = pairOf (leftStates[1], rightStates[1]);
    const std::size_t lead = numSamples < kLag ? numSamples : kLag;
    DoubleLanes waiting[kLag] {};
    for (std::size_t t = 0; t < lead; ++t)
    {
        waiting[t] = processBiquadSample (highPass, highPassState,
                                          processBiquadSample (lowPass, lowPassState, DoubleLanes {left[t], right[t]}));
        if constexpr (gliding)
            glideBy (lowPass, step);
    }

    CoefficientQuad early = quadOf (lowPass, highShelf);
    const CoefficientQuad late = quadOf (highPass, lowShelf);
    // The shelf lanes step by -0, which leaves them as they are.
    constexpr double keep = -0.0;
    const CoefficientQuad glide {
        DoubleLanes4 {step.b0, step.b0, keep, keep}, DoubleLanes4 {step.b1, step.b1, keep, keep},
        DoubleLanes4 {step.b2, step.b2, keep, keep}, DoubleLanes4 {step.a1, step.a1, keep, keep},
        DoubleLanes4 {step.a2, step.a2, keep, keep}};
    unpair (lowPassState, leftStates[0], rightStates[0]);
    unpair (highPassState, leftStates[1], rightStates[1]);
    SectionQuad earlyState = quadOf (leftStates[0], rightStates[0], leftStates[2], rightStates[2]);
    SectionQuad lateState = quadOf (leftStates[1], rightStates[1], leftStates[3], rightStates[3]);
    // One step: sample t into the first two sections, sample t - 2 (waiting) out of the last two.
    const auto stepAt = [&] (std::size_t t, DoubleLanes& slot)
    {
        const DoubleLanes4 in {left[t], right[t], slot[0], slot[1]};
        const DoubleLanes4 out = processBiquadSample (late, lateState, processBiquadSample (early, earlyState, in));
        left[t - kLag] = out[2];
        right[t - kLag] = out[3];
        slot = DoubleLanes {out[0], out[1]};
        if constexpr (gliding)
            glideBy (early, glide);
    };
    std::size_t t = lead;
    for (; t + 1 < numSamples; t += 2)
    {
        stepAt (t, waiting[0]);
        stepAt (t + 1, waiting[1]);
    }
    // The slots alternate with t's parity; an odd count of steps leaves the newest in slot 0.
    if (t < numSamples)
    {
        stepAt (t, waiting[0]);
        std::swap (waiting[0], waiting[1]);
    }
    unpack (earlyState, leftStates[0], rightStates[0], leftStates[2], rightStates[2]);
    unpack (lateState, leftStates[1], rightStates[1], leftStates[3], rightStates[3]);

    // The waiting samples, oldest first, through the high shelf and the low shelf.
    auto highShelfState = pairOf (leftStates[2], rightStates[2]);
    auto lowShelfState = pairOf (leftStates[3], rightStates[3]);
    for (std::size_t k = 0; k < lead; ++k)
    {
        const DoubleLanes y =
            processBiquadSample (lowShelf, lowShelfState, processBiquadSample (highShelf, highShelfState, waiting[k]));
        const std::size_t at = numSamples - lead + k;
        left[at] = y[0];
        right[at] = y[1];
    }
    unpair (highShelfState, leftStates[2], rightStates[2]);
    unpair (lowShelfState, leftStates[3], rightStates[3]);
}

template void SaturationFilterBank::processChannelPairWide<true> (double*, double*, std::size_t, BiquadState*,
                                                                  BiquadState*) const noexcept;
template void SaturationFilterBank::processChannelPairWide<false> (double*, double*, std::size_t, BiquadState*,
                                                                   BiquadState*) const noexcept;
