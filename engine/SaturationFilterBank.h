#pragma once

#include "AudioBufferView.h"
#include "Biquad.h"
#include "InstructionSet.h"

#include <cstdint>
#include <vector>

/** The filter bank after the saturator: per channel four biquads in series, each in
    transposed direct form II with its own state: a resonant low-pass (designLowPass), a
    high-pass and a high and a low cookbook shelf (BiquadDesigns.h). A new low-pass design
    glides: over the next processed block of n samples its five coefficients move linearly
    from the previous design (sample 0) towards the new one, which is in force from the
    following block on. The other three sections take a new design at once. Designs keep
    the filter states. No latency; the gain is the product of the four responses. */
class SaturationFilterBank
{
public:
    /** The ten design values, frequencies in Hz, gains in dB. */
    struct Design
    {
        double lowPassHz = 300.0;
        double lowPassQ = 0.5;
        double highPassHz = 30.0;
        double highPassQ = 0.5;
        double highShelfHz = 30.0;
        double highShelfQ = 0.5;
        double highShelfGainDb = 0.0;
        double lowShelfHz = 30.0;
        double lowShelfQ = 0.5;
        double lowShelfGainDb = 0.0;

        bool operator== (const Design& other) const noexcept;
        bool operator!= (const Design& other) const noexcept { return ! (*this == other); }
    };

    /** Sizes the states for numChannels channels at sampleRate, applies the design with
        force and clears the states; filters pairs of channels with the kernel of the given
        instruction set (portable when that is not available). False for a zero rate or
        channel count or a refused design. Allocates. */
    [[nodiscard]] bool prepare (std::uint32_t sampleRate, std::uint32_t numChannels, const Design& design,
                                InstructionSet kernels = chosenInstructionSet());

    /** Designs the four sections. Without force an unchanged design returns true at once,
        and a new low-pass glides over the next block; with force the low-pass jumps to
        its new design. False, changing nothing, when accepts refuses the design at the
        prepared rate. */
    [[nodiscard]] bool design (const Design& newDesign, bool force);

    /** True when every section can be designed at sampleRate: each Q above 0, every value
        finite, and the high-pass and shelf frequencies above 0 and at most half the rate
        (the low-pass frequency is only checked for being finite). */
    static bool accepts (const Design& design, std::uint32_t sampleRate) noexcept;

    /** Clears every filter state; a pending low-pass glide jumps to its target. Keeps the designs. */
    void reset() noexcept;

    /** Filters every channel of the view in place and completes a pending glide. False,
        changing nothing, unless the view has the prepared number of channels. */
    [[nodiscard]] bool process (DoubleBufferView view) noexcept;

    /** The design as last applied successfully. */
    const Design& getDesign() const noexcept { return params; }

private:
    /** Per-sample change of the low-pass coefficients that reaches the target after numSamples. */
    BiquadCoefficients lowPassGlideStep (std::size_t numSamples) const noexcept;
    static constexpr std::size_t kStages = 4;

    /** Runs the four sections over one channel; when gliding, the low-pass coefficients
        step linearly from lowPassCurrent towards lowPassTarget, one step per sample. */
    template <bool gliding>
    void processChannel (double* samples, std::size_t numSamples, BiquadState* channelStates) const noexcept;
    /** processChannel on two channels side by side. */
    template <bool gliding>
    void processChannelPair (double* left, double* right, std::size_t numSamples, BiquadState* leftStates,
                             BiquadState* rightStates) const noexcept;
    /** processChannelPair with the kernel of the prepared instruction set. */
    template <bool gliding>
    void processChannelPairWith (double* left, double* right, std::size_t numSamples, BiquadState* leftStates,
                                 BiquadState* rightStates) const noexcept;
    /** The same, bit for bit, with two sections of both channels in one register (AVX2):
        the low-pass and the high shelf one sample ahead of the high-pass and the low shelf. */
    template <bool gliding>
    void processChannelPairWide (double* left, double* right, std::size_t numSamples, BiquadState* leftStates,
                                 BiquadState* rightStates) const noexcept;

    BiquadCoefficients lowPassCurrent;
    BiquadCoefficients lowPassTarget;
    BiquadCoefficients highPass;
    BiquadCoefficients highShelf;
    BiquadCoefficients lowShelf;
    InstructionSet kernels = InstructionSet::portable;
    std::uint32_t sampleRate = 0;
    std::uint32_t channels = 0;
    std::vector<BiquadState> states; ///< kStages per channel: low-pass, high-pass, high shelf, low shelf
    Design params;
};
