/*
 * Tests for PitchTracker, which after prepare takes one spectrum per hop, finds peaks in it and
 * fills three BandPartial records, one per band, with the best-scoring candidate's frequency,
 * phase, amplitude, band-weighted amplitude and score. The FrameAnalysis helper turns a sample
 * function and a hop index into the spectrum and frame RMS that analyse consumes. Frequency
 * refinement needs the previous frame's phases, so the first frame after prepare or reset reports
 * bin centres and later frames report the phase-vocoder estimate. scoreCandidate scores one
 * SpectralPeak against one band using the cepstrum left by the last analyse, and setBandEdges
 * moves the bands between calls.
 */
#include "PitchTracker.h"

#include "FrameAnalysisHelpers.h"
#include "LogSpectrumFft.h"
#include "MathConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

namespace
{
// Builds settings whose frame is four hops long, so hop 1024 gives a 4096-sample frame and 2049
// spectrum bins; every other field keeps its default.
PitchTracker::Settings settingsFor (std::uint32_t rate, std::uint64_t hop)
{
    PitchTracker::Settings s;
    s.sampleRate = rate;
    s.frameSize = 4 * hop;
    s.hop = hop;
    return s;
}

// --- Steady sines ---------------------------------------------------------------------

struct SineCase
{
    std::uint32_t rate;
    double frequencyHz;
    // Index 0, 1 or 2 of the band whose record this sine must win.
    std::uint32_t band;
};

// Lets GoogleTest print the case readably in failure output.
void PrintTo (const SineCase& c, std::ostream* os)
{
    *os << c.frequencyHz << " Hz at " << c.rate << " Hz";
}

class PitchTrackerSine : public ::testing::TestWithParam<SineCase>
{
};
} // namespace

// Runs four hops of a steady 0.5-amplitude sine. At 48 kHz with a 4096 frame the bin width is
// 11.71875 Hz, so a 50 Hz sine first reports bin 4's centre, 46.875 Hz, and from frame 1 on the
// refined 50 Hz.
TEST_P (PitchTrackerSine, SteadySineWinsItsBandAtItsFrequency)
{
    const auto p = GetParam();
    const std::uint64_t hop = 1024;
    PitchTracker tracker;
    ASSERT_TRUE (tracker.prepare (settingsFor (p.rate, hop)));
    FrameAnalysis frames (p.rate, hop);
    const auto sine = [&] (std::uint64_t n)
    { return 0.5 * std::sin (2.0 * kPi * p.frequencyHz * static_cast<double> (n) / p.rate); };
    // The bin width is sampleRate / frameSize, e.g. 48000 / 4096 = 11.71875 Hz.
    const double binHz = tracker.getPeakPicker().getBinHz();
    std::array<BandPartial, 3> out;
    for (std::uint64_t h = 0; h < 4; ++h)
    {
        ASSERT_TRUE (frames.analyse (sine, h));
        ASSERT_TRUE (tracker.analyse (out, frames.spectrum, frames.frameRms));
        const auto& winner = out[p.band];
        // First frame: the nearest bin's centre; then the phase-vocoder estimate.
        const double expectedHz = h == 0 ? std::round (p.frequencyHz / binHz) * binHz : p.frequencyHz;
        EXPECT_NEAR (winner.frequency, expectedHz, 0.05) << "frame " << h;
        EXPECT_GT (winner.score, 0.0) << "frame " << h;
        // The reported amplitude is 2/π times the sine's 0.5, about 0.318, checked to within 0.03.
        EXPECT_NEAR (winner.amplitude, 0.5 * 2.0 / kPi, 0.03) << "frame " << h;
        EXPECT_EQ (winner.weightedAmplitude, winner.amplitude) << "weight 1 inside the band";
    }
}

// Default edges 10, 36, 72, 144 Hz: partials of band A lie in 20..72 Hz, B in 72..144, C in 144..288.
INSTANTIATE_TEST_SUITE_P (Bands, PitchTrackerSine,
                          ::testing::Values (SineCase {48000, 50.0, 0}, SineCase {44100, 41.3, 0},
                                             SineCase {48000, 100.0, 1}, SineCase {44100, 123.0, 1},
                                             SineCase {48000, 200.0, 2}, SineCase {44100, 250.0, 2}));

