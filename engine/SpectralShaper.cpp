#include "SpectralShaper.h"

#include "Decibels.h"
#include "MathConstants.h"
#include "WideLoops.h"

#include <cmath>

namespace
{
/** Below this the weighting counts as silence and is exactly 0. */
constexpr double kWeightFloorDb = -140.0;
/** The Gaussian -((f - g) s)^2 dB reaches -3 dB at (f - g) s = sqrt(3). */
const double kSqrtThree = std::sqrt (3.0);

bool isFinite (const SpectralShaper::Parameters& p) noexcept
{
    return std::isfinite (p.depthLowDb) && std::isfinite (p.depthHighDb) && std::isfinite (p.amplitudeLow) &&
           std::isfinite (p.amplitudeHigh) && std::isfinite (p.cutoffHz) && std::isfinite (p.slope) &&
           std::isfinite (p.slopeOffset);
}
} // namespace

bool SpectralShaper::prepare (std::uint32_t sampleRate, std::uint32_t frameLength, const Parameters& parameters)
{
    if (sampleRate == 0 || frameLength < 2)
        return false;

    const std::uint32_t bins = frameLength / 2 + 1;
    numBins = bins;
    nyquistHz = static_cast<double> (sampleRate / 2);
    binHz = static_cast<double> (sampleRate) / frameLength;
    comb.assign (bins, 1.0);
    weights.assign (bins, 1.0);
    return setParameters (parameters, true);
}

bool SpectralShaper::setParameters (const Parameters& parameters, bool force)
{
    const bool weightingChanged = parameters.cutoffHz != params.cutoffHz || parameters.slope != params.slope ||
                                  parameters.slopeOffset != params.slopeOffset;
    if (! force && ! weightingChanged)
    {
        params = parameters;
        return true;
    }

    if (weights.size() != numBins || numBins == 0 || ! isFinite (parameters) || parameters.cutoffHz <= 0.0)
        return false;
    const double s = parameters.slope / parameters.cutoffHz + parameters.slopeOffset;
    if (! (s > 0.0))
        return false;

    params = parameters;
    computeWeights();
    return true;
}

void SpectralShaper::computeWeights() noexcept
{
    const double s = params.slope / params.cutoffHz + params.slopeOffset;
    const double kneeHz = params.cutoffHz - kSqrtThree / s;

    weights[0] = 1.0;
    for (std::uint32_t i = 1; i < numBins; ++i)
    {
        const double x = i * binHz;
        if (x <= kneeHz)
        {
            weights[i] = 1.0;
            continue;
        }
        const double distance = (x - kneeHz) * s;
        const double db = -distance * distance;
        weights[i] = db <= kWeightFloorDb ? 0.0 : dbToGain (db);
    }
}

double SpectralShaper::combDepth (double amplitude) const noexcept
{
    if (! (amplitude >= params.amplitudeLow))
        return params.depthLowDb;
    if (amplitude >= params.amplitudeHigh)
        return params.depthHighDb;
    return params.depthLowDb + (params.depthHighDb - params.depthLowDb) * (amplitude - params.amplitudeLow) /
                                   (params.amplitudeHigh - params.amplitudeLow);
}

bool SpectralShaper::buildComb (double fundamentalHz, double depthDb, std::uint32_t zones)
{
    if (numBins == 0 || comb.size() != numBins || ! (fundamentalHz < nyquistHz) || ! std::isfinite (depthDb) ||
        depthDb < 0.0)
        return false;

    const double a = fundamentalHz;
    const double hi = dbToGain (depthDb);
    const double lo = dbToGain (-depthDb);
    const double fullDepthEndHz = zones * a;
    const double fadeEndHz = (zones + 2.0) * a;
    const double radiansPerHz = a > 0.0 ? 2.0 * kPi / a : 0.0;

    comb[0] = 1.0;
    std::uint32_t i = 1;
    for (; i < numBins; ++i)
    {
        const double x = i * binHz;
        if (x >= fadeEndHz)
            break;
        if (x < 0.5 * a)
        {
            comb[i] = lo;
            continue;
        }
        const double half = (std::cos (radiansPerHz * x) + 1.0) * 0.5;
        const double lobe = half * half;
        if (x < fullDepthEndHz)
        {
            comb[i] = lo + lobe * (hi - lo);
            continue;
        }
        const double fadedDb = depthDb * (fadeEndHz - x) / (2.0 * a);
        const double fadedHi = dbToGain (fadedDb);
        const double fadedLo = 1.0 / fadedHi;
        comb[i] = fadedLo + lobe * (fadedHi - fadedLo);
    }
    for (; i < numBins; ++i)
        comb[i] = 1.0;
    return true;
}

bool SpectralShaper::apply (std::complex<double>* spectrum, std::size_t count) const noexcept
{
    if (spectrum == nullptr || count != numBins || comb.size() != count || weights.size() != count)
        return false;
    runLoop (
        [this, spectrum, count]
        {
            for (std::size_t i = 0; i < count; ++i)
                spectrum[i] *= comb[i] * weights[i];
        });
    return true;
}
