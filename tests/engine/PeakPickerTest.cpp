#include "PeakPicker.h"

#include "FrameAnalysisHelpers.h"
#include "MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace
{
// --- Steady sines through the real framing -----------------------------------------------

struct SineCase
{
    std::uint32_t rate;
    std::uint64_t hop;
    double frequencyHz;
};

void PrintTo (const SineCase& c, std::ostream* os)
{
    *os << c.frequencyHz << " Hz at " << c.rate << " Hz, hop " << c.hop;
}

class PeakPickerSine : public ::testing::TestWithParam<SineCase>
{
};
} // namespace

TEST_P (PeakPickerSine, FirstFrameGivesBinCentreThenPhaseVocoderEstimate)
{
    const auto p = GetParam();
    FrameAnalysis frames (p.rate, p.hop);
    PeakPicker picker;
    ASSERT_TRUE (picker.prepare (p.rate, 4 * p.hop, p.hop, 400.0));
    const double amplitude = 0.5, startPhase = 0.4;
    const auto sine = [&] (std::uint64_t n)
    { return amplitude * std::sin (2.0 * kPi * p.frequencyHz * static_cast<double> (n) / p.rate + startPhase); };
    std::vector<SpectralPeak> candidates;
    candidates.reserve (picker.getSearchBins());

    for (std::uint64_t h = 0; h < 5; ++h)
    {
        if (h == 3)
            picker.reset();
        candidates.clear();
        ASSERT_TRUE (frames.analyse (sine, h));
        ASSERT_TRUE (picker.analyse (frames.spectrum, {static_cast<float> (0.01 * frames.frameRms), &candidates}));
        ASSERT_EQ (candidates.size(), 1u) << "frame " << h;
        const auto& peak = candidates.front();
        if (h == 0 || h == 3)
        {
            // No previous frame: the centre of the bin nearest the sine.
            EXPECT_DOUBLE_EQ (peak.frequency, std::round (p.frequencyHz / picker.getBinHz()) * picker.getBinHz())
                << "frame " << h;
            continue;
        }
        // A steady sine's phase advance gives its frequency to a small fraction of a bin
        // (the neighbouring bins' leakage limits it to a few hundredths of a hertz).
        EXPECT_NEAR (peak.frequency, p.frequencyHz, 0.05) << "frame " << h;
        // The phase at sample N of the frame, modulo 2 pi; interpolation between two bins
        // is good to about 0.01 rad.
        const double truePhase =
            2.0 * kPi * p.frequencyHz * static_cast<double> ((h + 1) * p.hop) / p.rate + startPhase;
        EXPECT_NEAR (std::remainder (peak.phase - truePhase, 2.0 * kPi), 0.0, 0.02) << "frame " << h;
        // The sine window's gain over a full frame is 2 / pi; the parabola adds a little.
        EXPECT_NEAR (peak.amplitude, amplitude * 2.0 / kPi, 0.03) << "frame " << h;
    }
}

INSTANTIATE_TEST_SUITE_P (Sines, PeakPickerSine,
                          ::testing::Values (SineCase {44100, 1024, 23.3}, SineCase {48000, 1024, 50.0},
                                             SineCase {44100, 1024, 100.0}, SineCase {48000, 1024, 137.7},
                                             SineCase {96000, 2048, 200.0}, SineCase {384000, 8192, 333.0}));

// --- Crafted spectra --------------------------------------------------------------------

namespace
{
/** 48 kHz, L = 4096, N = 1024: bins of 11.71875 Hz, 34 searched. */
class PeakPickerCrafted : public ::testing::Test
{
protected:
    static constexpr std::uint32_t kRate = 48000;
    static constexpr std::uint64_t kLength = 4096, kHop = 1024;
    static constexpr double kBinHz = 11.71875;

    void SetUp() override
    {
        ASSERT_TRUE (picker.prepare (kRate, kLength, kHop, 400.0));
        ASSERT_EQ (picker.getSearchBins(), 34u);
        candidates.reserve (picker.getSearchBins());
    }