// 350 Hz lies above band C's weighted range, which ends at 293 Hz, so the peak is found yet every
// band weights it to zero.
TEST (PitchTracker, SineOutsideEveryBandLeavesAllRecordsZero)
{
    PitchTracker tracker;
    ASSERT_TRUE (tracker.prepare (settingsFor (48000, 1024)));
    FrameAnalysis frames (48000, 1024);
    const auto sine = [] (std::uint64_t n)
    { return 0.5 * std::sin (2.0 * kPi * 350.0 * static_cast<double> (n) / 48000); };
    std::array<BandPartial, 3> out;
    for (std::uint64_t h = 0; h < 2; ++h)
    {
        ASSERT_TRUE (frames.analyse (sine, h));
        ASSERT_TRUE (tracker.analyse (out, frames.spectrum, frames.frameRms));
    }
    // A non-empty candidate list shows the zero scores come from the band weights, not from a
    // missing peak.
    ASSERT_FALSE (tracker.getCandidates().empty());
    for (const auto& r : out)
        EXPECT_EQ (r.score, 0.0);
}

// An all-zero 2049-bin spectrum yields no peaks; the records are prefilled with nonzero values to
// prove analyse overwrites every field with zero.
TEST (PitchTracker, NoCandidateGivesZeroRecords)
{
    PitchTracker tracker;
    ASSERT_TRUE (tracker.prepare (settingsFor (44100, 1024)));
    std::array<BandPartial, 3> out;
    out.fill ({1.0, 2.0, 3.0, 4.0, 5.0});
    ASSERT_TRUE (tracker.analyse (out, std::vector<std::complex<double>> (2049), 0.0));
    EXPECT_TRUE (tracker.getCandidates().empty());
    for (const auto& r : out)
    {
        EXPECT_EQ (r.frequency, 0.0);
        EXPECT_EQ (r.phase, 0.0);
        EXPECT_EQ (r.amplitude, 0.0);
        EXPECT_EQ (r.weightedAmplitude, 0.0);
        EXPECT_EQ (r.score, 0.0);
    }
}

// 72 Hz is the crossover between bands A and B, where each band's weight is 0.5, so the same
// partial wins both; band C's ramp only starts at 139 Hz.
TEST (PitchTracker, PartialOnACrossoverWinsBothNeighbouringBands)
{
    PitchTracker tracker;
    ASSERT_TRUE (tracker.prepare (settingsFor (48000, 1024)));
    FrameAnalysis frames (48000, 1024);
    const auto sine = [] (std::uint64_t n)
    { return 0.5 * std::sin (2.0 * kPi * 72.0 * static_cast<double> (n) / 48000); };
    std::array<BandPartial, 3> out;
    for (std::uint64_t h = 0; h < 3; ++h)
    {
        ASSERT_TRUE (frames.analyse (sine, h));
        ASSERT_TRUE (tracker.analyse (out, frames.spectrum, frames.frameRms));
    }
    EXPECT_EQ (out[0].frequency, out[1].frequency);
    // The weight falls by 0.1 per Hz there, and the estimate is within 0.05 Hz.
    EXPECT_NEAR (out[0].weightedAmplitude / out[0].amplitude, 0.5, 0.01);
    EXPECT_NEAR (out[1].weightedAmplitude / out[1].amplitude, 0.5, 0.01);
    EXPECT_EQ (out[2].score, 0.0);
}

// --- Band weights and end factor ---------------------------------------------------------

namespace
{
// Expected weight of a partial at frequencyHz in band, read back as weightedAmplitude over
// amplitude.
struct WeightCase
{
    std::uint32_t band;
    double frequencyHz;
    double weight;
};

void PrintTo (const WeightCase& c, std::ostream* os)
{
    *os << "band " << c.band << " at " << c.frequencyHz << " Hz";
}

class PitchTrackerWeights : public ::testing::TestWithParam<WeightCase>
{
};
} // namespace

