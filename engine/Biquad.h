#pragma once

#include <cstddef>
#include <cstdint>

/** A second-order IIR section in transposed direct form II:
        y  = b0 x + s1
        s1 = b1 x + s2 - a1 y
        s2 = b2 x - a2 y
    with a0 normalised to 1. Coefficients and state are separate plain values so one
    design can drive several channels, each with its own state. Changing the
    coefficients keeps the state; a fast sweep of the coefficients can make the section
    ring or, in the extreme, go unstable. */
struct BiquadCoefficients
{
    double b0 = 1.0; ///< the default section passes its input unchanged
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
};

/** The two delay values of one biquad section running on one channel. */
struct BiquadState
{
    double s1 = 0.0;
    double s2 = 0.0;

    void reset() noexcept { s1 = s2 = 0.0; }
};

/** Runs one sample through the section and returns the output. */
inline double processBiquadSample (const BiquadCoefficients& c, BiquadState& s, double x) noexcept
{
    const double y = c.b0 * x + s.s1;
    s.s1 = c.b1 * x + s.s2 - c.a1 * y;
    s.s2 = c.b2 * x - c.a2 * y;
    return y;
}

/** Runs numSamples samples through the section in place. */
void processBiquad (const BiquadCoefficients& c, BiquadState& s, double* samples, std::size_t numSamples) noexcept;

/** The resonant second-order low-pass (bilinear transform with the cookbook's alpha =
    sin (w) / (2 Q), w = 2 pi frequencyHz / sampleRate): unity gain at DC, a gain of Q at
    the corner, zero at Nyquist. Refuses, writing nothing, a zero sample rate, a Q that is
    not above 0 and any gainDb other than exactly 0 (a plain low-pass has no gain of its
    own). The frequency is not checked against Nyquist; above it the response folds. */
[[nodiscard]] bool designLowPass (BiquadCoefficients& coefficients, std::uint32_t sampleRate, double frequencyHz,
                                  double q, double gainDb) noexcept;
