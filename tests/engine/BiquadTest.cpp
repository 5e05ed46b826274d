/*
 * Tests the low-pass design and the per-section processing. The tests cover the response at DC,
 * the corner and Nyquist over several rates, refusal of bad arguments with the coefficients left
 * untouched, a default section acting as identity, settling on DC and clearing on reset, and
 * buffer processing matching sample-by-sample processing when both start from fresh states.
 */
#include "Biquad.h"
#include "BiquadResponse.h"

#include "MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace
{
struct LowPassCase
{
    std::uint32_t sampleRate;
    double cornerHz;
    double q;
};

void PrintTo (const LowPassCase& c, std::ostream* os)
{
    *os << c.cornerHz << " Hz, Q " << c.q << " at " << c.sampleRate << " Hz";
}

class DesignLowPass : public ::testing::TestWithParam<LowPassCase>
{
};
} // namespace

TEST_P (DesignLowPass, UnityAtDcGainQAtCornerZeroAtNyquist)
{
    const auto p = GetParam();
    BiquadCoefficients c;
    // The refusal test shows a gain of 1 dB is rejected, so 0 is passed here.
    ASSERT_TRUE (designLowPass (c, p.sampleRate, p.cornerHz, p.q, 0.0));
    // The bilinear low-pass has exactly these values. Near DC numerator and denominator
    // are sums of order w^2 (w the corner in radians per sample), so rounding errors grow
    // by 1/w^2 there.
    const double ratio = p.sampleRate / p.cornerHz;
    // For example, 12 Hz at 48 kHz gives a ratio of 4000 and a tolerance of 1.6e-8, while 1000 Hz
    // gives a ratio of 48 and about 2.3e-12.
    const double tolerance = 1e-15 * ratio * ratio;
    EXPECT_NEAR (biquadMagnitudeAt (c, 0.0, p.sampleRate), 1.0, tolerance);
    // The corner tolerance is scaled by Q, which makes it relative to the expected magnitude.
    EXPECT_NEAR (biquadMagnitudeAt (c, p.cornerHz, p.sampleRate), p.q, tolerance * p.q);
    EXPECT_NEAR (biquadMagnitudeAt (c, 0.5 * p.sampleRate, p.sampleRate), 0.0, 1e-12);
    // Two octaves above the corner, the magnitude must already be below 0.1, that is -20 dB.
    EXPECT_LT (biquadMagnitudeAt (c, 4.0 * p.cornerHz, p.sampleRate), 0.1);
}

// The cases span 44.1 kHz to 384 kHz and low corners. 384000 / 300 gives a ratio of 1280, which
// makes the tolerance about 1.6e-9.
INSTANTIATE_TEST_SUITE_P (Corners, DesignLowPass,
                          ::testing::Values (LowPassCase {48000, 12.0, 0.7}, LowPassCase {44100, 10.0, 0.5},
                                             LowPassCase {44100, 90.0, 2.4}, LowPassCase {96000, 320.0, 2.4},
                                             LowPassCase {384000, 300.0, 2.0}, LowPassCase {48000, 1000.0, 0.8}));

TEST (DesignLowPassRefusal, RefusesBadArgumentsAndLeavesCoefficientsUntouched)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Bad
    {
        std::uint32_t rate;
        double q;
        double gainDb;
    };
    for (const auto& bad : {Bad {0, 0.7, 0.0}, Bad {48000, 0.0, 0.0}, Bad {48000, -1.0, 0.0}, Bad {48000, nan, 0.0},
                            Bad {48000, 0.7, 1.0}, Bad {48000, 0.7, nan}})
    {
        BiquadCoefficients c {1.0, 2.0, 3.0, 4.0, 5.0};
        // A rate of 0, a non-positive or NaN Q, and a gain other than 0, NaN included, must each
        // fail.
        EXPECT_FALSE (designLowPass (c, bad.rate, 100.0, bad.q, bad.gainDb)) << bad.rate << " " << bad.q;
        EXPECT_EQ (c.b0, 1.0);
        EXPECT_EQ (c.b1, 2.0);
        EXPECT_EQ (c.b2, 3.0);
        EXPECT_EQ (c.a1, 4.0);
        EXPECT_EQ (c.a2, 5.0);
    }
}

TEST (Biquad, DefaultSectionPassesInputUnchanged)
{
    BiquadCoefficients c;
    BiquadState s;
    std::vector<double> x {1.0, -0.5, 0.25, 3.0};
    const auto expected = x;
    processBiquad (c, s, x.data(), x.size());
    // The comparison is exact, so a default section must not change even one bit of the input.
    EXPECT_EQ (x, expected);
}

TEST (Biquad, SettlesToInputLevelOnDcAndResetClearsState)
{
    BiquadCoefficients c;
    ASSERT_TRUE (designLowPass (c, 48000, 100.0, 0.7, 0.0));
    BiquadState s;
    // One second of DC at 0.5. The unity DC gain lets the output settle to 0.5 within 1e-9.
    std::vector<double> x (48000, 0.5);
    processBiquad (c, s, x.data(), x.size());
    EXPECT_NEAR (x.back(), 0.5, 1e-9);
    s.reset();
    EXPECT_EQ (s.s1, 0.0);
    EXPECT_EQ (s.s2, 0.0);
    // With both state values cleared and a zero input, the output must be exactly zero.
    EXPECT_EQ (processBiquadSample (c, s, 0.0), 0.0);
}

TEST (Biquad, BufferAndSampleFormsAgree)
{
    BiquadCoefficients c;
    ASSERT_TRUE (designLowPass (c, 44100, 300.0, 2.0, 0.0));
    BiquadState bufferState;
    BiquadState sampleState;
    std::vector<double> x (64);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = std::sin (0.3 * static_cast<double> (i));
    auto y = x;
    processBiquad (c, bufferState, y.data(), y.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        EXPECT_EQ (y[i], processBiquadSample (c, sampleState, x[i])) << i;
}
