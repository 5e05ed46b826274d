#include "OscillatorSine.h"

#include "MathConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>

namespace
{
struct SineRange
{
    double lowest;
    double highest;
};

void PrintTo (const SineRange& c, std::ostream* os)
{
    *os << c.lowest << " to " << c.highest;
}

class OscillatorSineAgainstLibrary : public ::testing::TestWithParam<SineRange>
{
};

/** The largest |inline (x) - library (x)| over random phases of the range, two at a time
    (the inline form takes both lanes of a pair). */
template <typename Inline, typename Library>
double worstDifference (SineRange range, Inline inlineForm, Library library)
{
    std::mt19937_64 random (7);
    std::uniform_real_distribution<double> phase (range.lowest, range.highest);
    double worst = 0.0;
    for (int i = 0; i < 100000; ++i)
    {
        const DoubleLanes x {phase (random), phase (random)};
        const DoubleLanes y = inlineForm (x);
        worst = std::max ({worst, std::abs (y[0] - library (x[0])), std::abs (y[1] - library (x[1]))});
    }
    return worst;
}
} // namespace

// One unit in the last place of a value just below 1 is 1.1e-16: the oscillators' tones
// (and the comb's cosines) may differ from the library's in that last bit, never by more.
TEST_P (OscillatorSineAgainstLibrary, StaysWithinOneRoundingOfStdSin)
{
    const auto scalar = [] (DoubleLanes x) { return DoubleLanes {oscillatorSine (x[0]), oscillatorSine (x[1])}; };
    EXPECT_LE (worstDifference (GetParam(), scalar, [] (double x) { return std::sin (x); }), 1.12e-16);
}

TEST_P (OscillatorSineAgainstLibrary, LaneCosineStaysWithinOneRoundingOfStdCos)
{
    const auto lanes = [] (DoubleLanes x) { return cosineLanes (x); };
    EXPECT_LE (worstDifference (GetParam(), lanes, [] (double x) { return std::cos (x); }), 1.12e-16);
}

INSTANTIATE_TEST_SUITE_P (Phases, OscillatorSineAgainstLibrary,
                          ::testing::Values (SineRange {-kPi / 4.0, kPi / 4.0}, SineRange {-10.0, 10.0},
                                             SineRange {1000.0, 2000.0},
                                             // an oscillator's phase stays below 2 pi x 65536 plus one hop
                                             SineRange {-420000.0, 420000.0}, SineRange {0.9e6, kOscillatorSineLimit}));

TEST (OscillatorSine, HitsTheQuarterTurns)
{
    EXPECT_EQ (oscillatorSine (0.0), 0.0);
    EXPECT_NEAR (oscillatorSine (kPi / 2.0), 1.0, 1e-16);
    EXPECT_NEAR (oscillatorSine (kPi), 0.0, 1e-15);
    EXPECT_NEAR (oscillatorSine (-kPi / 2.0), -1.0, 1e-16);
    EXPECT_NEAR (oscillatorSine (3.0 * kPi / 2.0), -1.0, 1e-16);
}

TEST (OscillatorSine, HandsEverythingOutsideItsRangeToTheLibrary)
{
    for (const double x : {kOscillatorSineLimit, -kOscillatorSineLimit, 1.0e12, -3.7e20})
        EXPECT_EQ (oscillatorSine (x), std::sin (x)) << x;
    EXPECT_TRUE (std::isnan (oscillatorSine (std::numeric_limits<double>::infinity())));
    EXPECT_TRUE (std::isnan (oscillatorSine (std::numeric_limits<double>::quiet_NaN())));
}

TEST (OscillatorSine, LaneCosineHitsTheQuarterTurnsAndHandsLargePhasesToTheLibrary)
{
    const DoubleLanes turns = cosineLanes (DoubleLanes {0.0, kPi});
    EXPECT_EQ (turns[0], 1.0);
    EXPECT_NEAR (turns[1], -1.0, 1e-16);
    const DoubleLanes large = cosineLanes (DoubleLanes {1.0, 1.0e12});
    EXPECT_EQ (large[1], std::cos (1.0e12));
    EXPECT_NEAR (large[0], std::cos (1.0), 1.12e-16);
    EXPECT_TRUE (std::isnan (cosineLanes (DoubleLanes {std::numeric_limits<double>::quiet_NaN(), 0.0})[0]));
}

TEST (OscillatorSine, TwoLaneFormGivesEachLaneTheScalarValue)
{
    // Pairs in the same quadrant, in neighbouring quadrants (both polynomials), with
    // negative phases and with one lane outside the range.
    std::mt19937_64 random (11);
    std::uniform_real_distribution<double> phase (-420000.0, 420000.0);
    std::uniform_real_distribution<double> step (-2.0, 2.0);
    for (int i = 0; i < 100000; ++i)
    {
        const double a = phase (random);
        const double b = i % 97 == 0 ? 3.0e6 : a + step (random);
        const DoubleLanes lanes = oscillatorSine (DoubleLanes {a, b});
        ASSERT_EQ (lanes[0], oscillatorSine (a)) << a;
        ASSERT_EQ (lanes[1], oscillatorSine (b)) << b;
    }
}
