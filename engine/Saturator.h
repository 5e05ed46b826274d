#pragma once

#include "AudioBufferView.h"
#include "Biquad.h"
#include "DoubleLanes.h"
#include "GainRamp.h"
#include "InstructionSet.h"
#include "SaturationCurve.h"

#include <cstdint>
#include <vector>

/** The soft saturation of the harmonics path, per channel and sample:

        x   = input x inputGain                       (linear ramp over the block)
        e   = lowPass (|x|) x color                   (the smoothed rectified signal)
        a   = x - e
        y   = b a / (|a| + 1) + (1 - b) tanh (a),     b = positiveBlend when a >= 0, else negativeBlend
        out = y x makeUpGain                          (linear ramp over the block)

    Both branches of the curve pass through 0 and are bounded by 1 in magnitude, and b lies
    in 0..1, so the output never exceeds the make-up gain. The envelope low-pass (designLowPass) has unit
    gain at DC: with a steady input the curve's operating point moves down by color x |x|,
    which bends positive half-waves less than negative ones. A gain change ramps linearly
    over the next processed block and holds from the block after it. No latency. */
class Saturator
{
public:
    /** The per-block settings, in engine units. */
    struct Settings
    {
        double envelopeHz = 100.0; ///< corner of the envelope low-pass
        double envelopeQ = 0.5;
        double color = 0.0; ///< 0..1: how far the envelope shifts the operating point
        double inputGainDb = 0.0;
        double makeUpGainDb = 0.0;
        double positiveBlend = 0.1; ///< 0..1: share of the rational branch where a >= 0
        double negativeBlend = 0.7; ///< 0..1: share of the rational branch where a < 0
    };

    /** Sizes the envelope states for numChannels channels of hopSamples samples at
        sampleRate, applies the settings and resets; saturates with the kernels of the
        given instruction set (portable when that is not available). False for a zero
        rate, channel count or hop, or a refused envelope design. Allocates. */
    [[nodiscard]] bool prepare (std::uint32_t sampleRate, std::uint32_t numChannels, std::uint32_t hopSamples,
                                const Settings& settings, InstructionSet kernels = chosenInstructionSet());

    /** Redesigns the envelope low-pass when its frequency or Q changed, then takes the
        color, blends and gain targets (dB as a single-precision power of 10, so minus
        infinity gives exactly 0). False, changing nothing, before prepare or when accepts
        refuses the settings at the prepared rate. */
    [[nodiscard]] bool update (const Settings& settings);

    /** True when update takes these settings at sampleRate: every value finite (a gain of
        minus infinity excepted), both blends inside kMinSaturationBlend..kMaxSaturationBlend
        and an envelope design designLowPass accepts (Q above 0). */
    static bool accepts (const Settings& settings, std::uint32_t sampleRate) noexcept;

    /** Gain ramps jump to their targets; envelope states are cleared. Keeps the designs. */
    void reset() noexcept;

    /** Saturates the view in place and completes the gain ramps. False, changing nothing,
        unless the view has the prepared channel count and hop size. */
    [[nodiscard]] bool process (DoubleBufferView view) noexcept;

private:
    /** One hop of a pair of channels, lane 0 left and lane 1 right. */
    struct PairPass
    {
        double* left = nullptr;
        double* right = nullptr;
        std::uint32_t hop = 0;
        GainRamp::Steps input;
        GainRamp::Steps makeUp;
        BiquadCoefficients filter;
        BasicBiquadState<DoubleLanes> states;
        double shift = 0.0;
        DoubleLanes positives {};
        DoubleLanes negatives {};

        /** Sample j's input after the gain, moved by the envelope: the curve's argument.
            Runs the envelope recursion one step on chain, so j goes up one at a time. The
            kernels keep the recursion's states in a local copy (chain) and read the pass
            from a local copy too: the stores into the channels cannot alias either, so
            both stay in registers instead of going through memory every sample. */
        DoubleLanes shiftedSample (BasicBiquadState<DoubleLanes>& chain, std::uint32_t j) const noexcept
        {
            const DoubleLanes x = DoubleLanes {left[j], right[j]} * input.at (j);
            const DoubleLanes envelope = processBiquadSample (filter, chain, absolute (x));
            return x - envelope * shift;
        }

        /** Saturates sample j of both channels in place (after sample j - 1). */
        void saturateOne (BasicBiquadState<DoubleLanes>& chain, std::uint32_t j) const noexcept
        {
            const DoubleLanes a = shiftedSample (chain, j);
            const DoubleLanes out = saturationCurve (a, a >= 0.0 ? positives : negatives, absolute (a)) * makeUp.at (j);
            left[j] = out[0];
            right[j] = out[1];
        }
    };

    static void saturatePair (PairPass& pass) noexcept;
    /** The same, bit for bit, with the curve of two samples of both channels in one
        register (AVX2). */
    static void saturatePairWide (PairPass& pass) noexcept;

    InstructionSet kernels = InstructionSet::portable;
    std::uint32_t sampleRate = 0;
    std::uint32_t channels = 0;
    std::uint32_t hop = 0;
    GainRamp inputGain;
    GainRamp makeUpGain;
    double envelopeHz = 0.0;
    double envelopeQ = 0.0;
    BiquadCoefficients envelopeFilter;
    std::vector<BiquadState> envelopeStates;
    double positiveBlend = 0.0;
    double negativeBlend = 0.0;
    double color = 0.0;
};
