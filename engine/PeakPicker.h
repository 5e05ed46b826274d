#pragma once

#include <complex>
#include <cstdint>
#include <vector>

/** A refined spectral maximum: frequency in Hz, phase in radians, amplitude in the units
    of the audio samples. */
struct SpectralPeak
{
    double frequency = 0.0;
    double phase = 0.0;
    double amplitude = 0.0;
};

/** Phase-vocoder peak picker over the half spectrum of a sine-windowed frame of L samples
    advanced by N per hop.

    Each searched bin's frequency is estimated from its phase advance since the previous frame:
    f_k = k binHz + d_k sampleRate / (2 pi N), d_k the deviation from the advance a bin
    centre would make, wrapped into [-pi, pi); the estimate is unambiguous within two bins
    of the centre at L = 4N. On the first frame after prepare or reset every bin keeps its
    centre. The magnitudes below the search limit are scanned for maxima whose prominence
    (height above the higher of the lowest points between it and the nearest higher
    value on either side) is at least 1.0 in unnormalised transform units. Each such
    maximum with an estimate of 10 Hz or more becomes a SpectralPeak: the estimate; the
    phase of the partial at sample N of the frame, interpolated between the two bins around
    the estimate (not wrapped); and 2 / L times a parabolic fit to the magnitudes. Peaks
    whose amplitude exceeds the threshold are appended, in ascending bin order. */
class PeakPicker
{
public:
    /** Where an analysis delivers its peaks. */
    struct Sink
    {
        float threshold = 0.0f;                          ///< a peak's amplitude must exceed this
        std::vector<SpectralPeak>* candidates = nullptr; ///< appended to; capacity reserved by the owner
    };

    /** Fixes the framing and the search limit and allocates every buffer. False for an
        invalid framing (a zero value, N not below L, L not a multiple of N) or a search
        limit that is not between 0 and half the sample rate. */
    [[nodiscard]] bool prepare (std::uint32_t sampleRate, std::uint64_t frameSize, std::uint64_t hop,
                                double searchLimitHz);

    /** Forgets the previous frame, so the next analysis reports bin centres. */
    void reset() noexcept;

    /** Analyses one frame (exactly binCount bins). False, changing nothing, for any other
        length or when unprepared. Allocates nothing once the previous frame is held. */
    [[nodiscard]] bool analyse (const std::vector<std::complex<double>>& spectrum, const Sink& sink) noexcept;

    std::uint64_t getBinCount() const noexcept { return binCount; }
    std::uint32_t getSearchBins() const noexcept { return searchBins; }
    double getBinHz() const noexcept { return binHz; }
    /** Per bin in Hz: the estimate from the last analysis for the searched bins, the bin
        centre for every bin above them (they are never read, so never estimated). */
    const std::vector<double>& getBinFrequencies() const noexcept { return binFrequency; }

private:
    void findProminentPeaks (const std::vector<std::complex<double>>& spectrum, const Sink& sink) noexcept;
    void refinePeak (std::uint32_t bin, const std::vector<std::complex<double>>& spectrum, const Sink& sink) noexcept;

    std::uint64_t frameSize = 0;
    std::uint64_t hop = 0;
    std::uint64_t sampleRate = 0;
    std::uint64_t binCount = 0;
    double binHz = 0.0;
    std::uint32_t searchBins = 0;
    std::uint32_t overlap = 0;
    std::vector<double> expectedAdvance;
    std::vector<double> binFrequency;
    std::vector<double> previousPhases; ///< each searched bin's phase in the last frame
    std::vector<double> magnitude;
    double prominenceThreshold = 1.0;
};
