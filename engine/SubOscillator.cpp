#include "SubOscillator.h"

#include "OscillatorSine.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
/** The phase targets are known modulo pi: a partial's phase halved. */
constexpr double kPhaseAmbiguity = kPi;
/** Hops in the decaying state before the last, fading hop. */
constexpr std::uint32_t kDecayHops = 6;
/** Beyond this the stored phase is brought back by whole turns: sin () and the phase
    error only see the phase modulo 2 pi and pi, and keeping it small keeps its rounding
    error at the size of a short run's however long the sub runs. */
constexpr double kPhaseWrapLimit = kTwoPi * 65536.0;
} // namespace

SubOscillator::PhaseLaw SubOscillator::PhaseLaw::quintic (double startPhase, double endPhase, double startAdvance,
                                                          double endAdvance) noexcept
{
    PhaseLaw law;
    law.kind = Kind::quintic;
    law.startPhase = startPhase;
    law.endPhase = endPhase;
    law.startAdvance = startAdvance;
    law.endAdvance = endAdvance;
    return law;
}

bool SubOscillator::prepare (std::uint32_t newSampleRate, std::uint32_t hopSamples)
{
    if (newSampleRate == 0 || hopSamples < 2)
        return false;

    BiquadCoefficients envelope;
    BiquadCoefficients output;
    constexpr double kStartEnvelopeHz = 12.0, kStartEnvelopeQ = 0.7, kStartOutputHz = 300.0, kStartOutputQ = 2.0;
    if (!designLowPass (envelope, newSampleRate, kStartEnvelopeHz, kStartEnvelopeQ, 0.0) ||
        !designLowPass (output, newSampleRate, kStartOutputHz, kStartOutputQ, 0.0))
        return false;

    sampleRate = newSampleRate;
    hop = hopSamples;
    invHop = 1.0 / hop;
    invHopMinusOne = 1.0 / (hop - 1);
    k = kTwoPi * hop / sampleRate;
    // The amplitude cross-fade has the same shape every hop: a raised cosine from 0 to 1.
    crossFade.resize (hop);
    for (std::uint32_t n = 0; n < hop; ++n)
        crossFade[n] = 0.5 * (1.0 - std::cos (kPi * n * invHopMinusOne));
    envelopeFilter = envelope;
    outputFilter = output;
    envelopeFilterHz = kStartEnvelopeHz;
    envelopeFilterQ = kStartEnvelopeQ;
    outputFilterHz = kStartOutputHz;
    outputFilterQ = kStartOutputQ;
    stateHops = 0;
    reset();
    return true;
}

void SubOscillator::reset() noexcept
{
    state = State::silent;
    frequency = 0.0;
    phase = 0.0;
    amplitude = 0.0;
    envelopeFilterState.reset();
    outputFilterState.reset();
}

bool SubOscillator::setFilters (double envelopeHz, double envelopeQ, double outputHz, double outputQ) noexcept
{
    if (envelopeHz == envelopeFilterHz && envelopeQ == envelopeFilterQ && outputHz == outputFilterHz &&
        outputQ == outputFilterQ)
        return true;
    return designFilters (envelopeHz, envelopeQ, outputHz, outputQ);
}

bool SubOscillator::designFilters (double envelopeHz, double envelopeQ, double outputHz, double outputQ) noexcept
{
    BiquadCoefficients envelope;
    BiquadCoefficients output;
    if (!designLowPass (envelope, sampleRate, envelopeHz, envelopeQ, 0.0) ||
        !designLowPass (output, sampleRate, outputHz, outputQ, 0.0))
        return false;
    envelopeFilter = envelope;
    outputFilter = output;
    envelopeFilterHz = envelopeHz;
    envelopeFilterQ = envelopeQ;
    outputFilterHz = outputHz;
    outputFilterQ = outputQ;
    return true;
}

double SubOscillator::phaseError (double predictedEndPhase, double targetPhase, double endHz,
                                  bool limited) const noexcept
{
    // Distance from the prediction to the nearest phase of the target modulo pi, folded
    // into [-pi/2, pi/2]. The multiple of pi is rounded in double, so no integer overflows
    // however far apart the two phases are.
    const double m = std::round ((targetPhase - predictedEndPhase) / kPhaseAmbiguity);
    double e = std::fmod (predictedEndPhase - targetPhase + m * kPhaseAmbiguity, kPhaseAmbiguity);
    if (e > 0.5 * kPhaseAmbiguity)
        e -= kPhaseAmbiguity;
    else if (e < -0.5 * kPhaseAmbiguity)
        e += kPhaseAmbiguity;

    if (limited)
    {
        const double lowest = (lowerRatio - 1.0) * k * std::max (frequency, endHz);
        const double highest = (upperRatio - 1.0) * k * std::min (frequency, endHz);
        if (e < lowest)
            e = lowest;
        else if (e > highest)
            e = highest;
    }
    return e;
}