// Scores a bare candidate and checks that frequency, phase and amplitude pass through unchanged.
// Band A rises from 0 at 20 Hz to 1 at 25 Hz, while inner crossovers are centred on the edge: band
// C at 141.5 Hz is 2.5 Hz into its 139 to 149 Hz ramp, weight 0.25.
TEST_P (PitchTrackerWeights, WeightAtBandEdges)
{
    const auto p = GetParam();
    PitchTracker tracker;
    ASSERT_TRUE (tracker.prepare (settingsFor (48000, 1024)));
    BandPartial result;
    // The initializer is frequency, phase 0.25 and amplitude 0.5, matching the checks below.
    ASSERT_TRUE (tracker.scoreCandidate (result, {p.frequencyHz, 0.25, 0.5}, p.band));
    EXPECT_NEAR (result.weightedAmplitude / 0.5, p.weight, 1e-12) << "band " << p.band << " at " << p.frequencyHz;
    EXPECT_EQ (result.frequency, p.frequencyHz);
    EXPECT_EQ (result.phase, 0.25);
    EXPECT_EQ (result.amplitude, 0.5);
}

// Edges 10, 36, 72, 144 Hz, doubled: 20, 72, 144, 288; ramps of 5 Hz.
INSTANTIATE_TEST_SUITE_P (
    Edges, PitchTrackerWeights,
    ::testing::Values (WeightCase {0, 20.0, 0.0}, WeightCase {0, 22.5, 0.5}, WeightCase {0, 25.0, 1.0},
                       WeightCase {0, 67.0, 1.0}, WeightCase {0, 72.0, 0.5}, WeightCase {0, 77.0, 0.0},
                       WeightCase {1, 67.0, 0.0}, WeightCase {1, 72.0, 0.5}, WeightCase {1, 77.0, 1.0},
                       WeightCase {1, 139.0, 1.0}, WeightCase {1, 144.0, 0.5}, WeightCase {1, 149.0, 0.0},
                       WeightCase {2, 139.0, 0.0}, WeightCase {2, 141.5, 0.25}, WeightCase {2, 149.0, 1.0},
                       WeightCase {2, 288.0, 0.5}, WeightCase {2, 293.0, 0.0}, WeightCase {2, 400.0, 0.0}));

// The score is taken as weight times end factor times cepstral sum times amplitude, so dividing
// band C's score by its weight and by the band A score of the same candidate leaves the end factor
// alone. At 288 Hz the expected factor is 0.1 + 0.9 × 5 / 144 = 0.13125.
TEST (PitchTracker, BandCEndFactorFallsAcrossTheBand)
{
    PitchTracker tracker;
    ASSERT_TRUE (tracker.prepare (settingsFor (48000, 1024)));
    FrameAnalysis frames (48000, 1024);
    // A deterministic broadband signal, so the cepstral sum is nonzero and the band A score is
    // positive.
    const auto noise = [] (std::uint64_t n) { return std::sin (0.37 * static_cast<double> (n * n % 10007)); };
    std::array<BandPartial, 3> out;
    ASSERT_TRUE (frames.analyse (noise, 0));
    // scoreCandidate below reads the cepstrum this call leaves behind.
    ASSERT_TRUE (tracker.analyse (out, frames.spectrum, frames.frameRms));

    const SpectralPeak candidate {288.0, 0.0, 0.5};
    BandPartial inC;
    ASSERT_TRUE (tracker.scoreCandidate (inC, candidate, 2));
    // The same candidate well inside band A has weight 1 and end factor 1: its score is
    // the cepstral sum times the amplitude.
    tracker.setBandEdges ({10.0, 200.0, 250.0, 300.0});
    BandPartial inA;
    ASSERT_TRUE (tracker.scoreCandidate (inA, candidate, 0));
    ASSERT_GT (inA.score, 0.0);
    const double endFactor = inC.score / (inC.weightedAmplitude / candidate.amplitude) / inA.score;
    EXPECT_NEAR (endFactor, 0.1 + 0.9 * 5.0 / (2.0 * (144.0 - 72.0)), 1e-12);
    // Band C's top edge gives weight 0.5, times amplitude 0.5.
    EXPECT_NEAR (inC.weightedAmplitude, 0.25, 1e-12);
}

