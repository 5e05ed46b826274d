/*
 * Compares inlineExp with std::exp. Random arguments over several ranges must stay within a
 * relative error of 2.3e-16. Zero and negative zero must give exactly 1. Arguments at or beyond
 * kInlineExpLimit, and non-finite ones, must equal the library's result. The two-lane DoubleLanes
 * overload must match the scalar form lane by lane.
 */
#include "InlineExponential.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>

namespace
{
struct ExpRange
{
    double lowest;
    double highest;
};

void PrintTo (const ExpRange& c, std::ostream* os)
{
    *os << c.lowest << " to " << c.highest;
}

class InlineExpAgainstLibrary : public ::testing::TestWithParam<ExpRange>
{
};
} // namespace

TEST_P (InlineExpAgainstLibrary, StaysWithinOneRoundingOfStdExp)
{
    const auto range = GetParam();
    // A fixed seed draws the same 200000 arguments on every run, so a failure reproduces.
    std::mt19937_64 random (5);
    std::uniform_real_distribution<double> argument (range.lowest, range.highest);
    double worst = 0.0;
    for (int i = 0; i < 200000; ++i)
    {
        const double x = argument (random);
        const double expected = std::exp (x);
        // Relative error puts results near the smallest and largest normal doubles on the same
        // scale as those near 1.
        worst = std::max (worst, std::abs (inlineExp (x) - expected) / expected);
    }
    // 2.3e-16 is just above 2^-52, about 2.22e-16, so at most about one rounding step from the
    // library.
    EXPECT_LE (worst, 2.3e-16);
}

INSTANTIATE_TEST_SUITE_P (Arguments, InlineExpAgainstLibrary,
                          ::testing::Values (ExpRange {-0.35, 0.35}, ExpRange {-10.0, 10.0}, ExpRange {-60.0, 60.0},
                                             // results near the smallest and largest normal doubles
                                             ExpRange {-kInlineExpLimit, -690.0}, ExpRange {690.0, kInlineExpLimit}));

TEST (InlineExp, ExactWhereTheLibraryIs)
{
    EXPECT_EQ (inlineExp (0.0), 1.0);
    EXPECT_EQ (inlineExp (-0.0), 1.0);
}

TEST (InlineExp, HandsEverythingOutsideItsRangeToTheLibrary)
{
    // The limit itself counts as outside the range, so these exact equalities pin the hand-over
    // boundary on both sides.
    for (const double x : {kInlineExpLimit, -kInlineExpLimit, 709.5, -744.0, -800.0, 1000.0})
        EXPECT_EQ (inlineExp (x), std::exp (x)) << x;
    EXPECT_EQ (inlineExp (std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
    EXPECT_EQ (inlineExp (-std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_TRUE (std::isnan (inlineExp (std::numeric_limits<double>::quiet_NaN())));
}

TEST (InlineExp, TwoLaneFormGivesEachLaneTheScalarValue)
{
    std::mt19937_64 random (13);
    std::uniform_real_distribution<double> argument (-80.0, 80.0);
    for (int i = 0; i < 100000; ++i)
    {
        const double a = argument (random);
        // Every 89th pair puts 750, beyond the range, in lane b. That sends one lane to the
        // library while the other stays inline. Otherwise b is simply -a.
        const double b = i % 89 == 0 ? 750.0 : -a;
        const DoubleLanes lanes = inlineExp (DoubleLanes {a, b});
        ASSERT_EQ (lanes[0], inlineExp (a)) << a;
        ASSERT_EQ (lanes[1], inlineExp (b)) << b;
    }
}
