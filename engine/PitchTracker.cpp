#include "PitchTracker.h"

#include "ComplexMagnitude.h"
#include "Framing.h"
#include "WideLoops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace
{
/** Weight of band A at partial frequency f: rises over rampHz from twice its lowest edge. */
double bandAWeight (double f, double lowHz, double highHz, double ramp) noexcept
{
    if (f <= 2.0 * lowHz)
        return 0.0;
    if (f <= 2.0 * lowHz + ramp)
        return (f - 2.0 * lowHz) / ramp;
    if (f <= 2.0 * highHz - ramp)
        return 1.0;
    if (f <= 2.0 * highHz + ramp)
        return 1.0 - (f - (2.0 * highHz - ramp)) / (2.0 * ramp);
    return 0.0;
}

/** Weight of bands B and C: rises over 2 rampHz centred on twice the lower edge. */
double upperBandWeight (double f, double lowHz, double highHz, double ramp) noexcept
{
    if (f <= 2.0 * lowHz - ramp)
        return 0.0;
    if (f <= 2.0 * lowHz + ramp)
        return (f - (2.0 * lowHz - ramp)) / (2.0 * ramp);
    if (f <= 2.0 * highHz - ramp)
        return 1.0;
    if (f <= 2.0 * highHz + ramp)
        return 1.0 - (f - (2.0 * highHz - ramp)) / (2.0 * ramp);
    return 0.0;
}
} // namespace

bool PitchTracker::prepare (const Settings& s)
{
    if (! isValidFraming (s.sampleRate, s.frameSize, s.hop))
        return false;
    if (! (s.peakThresholdRatio >= 0.0 && s.peakThresholdRatio <= 1.0))
        return false;
    if (! peakPicker.prepare (s.sampleRate, s.frameSize, s.hop, s.peakSearchLimitHz))
        return false;
    if (! logSpectrumFft.init (s.sampleRate, s.frameSize, s.logSpectrumLimitHz))
        return false;

    frameSize = s.frameSize;
    cepstrumMagnitudes.clear();
    cepstrumMagnitudes.reserve (frameSize / 2);
    groupSums.assign (1, 0.0);
    groupSums.reserve (frameSize / 2 / kCepstrumGroup + 1);
    candidates.clear();
    candidates.reserve (peakPicker.getSearchBins());
    thresholdRatio = s.peakThresholdRatio;
    bandEdges = kDefaultBandEdgesHz;
    return true;
}

void PitchTracker::reset() noexcept
{
    candidates.clear();
    cepstrumMagnitudes.clear();
    groupSums.resize (std::min<std::size_t> (groupSums.size(), 1));
    peakPicker.reset();
}

bool PitchTracker::analyse (std::array<BandPartial, kNumBands>& out, const std::vector<std::complex<double>>& spectrum,
                            double frameRms) noexcept
{
    if (frameSize == 0)
        return false;

    candidates.clear();
    const auto threshold = static_cast<float> (frameRms * thresholdRatio);
    if (! peakPicker.analyse (spectrum, {threshold, &candidates}))
        return false;
    if (! transformLogSpectrum (spectrum))
        return false;

    for (std::uint32_t band = 0; band < kNumBands; ++band)
    {
        out[band] = {};
        for (const auto& candidate : candidates)
        {
            BandPartial scored;
            if (! scoreCandidate (scored, candidate, band))
                return false;
            // Strictly greater: only positive scores win, and a tie keeps the earlier one.
            if (scored.score > out[band].score)
                out[band] = scored;
        }
    }
    return true;
}

bool PitchTracker::transformLogSpectrum (const std::vector<std::complex<double>>& spectrum) noexcept
{
    auto& logSpectrum = logSpectrumFft.getLogSpectrum();
    const std::size_t length = logSpectrum.size();
    const std::size_t logBins = logSpectrumFft.getLogBins();
    if (length != frameSize || logBins >= length / 2 || spectrum.size() <= logBins)
        return false;

    // Only this function writes the log spectrum, always the same bins, so everything
    // between the two mirrored ends keeps the zeros it was initialised with.
    // An exactly zero bin would give minus infinity and make the whole cepstrum, and with
    // it every score of the hop, non-finite.
    constexpr double smallestMagnitude = std::numeric_limits<double>::min();
    for (std::size_t k = 0; k < logBins; ++k)
        logSpectrum[k] = std::log (std::max (magnitudeOf (spectrum[k]), smallestMagnitude));
    for (std::size_t k = 1; k < logBins; ++k)
        logSpectrum[length - k] = logSpectrum[k];
    cepstrumMagnitudes.clear();
    groupSums.resize (1);
    return logSpectrumFft.forward();
}