TEST (PitchTracker, EqualScoresKeepTheLowerFrequency)
{
    // Two equal maxima at bins 2 and 4 whose phase advances put them at 20 and 25 Hz:
    // both periods exceed half the frame, so both get the whole cepstral sum, and with
    // equal amplitudes and weight 1 their scores are exactly equal.
    constexpr std::uint32_t rate = 48000;
    constexpr std::uint64_t hop = 1024, length = 4096;
    const double binHz = static_cast<double> (rate) / length;
    PitchTracker tracker;
    ASSERT_TRUE (tracker.prepare (settingsFor (rate, hop)));
    // Doubled, these edges make band A span 10 to 200 Hz, so both candidates at 20 and 25 Hz sit
    // at full weight.
    tracker.setBandEdges ({5.0, 100.0, 150.0, 190.0});

    std::vector<std::complex<double>> previous (length / 2 + 1);
    // Bins 2 and 4 are equal local maxima of 2.0 between 0.5 shoulders; every bin above 5 stays
    // zero.
    const double magnitudes[] = {0.0, 0.5, 2.0, 0.5, 2.0, 0.5};
    for (std::size_t k = 0; k < 6; ++k)
        previous[k] = magnitudes[k];
    std::array<BandPartial, 3> out;
    // This first frame only supplies the phases the next frame is measured against.
    ASSERT_TRUE (tracker.analyse (out, previous, 0.0));

    auto current = previous;
    for (std::size_t k = 0; k < current.size(); ++k)
        current[k] *= std::polar (1.0, 2.0 * kPi * static_cast<double> (k * hop) / length);
    const auto moveTo = [&] (std::size_t bin, double hz)
    {
        // The extra phase over one hop for a partial at hz is 2π (hz − bin × binHz) × hop / rate,
        // and hop / rate is 1 / (4 binHz) here. For bin 2, centre 23.4375 Hz, 20 Hz gives −3.4375
        // Hz and about −0.461 rad.
        const double deviation = (hz - static_cast<double> (bin) * binHz) * 2.0 * kPi / (binHz * 4.0);
        current[bin] *= std::polar (1.0, deviation);
    };
    moveTo (2, 20.0);
    moveTo (4, 25.0);
    ASSERT_TRUE (tracker.analyse (out, current, 0.0));
    ASSERT_EQ (tracker.getCandidates().size(), 2u);
    BandPartial first, second;
    ASSERT_TRUE (tracker.scoreCandidate (first, tracker.getCandidates()[0], 0));
    ASSERT_TRUE (tracker.scoreCandidate (second, tracker.getCandidates()[1], 0));
    // Exact equality, so the choice below is decided by the tie rule alone.
    ASSERT_EQ (first.score, second.score);
    ASSERT_TRUE (std::isfinite (first.score));
    // With a tie, band A keeps the lower, 20 Hz, candidate.
    EXPECT_NEAR (out[0].frequency, 20.0, 1e-9);
}