SubOscillator::PhaseLaw SubOscillator::makePhaseFunction (State newState, double endHz, double targetPhase,
                                                          bool limited) const noexcept
{
    PhaseLaw law;
    if (newState == State::silent)
        return law;

    if (newState == State::decaying && stateHops < kDecayHops)
    {
        law.kind = PhaseLaw::Kind::linear;
        law.startPhase = phase;
        law.startAdvance = k * frequency;
        law.endPhase = phase + law.startAdvance;
        law.endAdvance = law.startAdvance;
        return law;
    }

    const double predicted = phase + k * 0.5 * (frequency + endHz);
    const double endPhase = predicted - phaseError (predicted, targetPhase, endHz, limited);
    return PhaseLaw::quintic (phase, endPhase, k * frequency, k * endHz);
}

bool SubOscillator::render (std::vector<double>& output, double frequencyHz, double targetPhase,
                            double targetAmplitude) noexcept
{
    if (hop == 0 || output.size() < hop || crossFade.size() != hop)
        return false;

    // A NaN amplitude counts as present, like any other non-zero value.
    const bool present = frequencyHz != 0.0 && targetAmplitude != 0.0;
    const State previousState = state;
    State newState = state;
    switch (state)
    {
    case State::silent:
        newState = present ? State::running : State::silent;
        stateHops = present ? 0 : stateHops + 1;
        break;
    case State::decaying:
        if (present)
        {
            newState = State::running;
            stateHops = 0;
        }
        else if (stateHops >= kDecayHops)
        {
            newState = State::silent;
            stateHops = 0;
        }
        else
            ++stateHops;
        break;
    case State::running:
        newState = present ? State::running : State::decaying;
        stateHops = present ? stateHops + 1 : 0;
        break;
    }

    double endHz = 0.0;
    double endAmplitude = 0.0;
    double phaseTarget = 0.0;
    if (newState == State::running)
    {
        endHz = frequencyHz;
        endAmplitude = targetAmplitude;
        phaseTarget = targetPhase;
    }
    else if (newState == State::decaying)
    {
        endHz = frequency;
        endAmplitude = stateHops < kDecayHops ? amplitude / std::ldexp (1.0, static_cast<int> (stateHops) + 1) : 0.0;
    }

    const bool limited = previousState == State::running && newState == State::running;
    const PhaseLaw law = makePhaseFunction (newState, endHz, phaseTarget, limited);

    // One pass. The envelope low-pass of sample n and the output low-pass of sample n - 1
    // run side by side in the two lanes of one vector register (each lane does exactly
    // processBiquadSample's operations), so the two recursions, each a chain of dependent
    // operations, share their instructions. The phases and sines, which depend on nothing
    // but n, are computed four samples at a time and fill the time the chains leave idle.
    const double startAmplitude = amplitude;
    const double amplitudeChange = endAmplitude - startAmplitude;
    const double* fade = crossFade.data();
    double* out = output.data();
    const auto envelopeAt = [&] (std::uint32_t n) { return startAmplitude + amplitudeChange * fade[n]; };

    // Sample 0 has no previous sample for the output lane: its envelope runs alone.
    BiquadState envelopeState = envelopeFilterState;
    double smoothed = processBiquadSample (envelopeFilter, envelopeState, envelopeAt (0));
    double tone = oscillatorSine (law.at (0.0));

    const DoubleLanes b0{envelopeFilter.b0, outputFilter.b0};
    const DoubleLanes b1{envelopeFilter.b1, outputFilter.b1};
    const DoubleLanes b2{envelopeFilter.b2, outputFilter.b2};
    const DoubleLanes a1{envelopeFilter.a1, outputFilter.a1};
    const DoubleLanes a2{envelopeFilter.a2, outputFilter.a2};
    DoubleLanes s1{envelopeState.s1, outputFilterState.s1};
    DoubleLanes s2{envelopeState.s2, outputFilterState.s2};
    const auto step = [&] (std::uint32_t n, double nextTone)
    {
        const DoubleLanes x{envelopeAt (n), tone * smoothed};
        const DoubleLanes y = b0 * x + s1;
        s1 = b1 * x + s2 - a1 * y;
        s2 = b2 * x - a2 * y;
        smoothed = y[0];
        out[n - 1] = y[1];
        tone = nextTone;
    };
    std::uint32_t n = 1;
    for (; n + 3 < hop; n += 4)
    {
        const double first = static_cast<double> (n);
        const DoubleLanes early = DoubleLanes{first, first + 1.0} * invHop;
        const DoubleLanes late = DoubleLanes{first + 2.0, first + 3.0} * invHop;
        const DoubleLanes earlyTones = oscillatorSine (law.at (early));
        const DoubleLanes lateTones = oscillatorSine (law.at (late));
        step (n, earlyTones[0]);
        step (n + 1, earlyTones[1]);
        step (n + 2, lateTones[0]);
        step (n + 3, lateTones[1]);
    }
    for (; n < hop; ++n)
        step (n, oscillatorSine (law.at (n * invHop)));

    // The last sample's output low-pass runs alone.
    envelopeFilterState = {s1[0], s2[0]};
    BiquadState outputState{s1[1], s2[1]};
    out[hop - 1] = processBiquadSample (outputFilter, outputState, tone * smoothed);
    outputFilterState = outputState;

    phase = law.at (1.0);
    if (std::abs (phase) > kPhaseWrapLimit)
        phase -= kTwoPi * std::round (phase / kTwoPi);
    frequency = endHz;
    amplitude = endAmplitude;
    state = newState;
    return true;
}
