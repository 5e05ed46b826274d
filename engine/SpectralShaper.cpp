/*
 * Builds real per-bin gains for a one-sided spectrum and multiplies them into it. One is a
 * weighting that rolls off above a cutoff along a Gaussian in dB. The other is a comb that raises
 * the harmonics of a fundamental and lowers the bins between them. prepare sizes both tables to
 * frameLength / 2 + 1 bins of 1 and forces the weighting, and setParameters recomputes the
 * weighting only when cutoff, slope or offset change. buildComb rewrites the comb for a new
 * fundamental and depth.
 */
#include "SpectralShaper.h"

#include "Decibels.h"
#include "InlineExponential.h"
#include "MathConstants.h"
#include "OscillatorSine.h"
#include "WideLoops.h"

#include <algorithm>
#include <cmath>
#include <utility>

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

    // For a 1024-sample frame this is 513 bins, from DC through Nyquist.
    const std::uint32_t bins = frameLength / 2 + 1;
    numBins = bins;
    nyquistHz = static_cast<double> (sampleRate / 2);
    binHz = static_cast<double> (sampleRate) / frameLength;
    comb.assign (bins, 1.0);
    weights.assign (bins, 1.0);
    // Force is passed because params may already equal the new values, which would skip computing
    // the weighting.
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

    if (weights.size() != numBins || numBins == 0 || ! accepts (parameters))
        return false;

    params = parameters;
    computeWeights();
    return true;
}

bool SpectralShaper::accepts (const Parameters& parameters) noexcept
{
    return isFinite (parameters) && parameters.cutoffHz > 0.0 &&
           parameters.slope / parameters.cutoffHz + parameters.slopeOffset > 0.0;
}

void SpectralShaper::computeWeights() noexcept
{
    const double s = params.slope / params.cutoffHz + params.slopeOffset;
    // The knee sits sqrt(3) / s below the cutoff, so the curve is exactly -3 dB at cutoffHz. With
    // s = 0.01 per Hz and a 1000 Hz cutoff the knee is near 826.8 Hz, and bins at or below it keep
    // 1.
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
        // The floor is reached once distance passes sqrt(140), about 11.83; with s = 0.01 that is
        // about 1183 Hz above the knee.
        weights[i] = db <= kWeightFloorDb ? 0.0 : dbToGain (db);
    }
}

double SpectralShaper::combDepth (double amplitude) const noexcept
{
    // The negated comparison gives a NaN amplitude the low depth. In between, the depth is linear:
    // with points 0.1 and 0.5, depths 6 and 18 dB and amplitude 0.3, the result is 12 dB.
    if (! (amplitude >= params.amplitudeLow))
        return params.depthLowDb;
    if (amplitude >= params.amplitudeHigh)
        return params.depthHighDb;
    return params.depthLowDb + (params.depthHighDb - params.depthLowDb) * (amplitude - params.amplitudeLow) /
                                   (params.amplitudeHigh - params.amplitudeLow);
}

bool SpectralShaper::buildComb (double fundamentalHz, double depthDb, std::uint32_t zones)
{
    // The negated comparison also refuses a NaN fundamental; the depth must be finite and not
    // negative.
    if (numBins == 0 || comb.size() != numBins || ! (fundamentalHz < nyquistHz) || ! std::isfinite (depthDb) ||
        depthDb < 0.0)
        return false;

    const double a = fundamentalHz;
    // The peak and dip gains are reciprocals, symmetric in dB: 12 dB gives about 3.98 and 0.251.
    const double hi = dbToGain (depthDb);
    const double lo = dbToGain (-depthDb);
    const double fullDepthEndHz = zones * a;
    const double fadeEndHz = (zones + 2.0) * a;
    const double radiansPerHz = a > 0.0 ? 2.0 * kPi / a : 0.0;

    // The bins fall into runs, in rising frequency: the full dip below a/2, the fully deep
    // comb up to zones x a, the fade back to 1 over two more harmonics, then ones.
    const std::uint32_t dipEnd = firstBinAtOrAbove (std::min (0.5 * a, fadeEndHz), 1);
    // Each search starts where the previous one ended, so the runs stay in order and never
    // overlap. Take a = 200 Hz, zones 3 and 46.875 Hz bins: dip bins 1-2, deep 3-12, fade 13-21,
    // ones from 22.
    const std::uint32_t deepEnd = firstBinAtOrAbove (std::min (fullDepthEndHz, fadeEndHz), dipEnd);
    const std::uint32_t fadeEnd = firstBinAtOrAbove (fadeEndHz, deepEnd);
    comb[0] = 1.0;
    std::fill (comb.begin() + 1, comb.begin() + dipEnd, lo);
    double* out = comb.data();
    const double bin = binHz;
    runLoop (
        [out, bin, a, hi, lo, depthDb, fadeEndHz, radiansPerHz, dipEnd, deepEnd, fadeEnd]
        {
            // The lobe of bin x: ((cos (2 pi x / a) + 1) / 2)^2, two bins at a time.
            const auto lobesAt = [bin, radiansPerHz] (std::uint32_t i)
            {
                const DoubleLanes x = DoubleLanes {static_cast<double> (i), static_cast<double> (i + 1)} * bin;
                const DoubleLanes half = (cosineLanes (radiansPerHz * x) + 1.0) * 0.5;
                return std::pair {x, half * half};
            };
            for (std::uint32_t i = dipEnd; i < deepEnd; i += 2)
            {
                const DoubleLanes lobe = lobesAt (i).second;
                // In the deep run a lobe of 1 at each harmonic gives hi, and a lobe of 0 halfway
                // between gives lo.
                out[i] = lo + lobe[0] * (hi - lo);
                if (i + 1 < deepEnd)
                    out[i + 1] = lo + lobe[1] * (hi - lo);
            }
            // Over the fade the depth falls linearly in dB to 0 at fadeEndHz.
            constexpr double kNepersPerDb = kLn10 / 20.0;
            for (std::uint32_t i = deepEnd; i < fadeEnd; i += 2)
            {
                const auto [x, lobe] = lobesAt (i);
                // The exponent is the depth times (fadeEndHz - x) / (2a), in nepers, so the full
                // depth holds at zones x a and falls to 0 dB at fadeEndHz; halfway, 12 dB becomes
                // 6 dB.
                const DoubleLanes fadedHi = inlineExpLanes (depthDb * (fadeEndHz - x) / (2.0 * a) * kNepersPerDb);
                const DoubleLanes fadedLo = 1.0 / fadedHi;
                const DoubleLanes value = fadedLo + lobe * (fadedHi - fadedLo);
                out[i] = value[0];
                if (i + 1 < fadeEnd)
                    out[i + 1] = value[1];
            }
        });
    std::fill (comb.begin() + fadeEnd, comb.end(), 1.0);
    return true;
}

std::uint32_t SpectralShaper::firstBinAtOrAbove (double hz, std::uint32_t from) const noexcept
{
    std::uint32_t i = from;
    while (i < numBins && i * binHz < hz)
        ++i;
    return i;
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
