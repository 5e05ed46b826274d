/*
 * Runs each channel of a block in place through four biquad sections in series (low-pass,
 * high-pass, high shelf, low shelf), keeping kStages states per channel, laid out channel after
 * channel in one vector. prepare sizes the states, forces a first design and resets; design
 * afterwards swaps in new coefficients. The low-pass alone is not switched at once: when its
 * target differs from the coefficients in use, process glides every low-pass coefficient linearly
 * towards the target across the next non-empty block. Channels go in pairs through two-lane
 * arithmetic (a wide kernel where selected), and an odd last channel goes alone.
 */
#include "SaturationFilterBank.h"

#include "BiquadDesigns.h"
#include "BiquadStatePairs.h"

#include <cmath>

namespace
{
// Exact comparison: any difference in any of the five coefficients, however small, makes the next
// block glide.
bool sameCoefficients (const BiquadCoefficients& x, const BiquadCoefficients& y) noexcept
{
    return x.b0 == y.b0 && x.b1 == y.b1 && x.b2 == y.b2 && x.a1 == y.a1 && x.a2 == y.a2;
}

/** A NaN or infinity that reached a section would stay in its state for ever; clearing it
    lets the bank recover once the input is finite again. */
void clearIfNotFinite (BiquadState& state) noexcept
{
    if (! std::isfinite (state.s1) || ! std::isfinite (state.s2))
        state.reset();
}

} // namespace

bool SaturationFilterBank::Design::operator== (const Design& o) const noexcept
{
    return lowPassHz == o.lowPassHz && lowPassQ == o.lowPassQ && highPassHz == o.highPassHz &&
           highPassQ == o.highPassQ && highShelfHz == o.highShelfHz && highShelfQ == o.highShelfQ &&
           highShelfGainDb == o.highShelfGainDb && lowShelfHz == o.lowShelfHz && lowShelfQ == o.lowShelfQ &&
           lowShelfGainDb == o.lowShelfGainDb;
}

// A requested instruction set the machine lacks falls back to the portable kernels. The states
// must be sized before the forced design, and reset then also snaps the low-pass in use to its
// target.
bool SaturationFilterBank::prepare (std::uint32_t rate, std::uint32_t numChannels, const Design& initialDesign,
                                    InstructionSet newKernels)
{
    if (rate == 0 || numChannels == 0)
        return false;

    kernels = isAvailable (newKernels) ? newKernels : InstructionSet::portable;
    sampleRate = rate;
    channels = numChannels;
    states.assign (static_cast<std::size_t> (numChannels) * kStages, BiquadState {});
    if (! design (initialDesign, true))
        return false;
    reset();
    return true;
}

// Only the low-pass target changes here, unless forced, so the coefficients in use stay put and
// the next process glides to it. Forcing skips the equality test and the glide.
bool SaturationFilterBank::design (const Design& d, bool force)
{
    if (! force && d == params)
        return true;
    // Checked whole first, so that a refused design leaves every section as it was.
    if (! accepts (d, sampleRate))
        return false;

    if (! designLowPass (lowPassTarget, sampleRate, d.lowPassHz, d.lowPassQ, 0.0) ||
        ! designHighPass (highPass, sampleRate, d.highPassHz, d.highPassQ) ||
        ! designHighShelf (highShelf, sampleRate, d.highShelfHz, d.highShelfQ, d.highShelfGainDb) ||
        ! designLowShelf (lowShelf, sampleRate, d.lowShelfHz, d.lowShelfQ, d.lowShelfGainDb))
        return false;

    if (force)
        lowPassCurrent = lowPassTarget;
    params = d;
    return true;
}

bool SaturationFilterBank::accepts (const Design& d, std::uint32_t rate) noexcept
{
    // The low-pass design itself leaves its frequency unchecked; a NaN there would
    // silence the bank for good.
    return std::isfinite (d.lowPassHz) && acceptsLowPass (rate, d.lowPassQ, 0.0) &&
           acceptsHighPass (rate, d.highPassHz, d.highPassQ) &&
           acceptsShelf (rate, d.highShelfHz, d.highShelfQ, d.highShelfGainDb) &&
           acceptsShelf (rate, d.lowShelfHz, d.lowShelfQ, d.lowShelfGainDb);
}

void SaturationFilterBank::reset() noexcept
{
    for (auto& state : states)
        state.reset();
    lowPassCurrent = lowPassTarget;
}

// The glide is decided once for the whole block. With three channels, channels 0 and 1 run as a
// pair and channel 2 runs alone.
bool SaturationFilterBank::process (DoubleBufferView view) noexcept
{
    if (view.numChannels != channels || states.size() != static_cast<std::size_t> (channels) * kStages)
        return false;

    const std::size_t n = static_cast<std::size_t> (view.numSamples);
    const bool gliding = ! sameCoefficients (lowPassCurrent, lowPassTarget);
    std::uint32_t c = 0;
    // Written as c + 1 < channels so that the test needs no subtraction from channels.
    for (; c + 1 < channels; c += 2)
    {
        BiquadState* leftStates = &states[static_cast<std::size_t> (c) * kStages];
        BiquadState* rightStates = leftStates + kStages;
        if (gliding)
            processChannelPairWith<true> (view.channels[c], view.channels[c + 1], n, leftStates, rightStates);
        else
            processChannelPairWith<false> (view.channels[c], view.channels[c + 1], n, leftStates, rightStates);
        // rightStates starts kStages after leftStates, so 2 kStages entries cover both channels of
        // the pair.
        for (std::size_t s = 0; s < 2 * kStages; ++s)
            clearIfNotFinite (leftStates[s]);
    }
    for (; c < channels; ++c)
    {
        BiquadState* channelStates = &states[static_cast<std::size_t> (c) * kStages];
        if (gliding)
            processChannel<true> (view.channels[c], n, channelStates);
        else
            processChannel<false> (view.channels[c], n, channelStates);
        for (std::size_t s = 0; s < kStages; ++s)
            clearIfNotFinite (channelStates[s]);
    }
    // An empty block leaves the glide pending for the next block rather than jumping to the
    // target.
    if (n > 0)
        lowPassCurrent = lowPassTarget;
    return true;
}

