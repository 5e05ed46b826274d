#pragma once

#include "Biquad.h"

#include <cstdint>

/** The high-pass and shelving sections of the saturation filter bank, designed with the
    bilinear transform. Each refuses, writing nothing, a zero sample rate, a Q that is not
    above 0, a frequency that is not above 0 or lies above half the sample rate, and any
    value that is not finite. */

/** True exactly when designHighPass designs from these values. */
bool acceptsHighPass (std::uint32_t sampleRate, double frequencyHz, double q) noexcept;

/** True exactly when designHighShelf and designLowShelf design from these values. */
bool acceptsShelf (std::uint32_t sampleRate, double frequencyHz, double q, double gainDb) noexcept;

/** Resonant second-order high-pass with pre-warping, K = tan (pi f / rate): zero at DC,
    unity at Nyquist, a gain of Q at frequencyHz. */
[[nodiscard]] bool designHighPass (BiquadCoefficients& coefficients, std::uint32_t sampleRate, double frequencyHz,
                                   double q) noexcept;

/** High shelf of the Audio EQ Cookbook: unity at DC, 10^(gainDb/20) at Nyquist and half
    the gain in dB at frequencyHz; Q sets the steepness of the transition. */
[[nodiscard]] bool designHighShelf (BiquadCoefficients& coefficients, std::uint32_t sampleRate, double frequencyHz,
                                    double q, double gainDb) noexcept;

/** Low shelf of the Audio EQ Cookbook: 10^(gainDb/20) at DC, unity at Nyquist and half
    the gain in dB at frequencyHz; Q sets the steepness of the transition. */
[[nodiscard]] bool designLowShelf (BiquadCoefficients& coefficients, std::uint32_t sampleRate, double frequencyHz,
                                   double q, double gainDb) noexcept;
