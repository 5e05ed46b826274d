/*
 * Checks the mapping between decibels and the 0-to-1 position of a gain control built on
 * gainStepsDb, a table of nine levels placed at equal eighths, and the range made by
 * makeSteppedRange. Between table points a level falls part way along its eighth: -74 dB sits at
 * 0.0625, half an eighth. Levels below the bottom step map to 0, levels above the top map to 1,
 * and NaN maps to 0.
 */
#include <GainSteps.h>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace zr::tz::varnoth::v1;

// A level in dB and the position it maps to, checked in one direction per suite.
struct GainCase
{
    float db;
    float normalised;
};

void PrintTo (const GainCase& c, std::ostream* os)
{
    *os << c.db << " dB at " << c.normalised;
}

class GainStepsToNormalised : public ::testing::TestWithParam<GainCase>
{
};

TEST_P (GainStepsToNormalised, MapsDecibelsOntoEqualSteps)
{
    EXPECT_FLOAT_EQ (gainDbToNormalised (gainStepsDb(), GetParam().db), GetParam().normalised) << GetParam().db;
}

INSTANTIATE_TEST_SUITE_P (Cases, GainStepsToNormalised,
                          ::testing::Values (GainCase {-100.0f, 0.0f}, GainCase {-120.0f, 0.0f},
                                             GainCase {-74.0f, 0.0625f}, GainCase {-6.0f, 0.5f}, GainCase {0.0f, 0.75f},
                                             GainCase {12.0f, 1.0f}, GainCase {20.0f, 1.0f}, GainCase {NAN, 0.0f}));

class GainStepsToDb : public ::testing::TestWithParam<GainCase>
{
};

TEST_P (GainStepsToDb, MapsStepsBackToDecibels)
{
    EXPECT_FLOAT_EQ (gainNormalisedToDb (gainStepsDb(), GetParam().normalised), GetParam().db);
}

INSTANTIATE_TEST_SUITE_P (Cases, GainStepsToDb,
                          ::testing::Values (GainCase {-100.0f, 0.0f}, GainCase {-74.0f, 0.0625f},
                                             GainCase {-6.0f, 0.5f}, GainCase {9.0f, 0.9375f}, GainCase {12.0f, 1.0f}));

TEST (GainSteps, EveryStepSitsOnAnEighth)
{
    const auto& steps = gainStepsDb();
    ASSERT_EQ (steps.size(), 9u);
    for (size_t i = 0; i < steps.size(); ++i)
    {
        // Entry i must map to i/8 and back, so the two functions invert each other exactly at
        // every step.
        EXPECT_FLOAT_EQ (gainDbToNormalised (steps, steps[i]), static_cast<float> (i) / 8.0f);
        EXPECT_FLOAT_EQ (gainNormalisedToDb (steps, static_cast<float> (i) / 8.0f), steps[i]);
    }
}

TEST (GainSteps, RangeSnapsToTenthsOfADecibel)
{
    const auto range = makeSteppedRange();
    EXPECT_EQ (range.start, -100.0f);
    EXPECT_EQ (range.end, 12.0f);
    // A position of 0.3 snaps to -19.2 dB, a tenth-of-a-decibel value, and -6 dB sits exactly at
    // the middle of the range, as it does in the table.
    EXPECT_NEAR (range.snapToLegalValue (range.convertFrom0to1 (0.3f)), -19.2f, 1e-4f);
    EXPECT_NEAR (range.convertTo0to1 (-6.0f), 0.5f, 1e-6f);
}
