#pragma once

#include "Biquad.h"
#include "DoubleLanes.h"
#include "InstructionSet.h"
#include "OscillatorSine.h"
#include "SubBands.h"

#include <array>
#include <cstdint>
#include <vector>

/** One sub-octave sine that follows a partial hop by hop.

    Each render writes one hop of N samples towards a new frequency f (Hz), phase target p
    (radians, unwrapped) and amplitude a. A three-state machine (silent, decaying, running)
    decides what happens: a present partial (f and a non-zero) runs the sine; a vanished
    one decays over seven hops (six hops that halve, quarter, ... the amplitude target while
    the phase runs on linearly, then one hop that fades to 0 and steers the phase to a
    multiple of pi), then falls silent.

    While running, the phase follows a quintic curve from the previous hop's end phase and
    frequency to an end phase D with frequency f and zero frequency slope at both ends. The
    target is only known modulo pi, so D is the phase of the target modulo pi nearest to
    the phase that the mean frequency would reach; from the second running hop on, the
    correction is limited so the mean frequency over the hop stays within -40 % .. +20 % of
    the end frequencies. The amplitude crosses from the previous target to the new one
    along a raised cosine, smoothed by the envelope low-pass; the tone then passes the
    output low-pass. No latency of its own. */
class SubOscillator
{
public:
    enum class State : std::uint32_t
    {
        silent = 0,
        decaying = 1,
        running = 2
    };

    /** The phase over one hop as a function of u = n / N in [0, 1]. */
    struct PhaseLaw
    {
        enum class Kind
        {
            zero,
            linear,
            quintic
        };

        Kind kind = Kind::zero;
        double startPhase = 0.0;   ///< radians at u = 0
        double endPhase = 0.0;     ///< radians at u = 1
        double startAdvance = 0.0; ///< k f0: radians per hop at the start frequency
        double endAdvance = 0.0;   ///< k f1: radians per hop at the end frequency

        static PhaseLaw quintic (double startPhase, double endPhase, double startAdvance, double endAdvance) noexcept;

        /** The powers of u and v = 1 - u the quintic takes, worked out once per sample
            for every oscillator of a pass. */
        template <typename Value> struct Basis
        {
            Value u, v, uu, uuu, vv, vvv;

            static Basis at (Value u) noexcept
            {
                const Value v = 1.0 - u;
                const Value uu = u * u;
                const Value vv = v * v;
                return {u, v, uu, uu * u, vv, vv * v};
            }
        };

        /** Inline: it runs once per sample. Value is double, or lanes of doubles for
            several samples at once (each lane then gets exactly the double result). */
        template <typename Value> Value at (Value u) const noexcept { return at (Basis<Value>::at (u)); }

        template <typename Value> Value at (const Basis<Value>& b) const noexcept
        {
            switch (kind)
            {
            case Kind::zero:
                return Value {};
            case Kind::linear:
                return startPhase + b.u * startAdvance;
            case Kind::quintic:
                break;
            }
            // Hermite quintic in u: value, slope and zero curvature matched at both ends.
            const double d = endPhase;
            const double p0 = startPhase;
            return b.uuu * (d + b.v * (3.0 * d - endAdvance) + b.vv * (6.0 * d - 3.0 * endAdvance)) +
                   b.vvv * (p0 + b.u * (startAdvance + 3.0 * p0) + b.uu * (3.0 * startAdvance + 6.0 * p0));
        }
    };

    /** Fixed settings: sizes the hop's cross-fade table, designs both low-passes at their
        start values (envelope 12 Hz, Q 0.7; output 300 Hz, Q 2) and leaves the oscillator
        silent. Renders with the kernels of the given instruction set (portable when that
        is not available). False for a zero rate, a hop below 2 samples or a refused design. */
    [[nodiscard]] bool prepare (std::uint32_t sampleRate, std::uint32_t hopSamples,
                                InstructionSet kernels = chosenInstructionSet());

    /** Silent, with zero frequency, phase, amplitude and filter states; designs are kept. */
    void reset() noexcept;

    /** Redesigns both low-passes when any of the four values differs from the last design.
        Filter states are kept. False, with the old design recorded, before prepare or when
        acceptsFilters refuses the Qs. */
    [[nodiscard]] bool setFilters (double envelopeHz, double envelopeQ, double outputHz, double outputQ) noexcept;

    /** True when setFilters takes these Qs at sampleRate: both above 0 (designLowPass).
        The frequencies are not checked; above Nyquist a low-pass response folds. */
    static bool acceptsFilters (std::uint32_t sampleRate, double envelopeQ, double outputQ) noexcept;

    /** Writes one hop into the first N samples of output. False, writing nothing, when
        unprepared or when output holds fewer than N samples. */
    [[nodiscard]] bool render (std::vector<double>& output, double frequencyHz, double phase,
                               double amplitude) noexcept;

    /** One oscillator's request for one hop, as render takes it. */
    struct Target
    {
        double frequencyHz = 0.0;
        double phase = 0.0;
        double amplitude = 0.0;
    };

    /** Renders one hop of each of three oscillators into its output, sample for sample as
        three calls of render would, in one pass that lets their recursions overlap. False,
        writing nothing, unless all three are prepared for the same rate, hop and kernels and each
        output holds at least N samples. */
    [[nodiscard]] static bool renderTogether (std::array<SubOscillator, kNumSubBands>& oscillators,
                                              std::array<std::vector<double>, kNumSubBands>& outputs,
                                              const std::array<Target, kNumSubBands>& targets) noexcept;

