/*
 * Tests a saturator that bends each sample through a blend of a/(|a|+1) and tanh(a), with separate
 * blends for each sign. It also has a colour setting, which shifts the input by colour times a
 * low-passed level, and input and make-up gains in dB that move over one hop when changed. Each
 * test prepares a Saturator for a fixed rate, channel count and hop length, may call update with
 * new settings, and then calls process in place on contiguous hop-long views. Outputs are checked
 * against curve() below, against refusals that must leave data and state alone, and between the
 * AVX2 and portable kernels bit for bit.
 */
#include "Saturator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

namespace
{
// Every Hop below holds exactly kHop samples per channel, so its views match the hop length given
// to prepare; a view of any other length is refused.
constexpr std::uint32_t kRate = 48000;
constexpr std::uint32_t kHop = 1024;

/** The bits of x: equal for equal NaNs, different for 0 and -0. */
std::uint64_t bitsOf (double x)
{
    // Copying the bytes avoids an aliasing cast, and comparing the integers makes identical NaNs
    // equal while 0 and -0 differ, unlike == on doubles.
    std::uint64_t bits = 0;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}

/** The values the engine passes on every update. */
Saturator::Settings engineSettings (double color = 0.0)
{
    // Gains are left at their defaults; the tests treat these as 0 dB, e.g.
    // LargeInputTendsToPlusOrMinusOne expects exactly ±1 in the limit.
    Saturator::Settings s;
    s.envelopeHz = 80.0;
    s.envelopeQ = 0.7;
    s.color = color;
    s.positiveBlend = 0.2;
    s.negativeBlend = 0.1;
    return s;
}

/** The curve for the engine's blends, written out from its definition. */
double curve (double a)
{
    // The blend is chosen by the sign of a (0 takes the positive one, where both terms are 0
    // anyway). With b in 0..1 and both terms below 1 in size, the result stays inside ±1. Worked:
    // curve(0.5) = 0.2 x 0.5 / 1.5 + 0.8 x 0.4621 = 0.0667 + 0.3697 = 0.4364.
    const double b = a >= 0.0 ? 0.2 : 0.1;
    return b * a / (std::abs (a) + 1.0) + (1.0 - b) * std::tanh (a);
}

struct Hop
{
    // Tests address channel c's sample j as data[c * kHop + j], so channel 1 starts at data[kHop].
    explicit Hop (std::uint32_t channels, double value = 0.0)
    {
        view = makeContiguousView (data, channels, kHop);
        std::fill (data.begin(), data.end(), value);
    }

    std::vector<double> data;
    DoubleBufferView view;
};

// A failed prepare only records a test failure; the returned saturator is then unusable, and later
// expectations fail too.
Saturator preparedSaturator (const Saturator::Settings& settings, std::uint32_t channels = 1)
{
    Saturator saturator;
    EXPECT_TRUE (saturator.prepare (kRate, channels, kHop, settings));
    return saturator;
}

/** Processes `hops` hops of a constant input and returns the last one. */
std::vector<double> steadyOutput (Saturator& saturator, double value, int hops)
{
    // The one buffer is refilled before every hop because process overwrites it in place. Only the
    // last hop is returned, so the earlier ones let envelope and gain ramps settle.
    Hop hop (1);
    for (int h = 0; h < hops; ++h)
    {
        std::fill (hop.data.begin(), hop.data.end(), value);
        EXPECT_TRUE (saturator.process (hop.view));
    }
    return hop.data;
}
} // namespace

TEST (Saturator, CurveGivesTheWorkedValuesAtPlusAndMinusHalf)
{
    // One stereo hop with +0.5 on channel 0 and -0.5 on channel 1 checks both sign blends at once.
    auto saturator = preparedSaturator (engineSettings(), 2);
    Hop hop (2);
    std::fill (hop.data.begin(), hop.data.begin() + kHop, 0.5);
    std::fill (hop.data.begin() + kHop, hop.data.end(), -0.5);
    ASSERT_TRUE (saturator.process (hop.view));
    // 0.2 x 0.5 / 1.5 + 0.8 tanh 0.5 and -(0.1 x 0.5 / 1.5 + 0.9 tanh 0.5)
    EXPECT_NEAR (hop.data[0], 0.4364, 5e-5);
    // -(0.1 x 0.5 / 1.5 + 0.9 x 0.4621) = -(0.0333 + 0.4159) = -0.4492.
    EXPECT_NEAR (hop.data[kHop], -0.4492, 5e-5);
    EXPECT_DOUBLE_EQ (hop.data[0], 0.2 * 0.5 / 1.5 + 0.8 * std::tanh (0.5));
    EXPECT_DOUBLE_EQ (hop.data[kHop], -(0.1 * 0.5 / 1.5 + 0.9 * std::tanh (0.5)));
}

