/*
 * Tests a spectral shaper that keeps two per-bin gain tables: a weighting curve set by cutoff,
 * slope and offset, and a comb built from a fundamental, a depth in dB and a zone count. apply
 * multiplies each complex bin by both. Tests prepare it at 2048 Hz with a 4096-point frame, read
 * the tables through getters, and check that any refused call leaves the earlier tables and
 * parameters as they were.
 */
#include "SpectralShaper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <ostream>
#include <vector>

namespace
{
// A 4096-point frame at 2048 Hz gives bins 0.5 Hz apart, so every cutoff and harmonic the
// cases use falls exactly on a bin.
constexpr std::uint32_t kRate = 2048;
constexpr std::uint32_t kFrame = 4096;
constexpr double kBinHz = 0.5;
// Bins 0 to Nyquist of a real transform: 4096 / 2 + 1 = 2049.
constexpr std::size_t kBins = kFrame / 2 + 1;

std::size_t binOf (double hz)
{
    // Rounds to the nearest bin, e.g. 150.5 Hz is bin 301.
    return static_cast<std::size_t> (std::lround (hz / kBinHz));
}

double toDb (double gain)
{
    return 20.0 * std::log10 (gain);
}

SpectralShaper::Parameters weighting (double cutoffHz, double slope, double slopeOffset)
{
    SpectralShaper::Parameters p;
    p.cutoffHz = cutoffHz;
    p.slope = slope;
    p.slopeOffset = slopeOffset;
    return p;
}

// Default parameters unless a curve is given; a failed prepare is recorded but the shaper is still
// returned.
SpectralShaper preparedShaper (const SpectralShaper::Parameters& p = {})
{
    SpectralShaper shaper;
    EXPECT_TRUE (shaper.prepare (kRate, kFrame, p));
    return shaper;
}
} // namespace

struct WeightingCase
{
    double cutoffHz;
    double slope;
    double slopeOffset;
};

std::ostream& operator<< (std::ostream& os, const WeightingCase& c)
{
    return os << c.cutoffHz << "Hz_slope" << c.slope << "_offset" << c.slopeOffset;
}

class SpectralShaperWeighting : public ::testing::TestWithParam<WeightingCase>
{
};

TEST_P (SpectralShaperWeighting, IsFlatBelowTheKneeMinusThreeDbAtCutoffAndZeroBelowTheFloor)
{
    const auto c = GetParam();
    const auto shaper = preparedShaper (weighting (c.cutoffHz, c.slope, c.slopeOffset));
    const auto& w = shaper.getWeights();
    ASSERT_EQ (w.size(), kBins);

    // Worked for 109.5 Hz, 1.85, 0.065: s = 0.016895 + 0.065 = 0.081895 and sqrt 3 / s = 21.15, so
    // the knee is about 88.35 Hz. For 100 Hz, 1, 0.005 the knee is negative, and no bin above 0 is
    // checked for unity.
    const double s = c.slope / c.cutoffHz + c.slopeOffset;
    const double kneeHz = c.cutoffHz - std::sqrt (3.0) / s;
    EXPECT_EQ (w[0], 1.0);
    EXPECT_NEAR (toDb (w[binOf (c.cutoffHz)]), -3.0, 1e-9);

    // -140 dB, a gain of 1e-7.
    const double floorGain = std::pow (10.0, -140.0 / 20.0);
    bool reachedZero = false;
    for (std::size_t i = 1; i < kBins; ++i)
    {
        if (static_cast<double> (i) * kBinHz <= kneeHz)
        {
            EXPECT_EQ (w[i], 1.0) << "bin " << i;
        }
        // The curve must never rise from one bin to the next.
        EXPECT_LE (w[i], w[i - 1]) << "bin " << i;
        // Either exactly silent or at least the floor: nothing denormal-small leaks through.
        EXPECT_TRUE (w[i] == 0.0 || w[i] >= floorGain * (1.0 - 1e-12)) << "bin " << i << ": " << w[i];
        reachedZero = reachedZero || w[i] == 0.0;
    }
    // Somewhere below Nyquist the curve must reach exactly zero.
    EXPECT_TRUE (reachedZero);
}

INSTANTIATE_TEST_SUITE_P (Curves, SpectralShaperWeighting,
                          ::testing::Values (WeightingCase {100.0, 1.0, 0.005}, WeightingCase {109.5, 1.85, 0.065},
                                             WeightingCase {107.5, 1.85, 0.065}, WeightingCase {150.5, 1.85, 0.065}));