    /** A real spectrum with the given magnitudes in its first bins, zeros after. */
    static std::vector<std::complex<double>> spectrumOf (const std::vector<double>& magnitudes)
    {
        std::vector<std::complex<double>> s (kLength / 2 + 1);
        for (std::size_t k = 0; k < magnitudes.size(); ++k)
            s[k] = magnitudes[k];
        return s;
    }

    /** The bins at which candidates were reported (first frame: centres). */
    std::vector<int> candidateBins() const
    {
        std::vector<int> bins;
        for (const auto& c : candidates)
            bins.push_back (static_cast<int> (std::lround (c.frequency / kBinHz)));
        return bins;
    }

    bool analyse (const std::vector<std::complex<double>>& s, float threshold = 0.0f)
    {
        candidates.clear();
        return picker.analyse (s, {threshold, &candidates});
    }

    PeakPicker picker;
    std::vector<SpectralPeak> candidates;
};

struct ShapeCase
{
    std::string name;
    std::vector<double> magnitudes;
    std::vector<int> expectedBins;
};

void PrintTo (const ShapeCase& c, std::ostream* os)
{
    *os << c.name;
}

class PeakPickerShapes : public PeakPickerCrafted, public ::testing::WithParamInterface<ShapeCase>
{
};

std::vector<double> risingTo (std::size_t bins)
{
    std::vector<double> m (bins);
    for (std::size_t k = 0; k < bins; ++k)
        m[k] = 10.0 * static_cast<double> (k);
    return m;
}

std::vector<double> withPeakAt (std::size_t bin)
{
    std::vector<double> m (bin + 3, 0.0);
    m[bin - 1] = 5.0;
    m[bin] = 10.0;
    m[bin + 1] = 5.0;
    return m;
}
} // namespace

TEST_P (PeakPickerShapes, ReportsProminentMaximaOnly)
{
    ASSERT_TRUE (analyse (spectrumOf (GetParam().magnitudes)));
    EXPECT_EQ (candidateBins(), GetParam().expectedBins);
}

INSTANTIATE_TEST_SUITE_P (
    Shapes, PeakPickerShapes,
    ::testing::Values (ShapeCase {"AllZero", {}, {}}, ShapeCase {"RisingUpToTheSearchLimit", risingTo (34), {}},
                       // Rising to the last searched bin and falling beyond it: not a maximum within the range.
                       ShapeCase {"MaximumOnLastSearchedBin",
                                  []
                                  {
                                      auto m = risingTo (34);
                                      m.push_back (0.0);
                                      return m;
                                  }(),
                                  {}},
                       ShapeCase {"MaximumOnLastBinButOne", withPeakAt (32), {32}},
                       ShapeCase {"PlateauRefinedOnceAtItsFirstBin", {0, 2, 8, 8, 3, 0}, {2}},
                       ShapeCase {"RisingPlateauIsNotAMaximum", {0, 2, 8, 8, 9, 3, 0}, {4}},
                       ShapeCase {"ProminenceExactlyOnePasses", {0, 0, 1, 0, 0}, {2}},
                       ShapeCase {"ProminenceBelowOneFails", {0.5, 0.5, 1.49, 0.5, 0.5}, {}},
                       // The lower maximum's base towards the higher one is the dip: 5 - 3 = 2 passes,
                       // 5 - 4.5 = 0.5 fails; the higher one walks on past it to the zero at bin 0.
                       ShapeCase {"DipGivesTheLowerMaximumItsBase", {0, 5, 3, 10, 0}, {1, 3}},
                       ShapeCase {"ShallowDipHidesTheLowerMaximum", {0, 5, 4.5, 10, 0}, {3}},
                       ShapeCase {"BinZeroIsNeverAMaximum", {10, 5, 0}, {}}),
    [] (const auto& param) { return param.param.name; });

TEST_F (PeakPickerCrafted, AmplitudeExactlyAtThresholdFails)
{
    // Equal neighbours make the parabola's top the bin itself: 2 x 512 / 4096 = 0.25.
    const auto s = spectrumOf ({0, 0, 100, 512, 100, 0});
    ASSERT_TRUE (analyse (s, 0.25f));
    EXPECT_TRUE (candidates.empty());
    picker.reset();
    ASSERT_TRUE (analyse (s, 0.2499f));
    ASSERT_EQ (candidates.size(), 1u);
    EXPECT_EQ (candidates[0].amplitude, 0.25);
}