TEST (PitchTracker, CepstralSumsMatchADirectSumForEveryPeriod)
{
    // With band A spanning everything, weight and end factor are 1, so a candidate of
    // amplitude 1 scores exactly its cepstral sum: the sum of |Q_q| below its period.
    constexpr std::uint32_t rate = 48000;
    constexpr std::uint64_t hop = 1024, length = 4 * hop;
    const double binHz = static_cast<double> (rate) / length;
    PitchTracker tracker;
    ASSERT_TRUE (tracker.prepare (settingsFor (rate, hop)));
    // Doubled, these edges push band A's top above the Nyquist frequency, so every candidate below
    // lies in its full-weight part.
    tracker.setBandEdges ({1.0, 23000.0, 23500.0, 23900.0});

    // Two different signals, so the match is checked on two cepstrum shapes.
    for (const double pitch : {0.37, 0.71})
    {
        FrameAnalysis frames (rate, hop);
        const auto signal = [pitch] (std::uint64_t n)
        { return std::sin (pitch * static_cast<double> (n * n % 10007)); };
        std::array<BandPartial, 3> out;
        ASSERT_TRUE (frames.analyse (signal, 0));
        ASSERT_TRUE (tracker.analyse (out, frames.spectrum, frames.frameRms));

        // The cepstrum worked out here on its own, from the same mirrored log magnitudes.
        LogSpectrumFft reference;
        // Default Settings give the same log-spectrum limit the tracker uses, since settingsFor
        // leaves that field unchanged.
        ASSERT_TRUE (reference.init (rate, length, PitchTracker::Settings {}.logSpectrumLimitHz));
        auto& logSpectrum = reference.getLogSpectrum();
        for (std::size_t k = 0; k < reference.getLogBins(); ++k)
            logSpectrum[k] = std::log (std::max (std::abs (frames.spectrum[k]), std::numeric_limits<double>::min()));
        for (std::size_t k = 1; k < reference.getLogBins(); ++k)
            logSpectrum[length - k] = logSpectrum[k];
        ASSERT_TRUE (reference.forward());

        // Periods on both sides of group boundaries, asked for out of order, so the sums
        // are both grown and read back.
        for (const std::size_t period : {1000u, 17u, 16u, 2u, 15u, 1500u, 32u, 33u, 2047u, 100u})
        {
            // The candidate sits half a bin above rate / period; period 100 gives 480 + 5.859375 =
            // 485.859375 Hz. The direct sum runs over q from 0 to period − 1.
            const SpectralPeak candidate {rate / static_cast<double> (period) + 0.5 * binHz, 0.0, 1.0};
            BandPartial scored;
            ASSERT_TRUE (tracker.scoreCandidate (scored, candidate, 0));
            // A weight of exactly 1 confirms the score is the bare cepstral sum.
            ASSERT_EQ (scored.weightedAmplitude, 1.0);
            double direct = 0.0;
            for (std::size_t q = 0; q < period; ++q)
                direct += std::abs (reference.getTransform()[q]);
            // Relative tolerance, since the sums grow with the period.
            EXPECT_NEAR (scored.score, direct, 1e-12 * direct) << "period " << period << ", pitch " << pitch;
        }
    }
}

// --- Set-up and refusals ---------------------------------------------------------------

TEST (PitchTracker, RefusesInvalidSettings)
{
    // NaN must be refused as a peak threshold too.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto with = [] (auto change)
    {
        auto s = settingsFor (48000, 1024);
        change (s);
        return s;
    };
    // Each entry changes one field of a valid 48 kHz, hop 1024 set-up: zero rate, a 1000-sample
    // frame, a hop equal to the frame, a frame of three hops, threshold ratios outside 0 to 1 or
    // NaN, and limits of 0 Hz or the 24000 Hz Nyquist frequency.
    const PitchTracker::Settings bad[] = {
        with ([] (auto& s) { s.sampleRate = 0; }),
        with ([] (auto& s) { s.frameSize = 1000; }),
        with ([] (auto& s) { s.hop = 4096; }),
        with ([] (auto& s) { s.frameSize = 3 * 1024; }),
        with ([] (auto& s) { s.peakThresholdRatio = 1.5; }),
        with ([] (auto& s) { s.peakThresholdRatio = -0.1; }),
        with ([&] (auto& s) { s.peakThresholdRatio = nan; }),
        with ([] (auto& s) { s.logSpectrumLimitHz = 0.0; }),
        with ([] (auto& s) { s.logSpectrumLimitHz = 24000.0; }),
        with ([] (auto& s) { s.peakSearchLimitHz = 24000.0; }),
    };
    for (const auto& s : bad)
    {
        // A fresh tracker per case, so one refusal cannot affect the next.
        PitchTracker tracker;
        EXPECT_FALSE (tracker.prepare (s)) << s.sampleRate << " " << s.frameSize << " " << s.hop << " "
                                           << s.peakThresholdRatio << " " << s.logSpectrumLimitHz;
    }
}