TEST (SpectralShaper, WeightingForCrossoverAt114HzMatchesWorkedNumbers)
{
    const auto shaper = preparedShaper (weighting (109.5, 1.85, 0.065));
    const auto& w = shaper.getWeights();
    // Knee near 88.4 Hz: unity at 88 Hz, already below unity at 89 Hz.
    EXPECT_EQ (w[binOf (88.0)], 1.0);
    EXPECT_LT (w[binOf (89.0)], 1.0);
    EXPECT_NEAR (toDb (w[binOf (150.0)]), -25.5, 0.05);
}

TEST (SpectralShaper, RecomputesWeightsOnlyForANewCurveAndRefusesAnInvalidOne)
{
    auto shaper = preparedShaper (weighting (100.0, 1.0, 0.005));
    const auto before = shaper.getWeights();

    // Changing only the zone count must leave the weights exactly as they were.
    auto combOnly = shaper.getParameters();
    combOnly.combZones = 2;
    ASSERT_TRUE (shaper.setParameters (combOnly, false));
    EXPECT_EQ (shaper.getParameters().combZones, 2u);
    EXPECT_EQ (shaper.getWeights(), before);

    for (double badCutoff :
         {0.0, -50.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    {
        auto bad = combOnly;
        bad.cutoffHz = badCutoff;
        EXPECT_FALSE (shaper.setParameters (bad, false)) << badCutoff;
        // The refused cutoff is not stored; the parameters keep the 100 Hz cutoff.
        EXPECT_EQ (shaper.getParameters().cutoffHz, 100.0);
        EXPECT_EQ (shaper.getWeights(), before);
    }
    auto negativeSteepness = combOnly;
    // -200 / 100 + 0.005 gives a negative s, which is refused.
    negativeSteepness.slope = -200.0;
    EXPECT_FALSE (shaper.setParameters (negativeSteepness, false));

    // A valid new curve replaces the weights: its own cutoff bin now reads -3 dB.
    ASSERT_TRUE (shaper.setParameters (weighting (150.5, 1.85, 0.065), false));
    EXPECT_NEAR (toDb (shaper.getWeights()[binOf (150.5)]), -3.0, 1e-9);
}

TEST (SpectralShaper, RefusesToWorkUnprepared)
{
    SpectralShaper shaper;
    EXPECT_FALSE (shaper.setParameters ({}, true));
    EXPECT_FALSE (shaper.buildComb (50.0, 6.0, 4));
    std::complex<double> bin {1.0, 1.0};
    EXPECT_FALSE (shaper.apply (&bin, 1));
    // A zero rate and a one-point frame are both refused by prepare.
    EXPECT_FALSE (shaper.prepare (0, kFrame, {}));
    EXPECT_FALSE (shaper.prepare (kRate, 1, {}));
}

struct DepthCase
{
    double amplitude;
    double depthDb;
};

std::ostream& operator<< (std::ostream& os, const DepthCase& c)
{
    return os << "amplitude" << c.amplitude;
}

class SpectralShaperCombDepth : public ::testing::TestWithParam<DepthCase>
{
};

TEST_P (SpectralShaperCombDepth, FallsFromNineToThreeDbWithPartialAmplitude)
{
    const auto shaper = preparedShaper();
    EXPECT_NEAR (shaper.combDepth (GetParam().amplitude), GetParam().depthDb, 1e-12);
}

// Between amplitudes 0.01 and 0.2 the depth falls linearly from 9 to 3 dB, e.g. 0.1 gives 9 - 6 x
// 0.09 / 0.19 = 6.158 dB. It is clamped outside that range, and NaN is treated as the low end.
INSTANTIATE_TEST_SUITE_P (Amplitudes, SpectralShaperCombDepth,
                          ::testing::Values (DepthCase {0.0, 9.0}, DepthCase {0.005, 9.0}, DepthCase {0.01, 9.0},
                                             DepthCase {0.1, 9.0 - 6.0 * 0.09 / 0.19}, DepthCase {0.2, 3.0},
                                             DepthCase {5.0, 3.0},
                                             DepthCase {std::numeric_limits<double>::quiet_NaN(), 9.0}));

struct CombCase
{
    double frequencyHz;
    double gainDb; ///< for a 50 Hz fundamental, depth 6 dB, 4 zones
};

std::ostream& operator<< (std::ostream& os, const CombCase& c)
{
    return os << c.frequencyHz << "Hz";
}

class SpectralShaperCombShape : public ::testing::TestWithParam<CombCase>
{
};

TEST_P (SpectralShaperCombShape, LiftsHarmonicsDipsBetweenAndFadesAboveTheZones)
{
    auto shaper = preparedShaper();
    // With 4 zones above a 50 Hz fundamental, the full lift and dip last up to 200 Hz. After that
    // the depth falls linearly to zero at 300 Hz, so 250 Hz gets half of the 6 dB.
    ASSERT_TRUE (shaper.buildComb (50.0, 6.0, 4));
    const double gain = shaper.getComb()[binOf (GetParam().frequencyHz)];
    EXPECT_NEAR (toDb (gain), GetParam().gainDb, 1e-9) << GetParam().frequencyHz << " Hz";
}

INSTANTIATE_TEST_SUITE_P (
    Bins, SpectralShaperCombShape,
    ::testing::Values (CombCase {0.0, 0.0},                           // bin 0 is never touched
                       CombCase {10.0, -6.0},                         // below half the fundamental: full dip
                       CombCase {24.5, -6.0}, CombCase {50.0, 6.0},   // harmonics below 4 x 50 Hz: full lift
                       CombCase {150.0, 6.0}, CombCase {75.0, -6.0},  // halfway between harmonics: full dip
                       CombCase {175.0, -6.0}, CombCase {200.0, 6.0}, // fade starts at 4 x 50 Hz with the full depth
                       CombCase {225.0, -4.5},                        // 3/4 of the depth a quarter into the fade
                       CombCase {250.0, 3.0},                         // half the depth at the fifth harmonic
                       CombCase {300.0, 0.0},                         // from the sixth harmonic on: flat
                       CombCase {800.0, 0.0}));

TEST (SpectralShaper, NoFundamentalLeavesEveryBinAtUnity)
{
    auto shaper = preparedShaper();
    ASSERT_TRUE (shaper.buildComb (50.0, 9.0, 4));
    // A zero fundamental after a 50 Hz comb must leave every bin at exactly 1: the new comb
    // replaces the old one instead of keeping it.
    ASSERT_TRUE (shaper.buildComb (0.0, 9.0, 4));
    for (double gain : shaper.getComb())
        ASSERT_EQ (gain, 1.0);
}

TEST (SpectralShaper, RefusesAnUnusableCombAndKeepsTheOldOne)
{
    auto shaper = preparedShaper();
    ASSERT_TRUE (shaper.buildComb (50.0, 6.0, 4));
    const auto before = shaper.getComb();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 1024 Hz is Nyquist at a 2048 Hz rate. Negative, NaN and infinite depths are also refused,
    // and each refusal keeps the earlier comb.
    EXPECT_FALSE (shaper.buildComb (1024.0, 6.0, 4)); // half the sample rate
    EXPECT_FALSE (shaper.buildComb (nan, 6.0, 4));
    EXPECT_FALSE (shaper.buildComb (50.0, -1.0, 4));
    EXPECT_FALSE (shaper.buildComb (50.0, nan, 4));
    EXPECT_FALSE (shaper.buildComb (50.0, inf, 4));
    EXPECT_EQ (shaper.getComb(), before);
}

TEST (SpectralShaper, ApplyMultipliesEachBinByCombAndWeight)
{
    auto shaper = preparedShaper (weighting (100.0, 1.0, 0.005));
    ASSERT_TRUE (shaper.buildComb (50.0, 6.0, 4));
    std::vector<std::complex<double>> spectrum (kBins, {1.0, -2.0});
    ASSERT_TRUE (shaper.apply (spectrum.data(), spectrum.size()));
    for (std::size_t i = 0; i < kBins; ++i)
    {
        // Exact equality expects each bin to be scaled by this one product of comb and weight.
        const double gain = shaper.getComb()[i] * shaper.getWeights()[i];
        ASSERT_EQ (spectrum[i], std::complex<double> (gain, -2.0 * gain)) << "bin " << i;
    }

    std::vector<std::complex<double>> tooShort (kBins - 1, {1.0, 0.0});
    // A spectrum shorter than kBins is refused and left unwritten.
    EXPECT_FALSE (shaper.apply (tooShort.data(), tooShort.size()));
    EXPECT_EQ (tooShort[0], std::complex<double> (1.0, 0.0));
}