    State getState() const noexcept { return state; }
    std::uint32_t getStateHops() const noexcept { return stateHops; }
    double getFrequencyHz() const noexcept { return frequency; }
    double getPhase() const noexcept { return phase; }
    double getAmplitude() const noexcept { return amplitude; }

private:
    /** What changes from one sample to the next: the filter states in lanes (envelope,
        output), the last smoothed amplitude and the tone. The kernels keep these in local
        copies, where the stores of the output cannot alias them, so they stay in registers. */
    struct SampleState
    {
        BasicBiquadState<DoubleLanes> filterStates;
        double smoothed = 0.0;
        double tone = 0.0;
    };

    /** One oscillator's hop in flight: its law and amplitude cross-fade, the filter
        coefficients and states in lanes (envelope, output), the last smoothed amplitude and
        tone, and what the oscillator becomes once the hop is written. */
    struct Voice
    {
        PhaseLaw law;
        double startAmplitude = 0.0;
        double amplitudeChange = 0.0;
        double* out = nullptr;
        BasicBiquadCoefficients<DoubleLanes> filters;
        SampleState live;
        State newState = State::silent;
        double endHz = 0.0;
        double endAmplitude = 0.0;
    };

    bool isReadyFor (const std::vector<double>& output) const noexcept;
    /** Steps the state machine, plans the hop and runs sample 0's envelope. */
    Voice beginHop (double frequencyHz, double targetPhase, double targetAmplitude, double* output) noexcept;
    /** Writes the last sample and keeps the filter states, phase, frequency and amplitude. */
    void finishHop (const Voice& voice) noexcept;
    /** True when the hop would write only zeros: silent, no amplitude, every filter state 0. */
    static bool restsInSilence (const Voice& voice) noexcept;
    /** Writes the zeros of a hop that rests in silence and ends it as finishHop would. */
    void finishSilentHop (Voice& voice) noexcept;
    /** Samples 1 to N - 1 of Count voices (the last sample's output low-pass excepted). */
    template <std::size_t Count>
    static void renderVoices (Voice* voices, const double* fade, std::uint32_t hop, double invHop) noexcept;
    /** The same, bit for bit, with the phases and sines four samples wide (AVX2). */
    template <std::size_t Count>
    static void renderVoicesWide (Voice* voices, const double* fade, std::uint32_t hop, double invHop) noexcept;
    /** Picks the kernel for the voice count and instruction set. */
    template <std::size_t Count>
    static void renderVoicesWith (InstructionSet kernels, Voice* voices, const double* fade, std::uint32_t hop,
                                  double invHop) noexcept;

    /** Sample n of one voice: the envelope of n and the output of n - 1 in one step; the
        voice then holds nextTone, sample n's tone. */
    static void stepVoice (const Voice& v, SampleState& live, const double* fade, std::uint32_t n,
                           double nextTone) noexcept
    {
        const DoubleLanes x {v.startAmplitude + v.amplitudeChange * fade[n], live.tone * live.smoothed};
        const DoubleLanes y = processBiquadSample (v.filters, live.filterStates, x);
        live.smoothed = y[0];
        v.out[n - 1] = y[1];
        live.tone = nextTone;
    }

    /** Samples n to N - 1, one at a time: what is left after the kernels' groups of four. */
    template <std::size_t Count>
    static void renderRemaining (const Voice* voices, std::array<SampleState, Count>& live, const double* fade,
                                 std::uint32_t n, std::uint32_t hop, double invHop) noexcept;

    double phaseError (double predictedEndPhase, double targetPhase, double endHz, bool limited) const noexcept;
    PhaseLaw makePhaseFunction (State newState, double endHz, double targetPhase, bool limited) const noexcept;
    [[nodiscard]] bool designFilters (double envelopeHz, double envelopeQ, double outputHz, double outputQ) noexcept;

    std::uint32_t stateHops = 0;
    InstructionSet kernels = InstructionSet::portable;
    std::uint32_t sampleRate = 0;
    std::uint32_t hop = 0;
    double invHop = 0.0;
    double invHopMinusOne = 0.0;
    double k = 0.0; ///< radians per hop per Hz: 2 pi N / sampleRate
    State state = State::silent;
    double frequency = 0.0;
    double phase = 0.0;
    double amplitude = 0.0;
    double upperRatio = 1.4;
    double lowerRatio = 0.8;
    double envelopeFilterHz = 12.0;
    double envelopeFilterQ = 0.7;
    double outputFilterHz = 300.0;
    double outputFilterQ = 2.0;
    BiquadState envelopeFilterState;
    BiquadState outputFilterState;
    BiquadCoefficients envelopeFilter;
    BiquadCoefficients outputFilter;
    std::vector<double> crossFade;
};

template <std::size_t Count>
void SubOscillator::renderRemaining (const Voice* voices, std::array<SampleState, Count>& live, const double* fade,
                                     std::uint32_t n, std::uint32_t hop, double invHop) noexcept
{
    for (; n < hop; ++n)
        for (std::size_t i = 0; i < Count; ++i)
            stepVoice (voices[i], live[i], fade, n, oscillatorSine (voices[i].law.at (n * invHop)));
}
