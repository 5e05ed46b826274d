#include "EqualLoudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace
{
struct GainCase
{
    double partialHz;
    double amplitude;
    double subHz;
    double expectedGain;
    double tolerance;
};

void PrintTo (const GainCase& c, std::ostream* os)
{
    *os << "partial " << c.partialHz << " Hz at " << c.amplitude << ", sub " << c.subHz << " Hz";
}

class EqualLoudnessGain : public ::testing::TestWithParam<GainCase>
{
};
} // namespace

TEST_P (EqualLoudnessGain, MatchesReferenceValues)
{
    const auto& p = GetParam();
    EXPECT_NEAR (equalLoudnessGain (p.partialHz, p.amplitude, p.subHz), p.expectedGain, p.tolerance)
        << p.partialHz << " Hz, amplitude " << p.amplitude << ", sub " << p.subHz << " Hz";
}

// Reference values worked out by hand from the standard's equations (3 significant figures
// where the tolerance is 0.005, otherwise the exact cap).
INSTANTIATE_TEST_SUITE_P (
    Cases, EqualLoudnessGain,
    ::testing::Values (GainCase {100.0, 0.1, 50.0, 3.306, 0.005}, GainCase {100.0, 0.01, 50.0, 4.649, 0.005},
                       GainCase {60.0, 0.1, 30.0, 5.005, 0.005},
                       // The two directions are not exact inverses: a sub at the partial's own frequency.
                       GainCase {100.0, 0.1, 100.0, 1.0033, 0.0005}, GainCase {1000.0, 0.1, 1000.0, 1.0038, 0.0005},
                       // No partial, and a partial below 0 phon whose 20 Hz sub is inaudible: the cap.
                       GainCase {100.0, 0.0, 50.0, 10.0, 0.0}, GainCase {100.0, 1e-6, 20.0, 10.0, 0.0}));

TEST (EqualLoudnessGainLimits, NeverExceedsTheCapAndStaysFinite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double amplitude : {0.0, -1.0, nan, 1e-12, 1e-3, 0.5, 1.0, 30.0})
        for (double partialHz : {0.0, 5.0, 20.0, 80.0, 400.0, 20000.0})
        {
            const double gain = equalLoudnessGain (partialHz, amplitude, 0.5 * partialHz);
            EXPECT_TRUE (std::isfinite (gain)) << partialHz << " " << amplitude;
            EXPECT_LE (gain, 10.0) << partialHz << " " << amplitude;
        }
}

TEST (EqualLoudnessGainLimits, LoudnessAbove105PhonIsHeldThere)
{
    // Both partials count as 105 phon, so the sub level is the same and the gain halves
    // when the partial's amplitude doubles.
    const double gainAt2 = equalLoudnessGain (1000.0, 2.0, 500.0);
    const double gainAt4 = equalLoudnessGain (1000.0, 4.0, 500.0);
    EXPECT_NEAR (gainAt4, 0.5 * gainAt2, 1e-12 * gainAt2);
    // Below the bound the sub's amplitude still rises with the partial's.
    EXPECT_GT (0.5 * equalLoudnessGain (1000.0, 0.5, 500.0), 0.25 * equalLoudnessGain (1000.0, 0.25, 500.0));
}

namespace
{
struct LookupCase
{
    double frequencyHz;
    double alphaF;
    double transferDb;
    double thresholdDb;
};

void PrintTo (const LookupCase& c, std::ostream* os)
{
    *os << c.frequencyHz << " Hz";
}

class EqualLoudnessLookup : public ::testing::TestWithParam<LookupCase>
{
};
} // namespace

TEST_P (EqualLoudnessLookup, ReturnsRowsEndsAndInterpolation)
{
    const auto& p = GetParam();
    const auto row = lookupEqualLoudness (p.frequencyHz);
    EXPECT_EQ (row.frequencyHz, p.frequencyHz);
    EXPECT_NEAR (row.alphaF, p.alphaF, 1e-12) << p.frequencyHz;
    EXPECT_NEAR (row.transferDb, p.transferDb, 1e-12) << p.frequencyHz;
    EXPECT_NEAR (row.thresholdDb, p.thresholdDb, 1e-12) << p.frequencyHz;
}

INSTANTIATE_TEST_SUITE_P (Rows, EqualLoudnessLookup,
                          ::testing::Values (
                              // Below the table and at its first row: the 10 Hz row.
                              LookupCase {0.0, 0.595, -39.0, 98.0}, LookupCase {5.0, 0.595, -39.0, 98.0},
                              LookupCase {10.0, 0.595, -39.0, 98.0},
                              // Halfway between the two extension rows.
                              LookupCase {12.5, 0.5775, -37.0, 93.0},
                              // The standard's 31.5 Hz row sits at 32 Hz, so 31.5 Hz is 13/14 of the way from 25 Hz.
                              LookupCase {31.5, 0.506 + (0.480 - 0.506) * 6.5 / 7.0, -27.2 + (-23.0 + 27.2) * 6.5 / 7.0,
                                          68.7 + (59.5 - 68.7) * 6.5 / 7.0},
                              LookupCase {32.0, 0.480, -23.0, 59.5}, LookupCase {1000.0, 0.250, 0.0, 2.4},
                              LookupCase {12500.0, 0.301, -3.1, 12.3},
                              // Above the table: the 12500 Hz row.
                              LookupCase {20000.0, 0.301, -3.1, 12.3}));

TEST (EqualLoudnessTable, HoldsThirtyOneAscendingRows)
{
    for (std::size_t i = 1; i < iso226Table.size(); ++i)
        EXPECT_LT (iso226Table[i - 1].frequencyHz, iso226Table[i].frequencyHz) << i;
    EXPECT_EQ (iso226Table.front().frequencyHz, 10.0);
    EXPECT_EQ (iso226Table.back().frequencyHz, 12500.0);
}