double PitchTracker::cepstrumSumBelow (std::size_t count) const noexcept
{
    if (groupSums.empty())
        return 0.0;
    // The magnitudes and the sums of whole groups of them are worked out as far as any
    // count asked for so far this hop, in vector lanes; a count then costs one group sum
    // and the few magnitudes after it. Room for every group was reserved in prepare, so
    // growing never allocates.
    const auto& q = logSpectrumFft.getTransform();
    const std::size_t limit = std::min<std::size_t> (q.size(), frameSize / 2);
    const std::size_t end = std::min (count, limit);
    const std::size_t known = cepstrumMagnitudes.size();
    if (known < end)
    {
        const std::size_t wanted = std::min (limit, (end + kCepstrumGroup - 1) / kCepstrumGroup * kCepstrumGroup);
        cepstrumMagnitudes.resize (wanted);
        double* magnitudes = cepstrumMagnitudes.data();
        const std::complex<double>* bins = q.data();
        // The log spectrum is mirrored, so its transform is real: the imaginary parts hold
        // nothing but rounding, far below the real parts' last bit.
        runLoop (
            [magnitudes, bins, known, wanted]
            {
                for (std::size_t i = known; i < wanted; ++i)
                    magnitudes[i] = std::abs (bins[i].real());
            });
    }

    const std::size_t wholeGroups = end / kCepstrumGroup;
    const std::size_t summed = groupSums.size() - 1;
    if (summed < wholeGroups)
    {
        groupSums.resize (wholeGroups + 1);
        runLoop (
            [magnitudes = cepstrumMagnitudes.data(), sums = groupSums.data(), summed, wholeGroups]
            {
                // Each group's sixteen magnitudes in four lanes of four, then the lanes pairwise.
                constexpr std::size_t lanes = 4;
                for (std::size_t g = summed; g < wholeGroups; ++g)
                {
                    const double* m = magnitudes + g * kCepstrumGroup;
                    std::array<double, lanes> partial {m[0], m[1], m[2], m[3]};
                    for (std::size_t k = lanes; k < kCepstrumGroup; k += lanes)
                        for (std::size_t j = 0; j < lanes; ++j)
                            partial[j] += m[k + j];
                    sums[g + 1] = sums[g] + ((partial[0] + partial[1]) + (partial[2] + partial[3]));
                }
            });
    }

    double sum = groupSums[wholeGroups];
    for (std::size_t i = wholeGroups * kCepstrumGroup; i < end; ++i)
        sum += cepstrumMagnitudes[i];
    return sum;
}

bool PitchTracker::scoreCandidate (BandPartial& result, const SpectralPeak& candidate,
                                   std::uint32_t band) const noexcept
{
    if (band >= kNumBands)
        return false;

    const double f = candidate.frequency;
    const auto& q = logSpectrumFft.getTransform();
    const std::size_t halfLength = std::min<std::size_t> (frameSize / 2, q.size());
    const double binHz = logSpectrumFft.getBinHz();
    // Quefrency of the candidate's period; anything at or beyond half the frame (or a
    // frequency so low that the period is not positive) takes the whole half.
    const double period = std::round (logSpectrumFft.getSampleRate() / (f - 0.5 * binHz));
    const std::size_t upper =
        (period >= 0.0 && period < static_cast<double> (halfLength)) ? static_cast<std::size_t> (period) : halfLength;
    const double sum = cepstrumSumBelow (upper);

    const double low = bandEdges[band];
    const double high = bandEdges[band + 1];
    const double weight = band == 0 ? bandAWeight (f, low, high, rampHz) : upperBandWeight (f, low, high, rampHz);

    double end = 1.0;
    const double rampStart = 2.0 * low + rampHz;
    const double rampEnd = 2.0 * high + rampHz;
    if (f > rampEnd)
        end = endFactor[band];
    else if (f > rampStart)
        end = 1.0 + (endFactor[band] - 1.0) * (f - rampStart) / (rampEnd - rampStart);

    result.frequency = f;
    result.phase = candidate.phase;
    result.amplitude = candidate.amplitude;
    result.weightedAmplitude = weight * candidate.amplitude;
    result.score = end * sum * candidate.amplitude * weight;
    return true;
}