template <bool gliding>
void SaturationFilterBank::processChannelPairWith (double* left, double* right, std::size_t numSamples,
                                                   BiquadState* leftStates, BiquadState* rightStates) const noexcept
{
#if VARNOTH_WIDE_KERNELS
    // The wide path is taken only when it is compiled in and prepare kept avx2; otherwise both
    // channels use the two-lane portable code.
    if (kernels == InstructionSet::avx2)
    {
        processChannelPairWide<gliding> (left, right, numSamples, leftStates, rightStates);
        return;
    }
#endif
    processChannelPair<gliding> (left, right, numSamples, leftStates, rightStates);
}

// Per-sample increment that takes the current coefficients to the target in numSamples steps: a b0
// going from 0.2 to 0.3 over 100 samples rises by 0.001 per sample. numSamples must not be zero;
// both callers return before reaching here on an empty block.
BiquadCoefficients SaturationFilterBank::lowPassGlideStep (std::size_t numSamples) const noexcept
{
    const double perSample = 1.0 / static_cast<double> (numSamples);
    return {(lowPassTarget.b0 - lowPassCurrent.b0) * perSample, (lowPassTarget.b1 - lowPassCurrent.b1) * perSample,
            (lowPassTarget.b2 - lowPassCurrent.b2) * perSample, (lowPassTarget.a1 - lowPassCurrent.a1) * perSample,
            (lowPassTarget.a2 - lowPassCurrent.a2) * perSample};
}

template <bool gliding>
void SaturationFilterBank::processChannel (double* samples, std::size_t numSamples,
                                           BiquadState* channelStates) const noexcept
{
    if (numSamples == 0)
        return;

    // All four sections run per sample rather than section by section: their recursions
    // are independent from one sample to the next, so the processor overlaps them.
    const BiquadCoefficients step = lowPassGlideStep (numSamples);
    // The first sample uses the current coefficients and the last uses current plus numSamples - 1
    // steps; process then sets the in-use coefficients to the target exactly, so no rounding drift
    // is left behind.
    BiquadCoefficients lowPass = lowPassCurrent;
    const BiquadCoefficients high = highPass;
    const BiquadCoefficients highShelving = highShelf;
    const BiquadCoefficients lowShelving = lowShelf;
    BiquadState s0 = channelStates[0];
    BiquadState s1 = channelStates[1];
    BiquadState s2 = channelStates[2];
    BiquadState s3 = channelStates[3];
    for (std::size_t i = 0; i < numSamples; ++i)
    {
        double y = processBiquadSample (lowPass, s0, samples[i]);
        y = processBiquadSample (high, s1, y);
        y = processBiquadSample (highShelving, s2, y);
        samples[i] = processBiquadSample (lowShelving, s3, y);
        if constexpr (gliding)
            glideBy (lowPass, step);
    }
    // States go back only once the block is done, since the loop works on local copies.
    channelStates[0] = s0;
    channelStates[1] = s1;
    channelStates[2] = s2;
    channelStates[3] = s3;
}

template <bool gliding>
void SaturationFilterBank::processChannelPair (double* left, double* right, std::size_t numSamples,
                                               BiquadState* leftStates, BiquadState* rightStates) const noexcept
{
    if (numSamples == 0)
        return;

    // processChannel on two channels at once: each lane does exactly its channel's
    // arithmetic, and the two lanes share one vector operation where the processor has one.
    const BiquadCoefficients step = lowPassGlideStep (numSamples);
    BiquadCoefficients lowPass = lowPassCurrent;
    const BiquadCoefficients high = highPass;
    const BiquadCoefficients highShelving = highShelf;
    const BiquadCoefficients lowShelving = lowShelf;
    BiquadStatePair s0 = pairOf (leftStates[0], rightStates[0]);
    BiquadStatePair s1 = pairOf (leftStates[1], rightStates[1]);
    BiquadStatePair s2 = pairOf (leftStates[2], rightStates[2]);
    BiquadStatePair s3 = pairOf (leftStates[3], rightStates[3]);
    for (std::size_t i = 0; i < numSamples; ++i)
    {
        // Lane 0 carries the left channel and lane 1 the right, matching the order in which pairOf
        // packed the states.
        DoubleLanes x = {left[i], right[i]};
        x = processBiquadSample (lowPass, s0, x);
        x = processBiquadSample (high, s1, x);
        x = processBiquadSample (highShelving, s2, x);
        x = processBiquadSample (lowShelving, s3, x);
        left[i] = x[0];
        right[i] = x[1];
        if constexpr (gliding)
            glideBy (lowPass, step);
    }
    unpair (s0, leftStates[0], rightStates[0]);
    unpair (s1, leftStates[1], rightStates[1]);
    unpair (s2, leftStates[2], rightStates[2]);
    unpair (s3, leftStates[3], rightStates[3]);
}
