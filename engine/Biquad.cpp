/*
 * Filters blocks through a biquad one sample at a time and designs the resonant low-pass. The
 * state carries over between calls, so blocks run back to back continue without a seam. A refused
 * design leaves the coefficients untouched.
 */
#include "Biquad.h"

#include "MathConstants.h"

#include <cmath>

void processBiquad (const BiquadCoefficients& c, BiquadState& s, double* samples, std::size_t numSamples) noexcept
{
    for (std::size_t i = 0; i < numSamples; ++i)
        samples[i] = processBiquadSample (c, s, samples[i]);
}

bool designLowPass (BiquadCoefficients& coefficients, std::uint32_t sampleRate, double frequencyHz, double q,
                    double gainDb) noexcept
{
    if (! acceptsLowPass (sampleRate, q, gainDb))
        return false;

    // w is the corner in radians per sample: 1 kHz at 48 kHz gives about 0.131.
    const double w = kTwoPi * frequencyHz / static_cast<double> (sampleRate);
    const double alpha = std::sin (w) / (2.0 * q);
    const double cosW = std::cos (w);
    const double norm = 1.0 / (1.0 + alpha);
    coefficients.b1 = (1.0 - cosW) * norm;
    // With b0 and b2 each half of b1, b0 - b1 + b2 cancels, which puts the zero at Nyquist.
    coefficients.b0 = coefficients.b1 * 0.5;
    coefficients.b2 = coefficients.b1 * 0.5;
    coefficients.a1 = -2.0 * cosW * norm;
    coefficients.a2 = (1.0 - alpha) * norm;
    return true;
}

bool acceptsLowPass (std::uint32_t sampleRate, double q, double gainDb) noexcept
{
    // Written as comparisons that NaN fails, so a NaN Q or gain is refused as well.
    return sampleRate != 0 && q > 0.0 && gainDb == 0.0;
}
