#include "Saturator.h"

#include "Decibels.h"
#include "DoubleLanes.h"
#include "InlineExponential.h"

#include <cmath>
#include <limits>

namespace
{
/** tanh through one exponential: 1 - 2 / (e^2a + 1), within 5e-16 of std::tanh; it tends
    to +-1 without overflow trouble, as e^2a goes to infinity or 0. Value is double or
    DoubleLanes (each lane then gets exactly the double result). */
template <typename Value> Value fastTanh (Value a) noexcept
{
    return 1.0 - 2.0 / (inlineExp (2.0 * a) + 1.0);
}

/** The saturation curve at a, blending a / (|a| + 1) with tanh (a) by blend. */
template <typename Value> Value curve (Value a, Value blend, Value magnitude) noexcept
{
    return blend * a / (magnitude + 1.0) + (1.0 - blend) * fastTanh (a);
}

/** A NaN or infinity in the envelope state would poison every later block: such a state
    starts again from rest. */
void keepIfFinite (BiquadState& stored, const BiquadState& state) noexcept
{
    stored = std::isfinite (state.s1) && std::isfinite (state.s2) ? state : BiquadState {};
}

bool isGainDb (double db) noexcept
{
    return std::isfinite (db) || db == -std::numeric_limits<double>::infinity();
}
} // namespace

bool Saturator::prepare (std::uint32_t rate, std::uint32_t numChannels, std::uint32_t hopSamples,
                         const Settings& settings)
{
    if (rate == 0 || numChannels == 0 || hopSamples == 0)
        return false;

    sampleRate = rate;
    channels = numChannels;
    hop = hopSamples;
    envelopeStates.assign (numChannels, BiquadState {});
    // NaN differs from every setting, so the first update always designs the envelope filter.
    envelopeHz = envelopeQ = std::numeric_limits<double>::quiet_NaN();
    if (! update (settings))
        return false;
    reset();
    return true;
}

bool Saturator::update (const Settings& s)
{
    if (sampleRate == 0 || ! std::isfinite (s.envelopeHz) || ! std::isfinite (s.color) ||
        ! std::isfinite (s.positiveBlend) || ! std::isfinite (s.negativeBlend) || ! isGainDb (s.inputGainDb) ||
        ! isGainDb (s.makeUpGainDb))
        return false;

    if (s.envelopeHz != envelopeHz || s.envelopeQ != envelopeQ)
    {
        if (! designLowPass (envelopeFilter, sampleRate, s.envelopeHz, s.envelopeQ, 0.0))
            return false;
        envelopeHz = s.envelopeHz;
        envelopeQ = s.envelopeQ;
    }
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
    if (hop == 0 || view.numChannels != channels || view.numSamples != hop || envelopeStates.size() != channels)
        return false;

    const GainRamp::Steps input = inputGain.stepsOver (hop);
    const GainRamp::Steps makeUp = makeUpGain.stepsOver (hop);
    const BiquadCoefficients filter = envelopeFilter;
    const double shift = color;
    const double positive = positiveBlend;
    const double negative = negativeBlend;
    // The envelope recursion is a chain of dependent operations; running two channels'
    // chains side by side lets the processor overlap them, and the curve, which depends on
    // nothing but the current sample, fills the time the chains leave idle.
    const DoubleLanes positives {positive, positive};
    const DoubleLanes negatives {negative, negative};
    std::uint32_t c = 0;
    for (; c + 1 < channels; c += 2)
    {
        double* left = view.channels[c];
        double* right = view.channels[c + 1];
        // Lane 0 is the left channel, lane 1 the right.
        BasicBiquadState<DoubleLanes> lanes {DoubleLanes {envelopeStates[c].s1, envelopeStates[c + 1].s1},
                                             DoubleLanes {envelopeStates[c].s2, envelopeStates[c + 1].s2}};
        for (std::uint32_t j = 0; j < hop; ++j)
        {
            const DoubleLanes x = DoubleLanes {left[j], right[j]} * input.at (j);
            const DoubleLanes magnitude = absolute (x);
            const DoubleLanes envelope = processBiquadSample (filter, lanes, magnitude);
            const DoubleLanes a = x - envelope * shift;
            const DoubleLanes out = curve (a, a >= 0.0 ? positives : negatives, absolute (a)) * makeUp.at (j);
            left[j] = out[0];
            right[j] = out[1];
        }
        keepIfFinite (envelopeStates[c], {lanes.s1[0], lanes.s2[0]});
        keepIfFinite (envelopeStates[c + 1], {lanes.s1[1], lanes.s2[1]});
    }
    for (; c < channels; ++c)
    {
        double* samples = view.channels[c];
        BiquadState state = envelopeStates[c];
        for (std::uint32_t j = 0; j < hop; ++j)
        {
            const double x = samples[j] * input.at (j);
            const double a = x - processBiquadSample (filter, state, std::abs (x)) * shift;
            samples[j] = curve (a, a >= 0.0 ? positive : negative, std::abs (a)) * makeUp.at (j);
        }
        keepIfFinite (envelopeStates[c], state);
    }
    inputGain.settle();
    makeUpGain.settle();
    return true;
}