TEST (PitchTracker, RefusesAnalysisWithoutSetUpOrWithWrongLengthAndBandOutOfRange)
{
    std::array<BandPartial, 3> out;
    PitchTracker unprepared;
    // analyse before prepare is refused.
    EXPECT_FALSE (unprepared.analyse (out, std::vector<std::complex<double>> (2049), 0.0));

    PitchTracker tracker;
    ASSERT_TRUE (tracker.prepare (settingsFor (48000, 1024)));
    // 2048 bins instead of the 2049 a 4096-sample frame gives.
    EXPECT_FALSE (tracker.analyse (out, std::vector<std::complex<double>> (2048), 0.0));
    BandPartial result {1.0, 1.0, 1.0, 1.0, 1.0};
    // Only bands 0 to 2 exist; the refused call leaves result as it was, so score stays 1.0.
    EXPECT_FALSE (tracker.scoreCandidate (result, {50.0, 0.0, 1.0}, 3));
    EXPECT_EQ (result.score, 1.0);
}

// After reset the next frame has no previous phases: 50 Hz reports bin 4's centre, 4 × 11.71875 =
// 46.875 Hz, as on a first frame.
TEST (PitchTracker, ResetMakesTheNextFrameReportBinCentres)
{
    PitchTracker tracker;
    ASSERT_TRUE (tracker.prepare (settingsFor (48000, 1024)));
    FrameAnalysis frames (48000, 1024);
    const auto sine = [] (std::uint64_t n)
    { return 0.5 * std::sin (2.0 * kPi * 50.0 * static_cast<double> (n) / 48000); };
    std::array<BandPartial, 3> out;
    ASSERT_TRUE (frames.analyse (sine, 0));
    ASSERT_TRUE (tracker.analyse (out, frames.spectrum, frames.frameRms));
    tracker.reset();
    EXPECT_TRUE (tracker.getCandidates().empty());
    ASSERT_TRUE (frames.analyse (sine, 1));
    ASSERT_TRUE (tracker.analyse (out, frames.spectrum, frames.frameRms));
    EXPECT_EQ (out[0].frequency, 4 * 11.71875);
}

TEST (PitchTracker, BinsAboveThoseItReadsDoNotChangeTheAnalysis)
{
    // The engine averages only the bins the tracker reads; anything above them must not
    // matter. A bass partial with rich content above, analysed once as transformed and once
    // with every unread bin replaced by a large value.
    const std::uint64_t hop = 1024;
    const std::uint32_t rate = 48000;
    PitchTracker plain;
    PitchTracker garbled;
    ASSERT_TRUE (plain.prepare (settingsFor (rate, hop)));
    ASSERT_TRUE (garbled.prepare (settingsFor (rate, hop)));
    // The tracker must read fewer than all 2049 bins, or nothing would be replaced.
    ASSERT_LT (plain.getBinsRead(), 2 * hop + 1);
    FrameAnalysis frames (rate, hop);
    const auto signal = [&] (std::uint64_t n)
    {
        const double t = static_cast<double> (n) / rate;
        return 0.4 * std::sin (2.0 * kPi * 55.0 * t) + 0.2 * std::sin (2.0 * kPi * 110.0 * t) +
               0.3 * std::sin (2.0 * kPi * 5000.0 * t);
    };
    for (std::uint64_t h = 0; h < 3; ++h)
    {
        ASSERT_TRUE (frames.analyse (signal, h));
        auto spectrum = frames.spectrum;
        // Replaces every bin from getBinsRead upward with a large value, in the copy only.
        for (std::size_t k = garbled.getBinsRead(); k < spectrum.size(); ++k)
            spectrum[k] = {1.0e6, -1.0e6};
        std::array<BandPartial, 3> expected;
        std::array<BandPartial, 3> seen;
        // Each tracker keeps its own previous frame, so both see every hop in the same order.
        ASSERT_TRUE (plain.analyse (expected, frames.spectrum, frames.frameRms));
        ASSERT_TRUE (garbled.analyse (seen, spectrum, frames.frameRms));
        for (std::size_t band = 0; band < 3; ++band)
        {
            EXPECT_EQ (seen[band].frequency, expected[band].frequency) << "frame " << h << " band " << band;
            EXPECT_EQ (seen[band].phase, expected[band].phase) << "frame " << h << " band " << band;
            EXPECT_EQ (seen[band].score, expected[band].score) << "frame " << h << " band " << band;
        }
        // A positive score means the bit-for-bit match covers real results, not zero against zero.
        EXPECT_GT (expected[0].score + expected[1].score + expected[2].score, 0.0) << "frame " << h;
    }
}
