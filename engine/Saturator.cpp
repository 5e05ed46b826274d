/*
 * Saturates blocks of one fixed hop size. prepare stores the rate, channel count and hop, gives
 * each channel an envelope state and applies the settings. update redesigns the envelope low-pass
 * only when its frequency or Q changes. process sends channels through in pairs with the portable
 * or AVX2 pair kernel, and an odd last channel through a scalar loop with the same steps. Envelope
 * states are packed into lanes for each pair and written back after it, and both gain ramps settle
 * after every block.
 */
#include "Saturator.h"

#include "Decibels.h"

#include <cmath>
#include <limits>

namespace
{
/** A NaN or infinity in the envelope state would poison every later block: such a state
    starts again from rest. */
void keepIfFinite (BiquadState& stored, const BiquadState& state) noexcept
{
    stored = std::isfinite (state.s1) && std::isfinite (state.s2) ? state : BiquadState {};
}

bool isGainDb (double db) noexcept
{
    // Minus infinity is let through because it becomes a gain of exactly 0, muting that stage.
    return std::isfinite (db) || db == -std::numeric_limits<double>::infinity();
}

bool isBlend (double blend) noexcept
{
    return blend >= kMinSaturationBlend && blend <= kMaxSaturationBlend;
}
} // namespace

bool Saturator::prepare (std::uint32_t rate, std::uint32_t numChannels, std::uint32_t hopSamples,
                         const Settings& settings, InstructionSet newKernels)
{
    // A zero rate, channel count or hop is refused before any member changes.
    if (rate == 0 || numChannels == 0 || hopSamples == 0)
        return false;

    kernels = isAvailable (newKernels) ? newKernels : InstructionSet::portable;
    sampleRate = rate;
    channels = numChannels;
    hop = hopSamples;
    envelopeStates.assign (numChannels, BiquadState {});
    // NaN differs from every setting, so the first update always designs the envelope filter.
    envelopeHz = envelopeQ = std::numeric_limits<double>::quiet_NaN();
    if (! update (settings))
        return false;
    // Reset runs after update, so both gain ramps start at their new targets instead of ramping
    // from earlier values, and the envelope states start from rest.
    reset();
    return true;
}

bool Saturator::accepts (const Settings& s, std::uint32_t rate) noexcept
{
    // envelopeHz is only checked for being finite here; designLowPass in update can still refuse
    // it.
    return std::isfinite (s.envelopeHz) && std::isfinite (s.color) && isBlend (s.positiveBlend) &&
           isBlend (s.negativeBlend) && isGainDb (s.inputGainDb) && isGainDb (s.makeUpGainDb) &&
           acceptsLowPass (rate, s.envelopeQ, 0.0);
}

bool Saturator::update (const Settings& s)
{
    if (sampleRate == 0 || ! accepts (s, sampleRate))
        return false;

    if (s.envelopeHz != envelopeHz || s.envelopeQ != envelopeQ)
    {
        // A refused design returns before any setting is taken, so the earlier coefficients, gains
        // and blends remain.
        if (! designLowPass (envelopeFilter, sampleRate, s.envelopeHz, s.envelopeQ, 0.0))
            return false;
        envelopeHz = s.envelopeHz;
        envelopeQ = s.envelopeQ;
    }
    // Only targets are set; process ramps towards them over the next hop.
    inputGain.target = dbToGainSingleWidened (static_cast<float> (s.inputGainDb));
    makeUpGain.target = dbToGainSingleWidened (static_cast<float> (s.makeUpGainDb));
    color = s.color;
    positiveBlend = s.positiveBlend;
    negativeBlend = s.negativeBlend;
    return true;
}

void Saturator::reset() noexcept
{
    inputGain.settle();
    makeUpGain.settle();
    for (auto& state : envelopeStates)
        state.reset();
}

bool Saturator::process (DoubleBufferView view) noexcept
{
    // Besides the view's shape, the state count must match, which holds only once prepare has
    // sized it.
    if (hop == 0 || view.numChannels != channels || view.numSamples != hop || envelopeStates.size() != channels)
        return false;

    PairPass pass;
    pass.input = inputGain.stepsOver (hop);
    pass.makeUp = makeUpGain.stepsOver (hop);
    pass.filter = envelopeFilter;
    pass.shift = color;
    pass.positives = DoubleLanes {positiveBlend, positiveBlend};
    pass.negatives = DoubleLanes {negativeBlend, negativeBlend};
    pass.hop = hop;
    std::uint32_t c = 0;
    // Pairs are (0,1), (2,3) and so on; with 5 channels this loop stops at c = 4, and the scalar
    // loop below takes channel 4.
    for (; c + 1 < channels; c += 2)
    {
        pass.left = view.channels[c];
        pass.right = view.channels[c + 1];
        // Lane 0 is the left channel, lane 1 the right.
        pass.states = {DoubleLanes {envelopeStates[c].s1, envelopeStates[c + 1].s1},
                       DoubleLanes {envelopeStates[c].s2, envelopeStates[c + 1].s2}};
#if VARNOTH_WIDE_KERNELS
        // The wide kernel runs only when it is compiled in and prepare chose AVX2.
        if (kernels == InstructionSet::avx2)
            saturatePairWide (pass);
        else
#endif
            saturatePair (pass);
        keepIfFinite (envelopeStates[c], {pass.states.s1[0], pass.states.s2[0]});
        keepIfFinite (envelopeStates[c + 1], {pass.states.s1[1], pass.states.s2[1]});
    }
    const BiquadCoefficients filter = envelopeFilter;
    const GainRamp::Steps input = pass.input;
    const GainRamp::Steps makeUp = pass.makeUp;
    const double shift = color;
    const double positive = positiveBlend;
    const double negative = negativeBlend;
    for (; c < channels; ++c)
    {
        double* samples = view.channels[c];
        BiquadState state = envelopeStates[c];
        for (std::uint32_t j = 0; j < hop; ++j)
        {
            const double x = samples[j] * input.at (j);
            const double a = x - processBiquadSample (filter, state, std::abs (x)) * shift;
            samples[j] = saturationCurve (a, a >= 0.0 ? positive : negative, std::abs (a)) * makeUp.at (j);
        }
        keepIfFinite (envelopeStates[c], state);
    }
    // Settling after the block makes later blocks hold the targets until update sets new ones.
    inputGain.settle();
    makeUpGain.settle();
    return true;
}

void Saturator::saturatePair (PairPass& pass) noexcept
{
    // The envelope recursion is a chain of dependent operations; running two channels'
    // chains side by side lets the processor overlap them, and the curve, which depends on
    // nothing but the current sample, fills the time the chains leave idle.
    const PairPass local = pass;
    BasicBiquadState<DoubleLanes> chain = pass.states;
    for (std::uint32_t j = 0; j < local.hop; ++j)
        local.saturateOne (chain, j);
    pass.states = chain;
}
