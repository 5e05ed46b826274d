/*
 * Designs the high-pass and both shelving biquads. Each runs its accepts check before writing
 * anything, so a refused call leaves the previous coefficients in place. The two shelves share A,
 * cos w and beta through shelfTerms and differ in the signs of their cos w and (A - 1) terms.
 * Every coefficient is divided by the section's a0, so a0 becomes 1 as processBiquadSample
 * expects.
 */
#include "BiquadDesigns.h"

#include "MathConstants.h"

#include <cmath>

namespace
{
/** The shared terms of the cookbook shelves: A = 10^(gain/40) (the square root of the
    shelf's linear gain), cos w and beta = sin (w) sqrt (A) / Q. */
struct ShelfTerms
{
    double a;
    double cosW;
    double beta;
};

ShelfTerms shelfTerms (std::uint32_t sampleRate, double frequencyHz, double q, double gainDb) noexcept
{
    // For +6 dB, A = 10^0.15 ≈ 1.41. At 0 dB, A = 1, which makes b1 equal a1 and b2 equal a2, so
    // both shelves pass audio unchanged.
    const double a = std::pow (10.0, gainDb / 40.0);
    const double w = 2.0 * kPi * frequencyHz / static_cast<double> (sampleRate);
    return {a, std::cos (w), std::sin (w) * std::sqrt (a) / q};
}
} // namespace

bool acceptsHighPass (std::uint32_t sampleRate, double frequencyHz, double q) noexcept
{
    // Written as comparisons that NaN fails, so NaN values are refused as well.
    return sampleRate != 0 && frequencyHz > 0.0 && frequencyHz <= 0.5 * static_cast<double> (sampleRate) && q > 0.0 &&
           std::isfinite (q);
}

bool acceptsShelf (std::uint32_t sampleRate, double frequencyHz, double q, double gainDb) noexcept
{
    // The shelves add only a finite-gain test, since their gain enters A through a power of ten.
    return acceptsHighPass (sampleRate, frequencyHz, q) && std::isfinite (gainDb);
}

bool designHighPass (BiquadCoefficients& coefficients, std::uint32_t sampleRate, double frequencyHz, double q) noexcept
{
    if (! acceptsHighPass (sampleRate, frequencyHz, q))
        return false;

    // K pre-warps the corner: 1 kHz at 48 kHz gives tan (pi / 48) ≈ 0.0655.
    const double k = std::tan (kPi * frequencyHz / static_cast<double> (sampleRate));
    // norm is 1 / a0, with a0 = 1 + K/Q + K^2, so multiplying by it normalises a0 to 1.
    const double norm = 1.0 / (1.0 + k / q + k * k);
    coefficients.b0 = norm;
    // b0 + b1 + b2 = 0, which puts the zero at DC.
    coefficients.b1 = -2.0 * norm;
    coefficients.b2 = norm;
    coefficients.a1 = 2.0 * (k * k - 1.0) * norm;
    coefficients.a2 = (1.0 - k / q + k * k) * norm;
    return true;
}

bool designHighShelf (BiquadCoefficients& coefficients, std::uint32_t sampleRate, double frequencyHz, double q,
                      double gainDb) noexcept
{
    if (! acceptsShelf (sampleRate, frequencyHz, q, gainDb))
        return false;

    const auto [a, c, beta] = shelfTerms (sampleRate, frequencyHz, q, gainDb);
    // This a0 differs from the low shelf's only in the sign of the (A - 1) cos w term.
    const double a0 = (a + 1.0) - (a - 1.0) * c + beta;
    coefficients.b0 = a * ((a + 1.0) + (a - 1.0) * c + beta) / a0;
    coefficients.b1 = -2.0 * a * ((a - 1.0) + (a + 1.0) * c) / a0;
    coefficients.b2 = a * ((a + 1.0) + (a - 1.0) * c - beta) / a0;
    coefficients.a1 = 2.0 * ((a - 1.0) - (a + 1.0) * c) / a0;
    coefficients.a2 = ((a + 1.0) - (a - 1.0) * c - beta) / a0;
    return true;
}

bool designLowShelf (BiquadCoefficients& coefficients, std::uint32_t sampleRate, double frequencyHz, double q,
                     double gainDb) noexcept
{
    if (! acceptsShelf (sampleRate, frequencyHz, q, gainDb))
        return false;

    const auto [a, c, beta] = shelfTerms (sampleRate, frequencyHz, q, gainDb);
    const double a0 = (a + 1.0) + (a - 1.0) * c + beta;
    coefficients.b0 = a * ((a + 1.0) - (a - 1.0) * c + beta) / a0;
    coefficients.b1 = 2.0 * a * ((a - 1.0) - (a + 1.0) * c) / a0;
    coefficients.b2 = a * ((a + 1.0) - (a - 1.0) * c - beta) / a0;
    coefficients.a1 = -2.0 * ((a - 1.0) + (a + 1.0) * c) / a0;
    coefficients.a2 = ((a + 1.0) + (a - 1.0) * c - beta) / a0;
    return true;
}