namespace
{
struct EstimateCase
{
    double estimateHz;
    bool reported;
};

void PrintTo (const EstimateCase& c, std::ostream* os)
{
    *os << "estimate " << c.estimateHz << " Hz";
}

class PeakPickerLowEstimate : public PeakPickerCrafted, public ::testing::WithParamInterface<EstimateCase>
{
};
} // namespace

TEST_P (PeakPickerLowEstimate, EstimatesBelowTenHertzGiveNoCandidate)
{
    // A maximum at bin 1 whose phase advance between two frames puts it at estimateHz;
    // every other bin advances exactly as its centre would.
    const std::vector<double> magnitudes {0, 10, 0};
    auto previous = spectrumOf (magnitudes);
    ASSERT_TRUE (analyse (previous));
    auto current = previous;
    const double expectedAdvance = 2.0 * kPi * kHop / kLength; // bin 1
    const double deviation = (GetParam().estimateHz - kBinHz) * 2.0 * kPi / (kBinHz * 4.0);
    current[1] = std::polar (10.0, expectedAdvance + deviation);
    ASSERT_TRUE (analyse (current));
    EXPECT_NEAR (picker.getBinFrequencies()[1], GetParam().estimateHz, 1e-9);
    EXPECT_EQ (candidates.size(), GetParam().reported ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P (Estimates, PeakPickerLowEstimate,
                          ::testing::Values (EstimateCase {5.0, false}, EstimateCase {9.9, false},
                                             EstimateCase {10.1, true}, EstimateCase {14.0, true}));

TEST_F (PeakPickerCrafted, ZeroNeighbourBinLeavesPhaseFinite)
{
    // The estimate lies below the maximum's centre, so the pair is bins 1 and 2, and bin 1
    // is exactly zero: its direction must not make the phase NaN.
    const std::vector<double> magnitudes {0, 0, 10, 0, 0};
    ASSERT_TRUE (analyse (spectrumOf (magnitudes)));
    auto current = spectrumOf (magnitudes);
    const double advance = 2.0 * 2.0 * kPi * kHop / kLength;
    current[2] = std::polar (10.0, advance - 1.0);
    ASSERT_TRUE (analyse (current));
    ASSERT_EQ (candidates.size(), 1u);
    EXPECT_LT (candidates[0].frequency, 2.0 * kBinHz);
    EXPECT_TRUE (std::isfinite (candidates[0].phase));
}

TEST_F (PeakPickerCrafted, RefusesWrongLengthWithoutChangingAnything)
{
    candidates.push_back ({1.0, 2.0, 3.0});
    std::vector<std::complex<double>> tooShort (kLength / 2);
    EXPECT_FALSE (picker.analyse (tooShort, {0.0f, &candidates}));
    EXPECT_EQ (candidates.size(), 1u);
    // The failed call left no previous frame behind: the next frame still reports centres.
    ASSERT_TRUE (analyse (spectrumOf (withPeakAt (5))));
    ASSERT_EQ (candidates.size(), 1u);
    EXPECT_EQ (candidates[0].frequency, 5 * kBinHz);
}

TEST (PeakPickerSetUp, RefusesInvalidFramingAndSearchLimits)
{
    PeakPicker picker;
    EXPECT_FALSE (picker.prepare (0, 4096, 1024, 400.0));
    EXPECT_FALSE (picker.prepare (48000, 4096, 4096, 400.0));
    EXPECT_FALSE (picker.prepare (48000, 4096, 1000, 400.0));
    EXPECT_FALSE (picker.prepare (48000, 4096, 1024, 0.0));
    EXPECT_FALSE (picker.prepare (48000, 4096, 1024, 24000.0));
    std::vector<SpectralPeak> candidates;
    EXPECT_FALSE (picker.analyse (std::vector<std::complex<double>> (2049), {0.0f, &candidates}));
    ASSERT_TRUE (picker.prepare (44100, 4096, 1024, 400.0));
    EXPECT_EQ (picker.getSearchBins(), 37u);
}
