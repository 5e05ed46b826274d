#include "PeakPicker.h"

#include "ComplexMagnitude.h"
#include "Framing.h"
#include "MathConstants.h"

#include <algorithm>
#include <cmath>

namespace
{
/** Estimates below this are not partials the subs can follow. */
constexpr double kLowestPeakHz = 10.0;

/** z / |z|, or 0 for a zero bin, whose direction is undefined and must not turn the
    interpolated phase into NaN. */
std::complex<double> unitOrZero (std::complex<double> z) noexcept
{
    const double m = magnitudeOf (z);
    return m > 0.0 ? z / m : std::complex<double> {};
}
} // namespace

bool PeakPicker::prepare (std::uint32_t newSampleRate, std::uint64_t newFrameSize, std::uint64_t newHop,
                          double searchLimitHz)
{
    if (! isValidFraming (newSampleRate, newFrameSize, newHop))
        return false;
    // A limit at or above Nyquist would leave no usable search range; refusing it keeps
    // every analysis inside the half spectrum.
    if (! (searchLimitHz > 0.0) || ! (static_cast<float> (searchLimitHz) < 0.5f * static_cast<float> (newSampleRate)))
        return false;

    frameSize = newFrameSize;
    hop = newHop;
    sampleRate = newSampleRate;
    binCount = frameSize / 2 + 1;
    overlap = static_cast<std::uint32_t> (frameSize / hop);
    binHz = static_cast<double> (sampleRate) / static_cast<double> (frameSize);
    searchBins = static_cast<std::uint32_t> (
        std::min<double> (static_cast<double> (frameSize), std::round (searchLimitHz / binHz)));
    previousPhases.clear();
    previousPhases.reserve (binCount);
    binFrequency.assign (binCount, 0.0);
    magnitude.assign (frameSize, 0.0);
    expectedAdvance.reserve (binCount);
    reset();
    return true;
}

void PeakPicker::reset() noexcept
{
    expectedAdvance.resize (binCount);
    for (std::size_t k = 0; k < expectedAdvance.size(); ++k)
        expectedAdvance[k] =
            static_cast<double> (k) * kTwoPi * static_cast<double> (hop) / static_cast<double> (frameSize);
    for (std::size_t k = 0; k < binFrequency.size(); ++k)
        binFrequency[k] = static_cast<double> (k) * binHz;
    previousPhases.clear();
}

bool PeakPicker::analyse (const std::vector<std::complex<double>>& spectrum, const Sink& sink) noexcept
{
    if (binCount == 0 || spectrum.size() != binCount || sink.candidates == nullptr)
        return false;

    // Only the searched bins are ever read (maxima lie below the limit and their
    // refinement stays inside it), so the phase work and the magnitudes stop there.
    const std::size_t searched = std::min<std::size_t> (searchBins, binCount);
    const bool havePrevious = previousPhases.size() == searched;
    // The capacity was reserved in prepare, so growing to the searched bins does not allocate.
    previousPhases.resize (searched);
    const double hzPerRadian = binHz * overlap / kTwoPi;
    for (std::size_t k = 0; k < searched; ++k)
    {
        binFrequency[k] = static_cast<double> (k) * binHz;
        const double phase = std::arg (spectrum[k]);
        if (havePrevious)
        {
            double d = phase - previousPhases[k] - expectedAdvance[k];
            d = std::fmod (d, kTwoPi);
            if (d < 0.0)
                d += kTwoPi;
            if (d >= kPi)
                d -= kTwoPi;
            binFrequency[k] += d * hzPerRadian;
        }
        previousPhases[k] = phase;
        magnitude[k] = magnitudeOf (spectrum[k]);
    }

    findProminentPeaks (spectrum, sink);
    return true;
}

void PeakPicker::findProminentPeaks (const std::vector<std::complex<double>>& spectrum, const Sink& sink) noexcept
{
    const std::uint32_t end = searchBins;
    const auto* m = magnitude.data();

    std::uint32_t p = 1;
    while (p < end && ! (m[p] > m[p - 1]))
        ++p;

    while (p < end)
    {
        std::uint32_t q = p + 1;
        while (q < end && m[q] == m[p])
            ++q;
        if (q >= end)
            return; // a plateau or rise running into the limit is not a maximum
        if (m[q] > m[p])
        {
            p = q;
            continue;
        }

        const double height = m[p];
        std::uint32_t left = p;
        while (left > 0 && m[left] <= height)
            --left;
        const double leftBase = *std::min_element (m + left, m + p);
        std::uint32_t right = p;
        while (right < end && m[right] <= height)
            ++right;
        const double rightBase = *std::min_element (m + p, m + right);
        if (height - std::max (leftBase, rightBase) >= prominenceThreshold)
            refinePeak (p, spectrum, sink);

        std::uint32_t i = q;
        while (i + 1 < end && ! (m[i + 1] > m[i]))
            ++i;
        p = i + 1;
    }
}

void PeakPicker::refinePeak (std::uint32_t bin, const std::vector<std::complex<double>>& spectrum,
                             const Sink& sink) noexcept
{
    const double estimate = binFrequency[bin];
    if (! (estimate >= kLowestPeakHz))
        return;

    // The pair of bins around the estimate: j and j + 1.
    const std::uint32_t j = bin * binHz > estimate ? bin - 1 : bin;
    const double c = (estimate - j * binHz) / binHz;

    // Sign alternation undoes the half-frame phase shift between neighbouring bins, so the
    // two bins' phases can be blended.
    const double signJ = (j % 2 == 0) ? 1.0 : -1.0;
    const auto blended = c * unitOrZero (-signJ * spectrum[j + 1]) + (1.0 - c) * unitOrZero (signJ * spectrum[j]);
    const double phase = std::arg (blended) - (1.0 - 2.0 / overlap) * kPi * (static_cast<double> (j) + c) + 0.5 * kPi;

    // Parabola through the largest bin of the pair and its neighbours. A maximum's first
    // bin is always above its left neighbour, so j - 1 is only read when j is the maximum
    // itself (j >= 1), and j + 2 stays below the search limit.
    const double mj = magnitude[j];
    const double mj1 = magnitude[j + 1];
    const bool lowerIsLarger = mj > mj1;
    const double t = lowerIsLarger ? magnitude[j - 1] : mj;
    const double u = lowerIsLarger ? mj : mj1;
    const double v = lowerIsLarger ? mj1 : magnitude[j + 2];
    const double peak = u - (v - t) * (v - t) / (4.0 * (t - 2.0 * u + v));
    const double amplitude = 2.0 * peak / static_cast<double> (frameSize);

    // A zero divisor gives -inf or NaN here; neither passes.
    if (amplitude > static_cast<double> (sink.threshold))
        sink.candidates->push_back ({estimate, phase, amplitude});
}
