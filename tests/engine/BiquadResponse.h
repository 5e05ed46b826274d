#pragma once

#include "Biquad.h"
#include "MathConstants.h"

#include <cmath>
#include <complex>

/** |H (e^jw)| of a biquad section at frequencyHz, evaluated from its coefficients:
    H (z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2). */
inline double biquadMagnitudeAt (const BiquadCoefficients& c, double frequencyHz, double sampleRate)
{
    const std::complex<double> z1 = std::polar (1.0, -2.0 * kPi * frequencyHz / sampleRate);
    const std::complex<double> z2 = z1 * z1;
    return std::abs ((c.b0 + c.b1 * z1 + c.b2 * z2) / (1.0 + c.a1 * z1 + c.a2 * z2));
}
