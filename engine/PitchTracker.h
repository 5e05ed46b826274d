#pragma once

#include "LogSpectrumFft.h"
#include "PeakPicker.h"
#include "SubBands.h"

#include <algorithm>
#include <array>
#include <complex>
#include <cstdint>
#include <vector>

/** One band's choice of partial: frequency (Hz), phase (radians) and amplitude of the
    winning peak, its amplitude times the band weight, and its score. All zero when the
    band has no partial. */
struct BandPartial
{
    double frequency = 0.0;
    double phase = 0.0;
    double amplitude = 0.0;
    double weightedAmplitude = 0.0;
    double score = 0.0;
};

/** Picks at most one partial per sub band (A, B, C) from one analysis frame.

    The PeakPicker supplies the candidate peaks whose amplitude exceeds thresholdRatio times
    the frame's RMS. The natural log of the magnitudes below logSpectrumLimitHz, mirrored
    and transformed (forward, scaled by 1/L), gives a cepstrum Q; a candidate at f scores
    e g a S, where S sums |Q_q| from quefrency 0 up to about its period in samples,
    U = min (L/2, round (sampleRate / (f - binHz/2))), a is its amplitude, g its band
    weight and e the band's end factor. Band edges are sub frequencies, so each is doubled
    before being compared with a partial: the weight rises over 5 Hz (band A, from twice
    its lowest frequency) or over 10 Hz centred on twice the lower edge (bands B, C), is 1
    inside and falls over 10 Hz centred on twice the upper edge; the end factor is 1 in
    bands A and B and falls linearly from 1 to 0.1 across band C. The highest positive
    score wins; on a tie the earlier (lower) candidate stays. A bin whose magnitude is
    exactly 0 takes the logarithm of the smallest normal double, so no score is infinite
    or NaN. */
class PitchTracker
{
public:
    static constexpr std::size_t kNumBands = kNumSubBands;

    struct Settings
    {
        std::uint32_t sampleRate = 0;
        std::uint64_t frameSize = 0; ///< L = 4 N
        std::uint64_t hop = 0;       ///< N
        double peakSearchLimitHz = 400.0;
        double logSpectrumLimitHz = 1800.0;
        double peakThresholdRatio = 0.01; ///< 0..1
    };

    /** Sets up the peak picker and the log-spectrum transform and reserves the candidate
        list; band edges go back to 10, 36, 72, 144 Hz. False for an invalid framing, a
        search or log-spectrum limit the transforms cannot cover, or a ratio outside 0..1. */
    [[nodiscard]] bool prepare (const Settings& settings);

    /** Empties the candidate list and makes the peak picker forget its previous frame. */
    void reset() noexcept;

    /** Lowest frequency of band A and crossovers A, B, C, in Hz (sub frequencies). */
    void setBandEdges (const std::array<double, 4>& edgesHz) noexcept { bandEdges = edgesHz; }
    const std::array<double, 4>& getBandEdges() const noexcept { return bandEdges; }

    /** Analyses one frame: spectrum holds L/2 + 1 bins, frameRms the frame's RMS level.
        False when the spectrum has another length or the tracker is not prepared. */
    [[nodiscard]] bool analyse (std::array<BandPartial, kNumBands>& out,
                                const std::vector<std::complex<double>>& spectrum, double frameRms) noexcept;

    /** Scores one candidate for band 0, 1 or 2 against the last analysis's cepstrum.
        False, writing nothing, for any other band. */
    [[nodiscard]] bool scoreCandidate (BandPartial& result, const SpectralPeak& candidate,
                                       std::uint32_t band) const noexcept;

    /** analyse reads only the spectrum's bins below this (the peak search and the log
        spectrum's extent); the bins above may hold anything. */
    std::size_t getBinsRead() const noexcept
    {
        return std::max<std::size_t> (peakPicker.getSearchBins(), logSpectrumFft.getLogBins());
    }

    const std::vector<SpectralPeak>& getCandidates() const noexcept { return candidates; }
    const PeakPicker& getPeakPicker() const noexcept { return peakPicker; }

private:
    [[nodiscard]] bool transformLogSpectrum (const std::vector<std::complex<double>>& spectrum) noexcept;
    /** Sum of |Q_q| for q below count (at most L/2) from the last analysis's cepstrum. */
    double cepstrumSumBelow (std::size_t count) const noexcept;

    std::vector<SpectralPeak> candidates;
    PeakPicker peakPicker;
    LogSpectrumFft logSpectrumFft;
    /** |Q_q| of the last cepstrum, worked out in groups of kCepstrumGroup as far as
        scoring has needed them this hop; emptied by every new cepstrum. */
    mutable std::vector<double> cepstrumMagnitudes;
    /** groupSums[g] = sum of |Q_q| for q < g kCepstrumGroup; emptied back to the single 0
        by every new cepstrum. */
    mutable std::vector<double> groupSums;
    static constexpr std::size_t kCepstrumGroup = 16;
    std::uint64_t frameSize = 0;
    /** The edges until the first setBandEdges: the engine's own defaults replace them. */
    static constexpr std::array<double, 4> kDefaultBandEdgesHz {10.0, 36.0, 72.0, 144.0};
    std::array<double, 4> bandEdges = kDefaultBandEdgesHz;
    double rampHz = 5.0;
    std::array<double, kNumBands> endFactor {1.0, 1.0, 0.1};
    double thresholdRatio = 0.0;
};
