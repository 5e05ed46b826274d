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
    ring or, in the extreme, go unstable.

    Value is double for one section on one channel, or DoubleLanes for two side by side
    (two channels, or two sections in a chain); each lane then computes exactly what the
    double recursion computes, so the vector and scalar paths agree bit for bit. */
template <typename Value> struct BasicBiquadCoefficients
{
    Value b0 = Value {} + 1.0; ///< the default section passes its input unchanged
    Value b1 {};
    Value b2 {};
    Value a1 {};
    Value a2 {};
};

/** The two delay values of one biquad section running on one channel (or on two lanes). */
template <typename Value> struct BasicBiquadState
{
    using ValueType = Value;

    Value s1 {};
    Value s2 {};

    void reset() noexcept { s1 = s2 = Value {}; }
};

using BiquadCoefficients = BasicBiquadCoefficients<double>;
using BiquadState = BasicBiquadState<double>;

/** Runs one sample through the section and returns the output. Coefficients in double
    serve lanes of state alike: every lane is then filtered by the same design. */
template <typename Coefficient, typename Value>
inline Value processBiquadSample (const BasicBiquadCoefficients<Coefficient>& c, BasicBiquadState<Value>& s,
                                  typename BasicBiquadState<Value>::ValueType x) noexcept
{
    const Value y = c.b0 * x + s.s1;
    s.s1 = c.b1 * x + s.s2 - c.a1 * y;
    s.s2 = c.b2 * x - c.a2 * y;
    return y;
}

/** c += step, coefficient by coefficient: one sample's move along a linear glide. Lanes
    of coefficients take lanes of steps; a lane that should stay put steps by -0, which
    leaves every value as it is. */
template <typename Coefficient>
inline void glideBy (BasicBiquadCoefficients<Coefficient>& c, const BasicBiquadCoefficients<Coefficient>& step) noexcept
{
    c.b0 += step.b0;
    c.b1 += step.b1;
    c.b2 += step.b2;
    c.a1 += step.a1;
    c.a2 += step.a2;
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

/** True exactly when designLowPass designs from these values (whatever the frequency). */
bool acceptsLowPass (std::uint32_t sampleRate, double q, double gainDb) noexcept;
