#include "SubOscillator.h"

#include "MathConstants.h"

#include <algorithm>
#include <cmath>

namespace
{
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

bool SubOscillator::prepare (std::uint32_t newSampleRate, std::uint32_t hopSamples, InstructionSet newKernels)
{
    if (newSampleRate == 0 || hopSamples < 2)
        return false;

    BiquadCoefficients envelope;
    BiquadCoefficients output;
    constexpr double kStartEnvelopeHz = 12.0, kStartEnvelopeQ = 0.7, kStartOutputHz = 300.0, kStartOutputQ = 2.0;
    if (! designLowPass (envelope, newSampleRate, kStartEnvelopeHz, kStartEnvelopeQ, 0.0) ||
        ! designLowPass (output, newSampleRate, kStartOutputHz, kStartOutputQ, 0.0))
        return false;

    kernels = isAvailable (newKernels) ? newKernels : InstructionSet::portable;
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
    if (! acceptsFilters (sampleRate, envelopeQ, outputQ))
        return false;
    return designFilters (envelopeHz, envelopeQ, outputHz, outputQ);
}

bool SubOscillator::acceptsFilters (std::uint32_t rate, double envelopeQ, double outputQ) noexcept
{
    return acceptsLowPass (rate, envelopeQ, 0.0) && acceptsLowPass (rate, outputQ, 0.0);
}

bool SubOscillator::designFilters (double envelopeHz, double envelopeQ, double outputHz, double outputQ) noexcept
{
    BiquadCoefficients envelope;
    BiquadCoefficients output;
    if (! designLowPass (envelope, sampleRate, envelopeHz, envelopeQ, 0.0) ||
        ! designLowPass (output, sampleRate, outputHz, outputQ, 0.0))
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

SubOscillator::Voice SubOscillator::beginHop (double frequencyHz, double targetPhase, double targetAmplitude,
                                              double* output) noexcept
{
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

    Voice voice;
    voice.newState = newState;
    double phaseTarget = 0.0;
    if (newState == State::running)
    {
        voice.endHz = frequencyHz;
        voice.endAmplitude = targetAmplitude;
        phaseTarget = targetPhase;
    }
    else if (newState == State::decaying)
    {
        voice.endHz = frequency;
        voice.endAmplitude =
            stateHops < kDecayHops ? amplitude / std::ldexp (1.0, static_cast<int> (stateHops) + 1) : 0.0;
    }

    const bool limited = previousState == State::running && newState == State::running;
    voice.law = makePhaseFunction (newState, voice.endHz, phaseTarget, limited);
    voice.startAmplitude = amplitude;
    voice.amplitudeChange = voice.endAmplitude - amplitude;
    voice.out = output;

    // Sample 0 has no previous sample for the output lane: its envelope runs alone.
    BiquadState envelopeState = envelopeFilterState;
    voice.live.smoothed = processBiquadSample (envelopeFilter, envelopeState,
                                               voice.startAmplitude + voice.amplitudeChange * crossFade[0]);
    voice.live.tone = oscillatorSine (voice.law.at (0.0));
    voice.filters.b0 = DoubleLanes {envelopeFilter.b0, outputFilter.b0};
    voice.filters.b1 = DoubleLanes {envelopeFilter.b1, outputFilter.b1};
    voice.filters.b2 = DoubleLanes {envelopeFilter.b2, outputFilter.b2};
    voice.filters.a1 = DoubleLanes {envelopeFilter.a1, outputFilter.a1};
    voice.filters.a2 = DoubleLanes {envelopeFilter.a2, outputFilter.a2};
    voice.live.filterStates.s1 = DoubleLanes {envelopeState.s1, outputFilterState.s1};
    voice.live.filterStates.s2 = DoubleLanes {envelopeState.s2, outputFilterState.s2};
    return voice;
}

void SubOscillator::finishHop (const Voice& voice) noexcept
{
    // The last sample's output low-pass runs alone.
    envelopeFilterState = {voice.live.filterStates.s1[0], voice.live.filterStates.s2[0]};
    BiquadState outputState {voice.live.filterStates.s1[1], voice.live.filterStates.s2[1]};
    voice.out[hop - 1] = processBiquadSample (outputFilter, outputState, voice.live.tone * voice.live.smoothed);
    outputFilterState = outputState;

    phase = voice.law.at (1.0);
    if (std::abs (phase) > kPhaseWrapLimit)
        phase -= kTwoPi * std::round (phase / kTwoPi);
    frequency = voice.endHz;
    amplitude = voice.endAmplitude;
    state = voice.newState;
}

bool SubOscillator::restsInSilence (const Voice& voice) noexcept
{
    // With no input and no state every operation of the hop gives +0 (sin (0) is +0, and
    // +0 or -0 states add to +0), so writing zeros is exactly what rendering would write.
    const auto isZero = [] (DoubleLanes x) { return x[0] == 0.0 && x[1] == 0.0; };
    return voice.newState == State::silent && voice.law.kind == PhaseLaw::Kind::zero && voice.startAmplitude == 0.0 &&
           voice.amplitudeChange == 0.0 && voice.live.smoothed == 0.0 && isZero (voice.live.filterStates.s1) &&
           isZero (voice.live.filterStates.s2);
}

void SubOscillator::finishSilentHop (Voice& voice) noexcept
{
    std::fill (voice.out, voice.out + hop, 0.0);
    voice.live.filterStates.reset();
    voice.live.tone = 0.0;
    voice.live.smoothed = 0.0;
    finishHop (voice);
}

template <std::size_t Count>
void SubOscillator::renderVoices (Voice* voices, const double* fade, std::uint32_t hop, double invHop) noexcept
{
    // Per oscillator, the envelope low-pass of sample n and the output low-pass of sample
    // n - 1 run side by side in the two lanes of one vector register. Those recursions are chains of dependent
    // operations; the phases and sines, which depend on nothing but n, are computed four
    // samples at a time, and the oscillators take turns sample by sample, so the
    // independent work fills the time each chain leaves idle.
    std::array<SampleState, Count> live;
    for (std::size_t i = 0; i < Count; ++i)
        live[i] = voices[i].live;
    std::uint32_t n = 1;
    for (; n + 3 < hop; n += 4)
    {
        const double first = static_cast<double> (n);
        const auto early = PhaseLaw::Basis<DoubleLanes>::at (DoubleLanes {first, first + 1.0} * invHop);
        const auto late = PhaseLaw::Basis<DoubleLanes>::at (DoubleLanes {first + 2.0, first + 3.0} * invHop);
        std::array<DoubleLanes, Count> earlyTones;
        std::array<DoubleLanes, Count> lateTones;
        for (std::size_t i = 0; i < Count; ++i)
        {
            earlyTones[i] = oscillatorSine (voices[i].law.at (early));
            lateTones[i] = oscillatorSine (voices[i].law.at (late));
        }
        for (std::size_t i = 0; i < Count; ++i)
            stepVoice (voices[i], live[i], fade, n, earlyTones[i][0]);
        for (std::size_t i = 0; i < Count; ++i)
            stepVoice (voices[i], live[i], fade, n + 1, earlyTones[i][1]);
        for (std::size_t i = 0; i < Count; ++i)
            stepVoice (voices[i], live[i], fade, n + 2, lateTones[i][0]);
        for (std::size_t i = 0; i < Count; ++i)
            stepVoice (voices[i], live[i], fade, n + 3, lateTones[i][1]);
    }
    renderRemaining<Count> (voices, live, fade, n, hop, invHop);
    for (std::size_t i = 0; i < Count; ++i)
        voices[i].live = live[i];
}

template <std::size_t Count>
void SubOscillator::renderVoicesWith (InstructionSet set, Voice* voices, const double* fade, std::uint32_t hop,
                                      double invHop) noexcept
{
#if VARNOTH_WIDE_KERNELS
    if (set == InstructionSet::avx2)
    {
        renderVoicesWide<Count> (voices, fade, hop, invHop);
        return;
    }
#else
    static_cast<void> (set);
#endif
    renderVoices<Count> (voices, fade, hop, invHop);
}

bool SubOscillator::isReadyFor (const std::vector<double>& output) const noexcept
{
    return hop != 0 && output.size() >= hop && crossFade.size() == hop;
}

bool SubOscillator::render (std::vector<double>& output, double frequencyHz, double targetPhase,
                            double targetAmplitude) noexcept
{
    if (! isReadyFor (output))
        return false;
    Voice voice = beginHop (frequencyHz, targetPhase, targetAmplitude, output.data());
    if (restsInSilence (voice))
        finishSilentHop (voice);
    else
    {
        renderVoicesWith<1> (kernels, &voice, crossFade.data(), hop, invHop);
        finishHop (voice);
    }
    return true;
}

bool SubOscillator::renderTogether (std::array<SubOscillator, kNumSubBands>& oscillators,
                                    std::array<std::vector<double>, kNumSubBands>& outputs,
                                    const std::array<Target, kNumSubBands>& targets) noexcept
{
    const auto& first = oscillators[0];
    for (std::size_t i = 0; i < kNumSubBands; ++i)
        if (! oscillators[i].isReadyFor (outputs[i]) || oscillators[i].hop != first.hop ||
            oscillators[i].sampleRate != first.sampleRate || oscillators[i].kernels != first.kernels)
            return false;
    // Oscillators resting in silence only write zeros; the others render side by side.
    std::array<Voice, kNumSubBands> voices;
    std::array<SubOscillator*, kNumSubBands> sounding {};
    std::size_t count = 0;
    for (std::size_t i = 0; i < kNumSubBands; ++i)
    {
        Voice voice =
            oscillators[i].beginHop (targets[i].frequencyHz, targets[i].phase, targets[i].amplitude, outputs[i].data());
        if (restsInSilence (voice))
            oscillators[i].finishSilentHop (voice);
        else
        {
            voices[count] = voice;
            sounding[count++] = &oscillators[i];
        }
    }
    // Every oscillator of one rate and hop has the same cross-fade table.
    const double* fade = first.crossFade.data();
    switch (count)
    {
    case 3:
        renderVoicesWith<3> (first.kernels, voices.data(), fade, first.hop, first.invHop);
        break;
    case 2:
        renderVoicesWith<2> (first.kernels, voices.data(), fade, first.hop, first.invHop);
        break;
    case 1:
        renderVoicesWith<1> (first.kernels, voices.data(), fade, first.hop, first.invHop);
        break;
    default:
        break;
    }
    for (std::size_t i = 0; i < count; ++i)
        sounding[i]->finishHop (voices[i]);
    return true;
}