TEST (Saturator, LargeInputTendsToPlusOrMinusOne)
{
    auto saturator = preparedSaturator (engineSettings());
    // Worked: 0.2 x 1e6 / (1e6 + 1) + 0.8 x tanh(1e6) = 0.9999998, within 1e-6 of 1. The negative
    // side gives -(1 - 1e-7) with the 0.1 blend.
    EXPECT_NEAR (steadyOutput (saturator, 1e6, 1)[0], 1.0, 1e-6);
    // Starts the negative run from cleared state, so nothing from the positive hop carries over.
    saturator.reset();
    EXPECT_NEAR (steadyOutput (saturator, -1e6, 1)[0], -1.0, 1e-6);
}

struct ColorCase
{
    double color;
    double input;
};

std::ostream& operator<< (std::ostream& os, const ColorCase& c)
{
    return os << "color" << c.color << "_input" << c.input;
}

class SaturatorColor : public ::testing::TestWithParam<ColorCase>
{
};

TEST_P (SaturatorColor, SteadyInputShiftsTheOperatingPointByColorTimesItsLevel)
{
    // The shifted input is a - colour x |a|, so a positive colour always pushes toward negative
    // values.
    const auto p = GetParam();
    auto saturator = preparedSaturator (engineSettings (p.color));
    // The envelope low-pass has unit DC gain; half a second lets it settle.
    const auto out = steadyOutput (saturator, p.input, 24);
    // Worked: colour 0.5, input 0.5 gives curve(0.25); colour 1, input 0.5 gives curve(0) = 0;
    // colour 1, input -2 gives curve(-4); colour 0.3, input 3 gives curve(2.1).
    const double expected = curve (p.input - p.color * std::abs (p.input));
    // Steady state: a constant output is free of harmonics.
    for (double y : out)
        ASSERT_NEAR (y, expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P (Steady, SaturatorColor,
                          ::testing::Values (ColorCase {0.0, 0.5}, ColorCase {0.5, 0.5}, ColorCase {1.0, 0.5},
                                             ColorCase {0.5, -0.5}, ColorCase {1.0, -2.0}, ColorCase {0.3, 3.0}));

TEST (Saturator, MakeUpGainChangeRampsLinearlyOverOneHop)
{
    auto saturator = preparedSaturator (engineSettings());
    auto settings = engineSettings();
    settings.makeUpGainDb = -6.0;
    ASSERT_TRUE (saturator.update (settings));
    // The target is formed in float arithmetic and then widened, so the 1e-12 checks below compare
    // against that float-rounded value (about 0.501187 for -6 dB).
    const double target = static_cast<double> (std::pow (10.0f, -6.0f * 0.05f));

    const double v = curve (0.5);
    const auto ramp = steadyOutput (saturator, 0.5, 1);
    for (std::uint32_t j = 0; j < kHop; ++j)
        ASSERT_NEAR (ramp[j], v * (1.0 + j * (target - 1.0) / kHop), 1e-12) << "sample " << j;
    for (double y : steadyOutput (saturator, 0.5, 1))
        ASSERT_NEAR (y, v * target, 1e-12);
}

TEST (Saturator, InputGainChangeRampsInFrontOfTheCurve)
{
    auto saturator = preparedSaturator (engineSettings());
    auto settings = engineSettings();
    settings.inputGainDb = 6.0;
    ASSERT_TRUE (saturator.update (settings));
    // 10^0.3 in float, about 1.99526.
    const double target = static_cast<double> (std::pow (10.0f, 6.0f * 0.05f));

    const auto ramp = steadyOutput (saturator, 0.5, 1);
    // The input gain acts before the curve, so the ramp is seen through tanh and is not linear at
    // the output. Sample 0 still has unity gain.
    EXPECT_DOUBLE_EQ (ramp[0], curve (0.5));
    // Halfway through, the input is 0.5 x (1 + 0.5 x 0.99526), about 0.7488, before the curve.
    EXPECT_NEAR (ramp[kHop / 2], curve (0.5 * (1.0 + 0.5 * (target - 1.0))), 1e-12);
    for (double y : steadyOutput (saturator, 0.5, 1))
        ASSERT_NEAR (y, curve (0.5 * target), 1e-12);
}

TEST (Saturator, MinusInfinityMakeUpGainSilencesAfterTheRamp)
{
    auto settings = engineSettings();
    settings.makeUpGainDb = -std::numeric_limits<double>::infinity();
    // The -inf gain is given to prepare rather than update, so the very first hop is already
    // expected to be exactly zero, with no ramp from 0 dB.
    auto saturator = preparedSaturator (settings);
    for (double y : steadyOutput (saturator, 0.5, 1))
        ASSERT_EQ (y, 0.0);
}

TEST (Saturator, SilenceStaysSilent)
{
    // Colour 1 on two channels: zero in must give exactly zero out on every hop, with no offset
    // from the colour term.
    auto saturator = preparedSaturator (engineSettings (1.0), 2);
    Hop hop (2);
    for (int h = 0; h < 4; ++h)
    {
        ASSERT_TRUE (saturator.process (hop.view));
        for (double y : hop.data)
            ASSERT_EQ (y, 0.0);
    }
}

TEST (Saturator, NoFiniteInputMakesTheOutputNonFinite)
{
    auto saturator = preparedSaturator (engineSettings (1.0), 2);
    std::mt19937 random (99);
    std::uniform_real_distribution<double> sample (-18.0, 18.0);
    Hop hop (2);
    for (int h = 0; h < 16; ++h)
    {
        for (std::uint32_t j = 0; j < kHop; ++j)
        {
            // Channel 0 switches sign every 24 samples, a 1 kHz square at 48 kHz; channel 1 is
            // uniform noise in ±18. Both must stay finite and within ±1 at full colour.
            hop.data[j] = (j / 24) % 2 == 0 ? 18.0 : -18.0; // full-scale square after the maximum drive
            hop.data[kHop + j] = sample (random);
        }
        ASSERT_TRUE (saturator.process (hop.view));
        for (double y : hop.data)
            ASSERT_TRUE (std::isfinite (y) && std::abs (y) <= 1.0) << y;
    }
}

TEST (Saturator, RecoversFromANonFiniteHop)
{
    auto saturator = preparedSaturator (engineSettings (0.5));
    Hop hop (1, 0.5);
    // The NaN and infinity are two samples inside an otherwise steady hop. The output of this hop
    // is not checked, only that the next hop is finite again.
    hop.data[3] = std::numeric_limits<double>::quiet_NaN();
    hop.data[4] = std::numeric_limits<double>::infinity();
    ASSERT_TRUE (saturator.process (hop.view));
    for (double y : steadyOutput (saturator, 0.5, 1))
        ASSERT_TRUE (std::isfinite (y));
}

TEST (Saturator, RefusedUpdateChangesNothing)
{
    auto saturator = preparedSaturator (engineSettings());
    // The unary + turns each captureless lambda into a plain function pointer, so the braced list
    // has one element type.
    for (auto change : {+[] (Saturator::Settings& s) { s.envelopeQ = 0.0; },
                        +[] (Saturator::Settings& s) { s.envelopeHz = std::nan (""); },
                        +[] (Saturator::Settings& s) { s.makeUpGainDb = std::numeric_limits<double>::infinity(); },
                        +[] (Saturator::Settings& s) { s.color = std::nan (""); },
                        // Past 0..1 the curve is no longer bounded by 1.
                        +[] (Saturator::Settings& s) { s.positiveBlend = 1.5; },
                        +[] (Saturator::Settings& s) { s.negativeBlend = -0.5; }})
    {
        // Each refused request also carries colour 1 and -12 dB. If any part of it were taken, the
        // final value at 0.5 would differ from curve(0.5).
        auto refused = engineSettings (1.0);
        refused.makeUpGainDb = -12.0;
        change (refused);
        EXPECT_FALSE (saturator.update (refused));
    }
    // Still colour 0 and 0 dB: the worked value is unchanged.
    EXPECT_DOUBLE_EQ (steadyOutput (saturator, 0.5, 1)[0], curve (0.5));
}

TEST (Saturator, RefusesMismatchedViewsAndUnusableSetUps)
{
    Saturator saturator;
    Hop mono (1, 0.25);
    // Every refused call here must leave the 0.25 data unwritten, which the final loop checks.
    EXPECT_FALSE (saturator.process (mono.view)); // unprepared
    EXPECT_FALSE (saturator.update (engineSettings()));
    EXPECT_FALSE (saturator.prepare (0, 1, kHop, engineSettings()));
    EXPECT_FALSE (saturator.prepare (kRate, 0, kHop, engineSettings()));
    // A hop length of 0 is refused like a rate or channel count of 0.
    EXPECT_FALSE (saturator.prepare (kRate, 1, 0, engineSettings()));
    auto refused = engineSettings();
    refused.envelopeQ = -1.0;
    EXPECT_FALSE (saturator.prepare (kRate, 1, kHop, refused));

    ASSERT_TRUE (saturator.prepare (kRate, 2, kHop, engineSettings()));
    // A one-channel view is refused by a saturator prepared for two channels.
    EXPECT_FALSE (saturator.process (mono.view));
    // Two channels that both point at the mono data, one sample short of the prepared hop, so only
    // the length is wrong.
    auto shortView = mono.view;
    shortView.numChannels = 2;
    shortView.channels[1] = mono.data.data();
    shortView.numSamples = kHop - 1;
    EXPECT_FALSE (saturator.process (shortView));
    for (double x : mono.data)
        ASSERT_EQ (x, 0.25);
}

// --- The wide kernel against the portable one ------------------------------------------

class SaturatorKernels : public testing::TestWithParam<std::uint32_t>
{
};

TEST_P (SaturatorKernels, WideKernelMatchesThePortableOneBitForBit)
{
    if (! isAvailable (InstructionSet::avx2))
        GTEST_SKIP() << "this processor has no AVX2";
    // Three channels (a pair and a single one), hops of every parity (the pair's last
    // sample of an odd hop runs alone), gains ramping between hops, and inputs from silence
    // to far beyond the curve's knee, where the exponential leaves its inline range, plus
    // NaN and infinity.
    constexpr std::uint32_t channels = 3;
    // Hops of 1 to 3 samples and 1023/1024 cover the odd tail that the wide kernel runs alone.
    const std::uint32_t hop = GetParam();
    Saturator portable;
    Saturator wide;
    ASSERT_TRUE (portable.prepare (kRate, channels, hop, engineSettings (0.7), InstructionSet::portable));
    ASSERT_TRUE (wide.prepare (kRate, channels, hop, engineSettings (0.7), InstructionSet::avx2));
    std::mt19937 random (5);
    std::uniform_real_distribution<double> level (-4.0, 4.0);
    std::vector<double> a;
    std::vector<double> b;
    // The views are made once; only the contents of a and b are rewritten each hop, so both
    // saturators always see the same pointers and layout.
    const DoubleBufferView viewA = makeContiguousView (a, channels, hop);
    const DoubleBufferView viewB = makeContiguousView (b, channels, hop);
    for (int h = 0; h < 6; ++h)
    {
        auto settings = engineSettings (0.7);
        // Input gain steps from -12 to +18 dB across the six hops. Make-up goes 0, -3, -6, -9,
        // then -inf at h = 4, then -15, so every update starts a new ramp in both kernels.
        settings.inputGainDb = 6.0 * h - 12.0;
        settings.makeUpGainDb = h == 4 ? -std::numeric_limits<double>::infinity() : -3.0 * h;
        ASSERT_TRUE (portable.update (settings));
        ASSERT_TRUE (wide.update (settings));
        for (std::size_t i = 0; i < a.size(); ++i)
            a[i] = std::ldexp (level (random), static_cast<int> (i % 400) - 200);
        a[a.size() / 2] = 700.0;
        a.back() = -1.0e6;
        if (h == 2)
        {
            a.front() = std::numeric_limits<double>::quiet_NaN();
            // a.size() - hop is the first sample of the last channel, so the non-finite values
            // reach both the pair and the single channel.
            a[a.size() - hop] = std::numeric_limits<double>::infinity();
        }
        std::copy (a.begin(), a.end(), b.begin());
        ASSERT_TRUE (portable.process (viewA));
        ASSERT_TRUE (wide.process (viewB));
        // Compared through bitsOf so that NaN outputs must match bit for bit.
        for (std::size_t i = 0; i < a.size(); ++i)
            ASSERT_EQ (bitsOf (a[i]), bitsOf (b[i]))
                << "hop " << h << ", channel " << i / hop << ", sample " << i % hop << ": " << a[i] << " vs " << b[i];
    }
}

INSTANTIATE_TEST_SUITE_P (HopSizes, SaturatorKernels, testing::Values (1u, 2u, 3u, 1023u, 1024u));
