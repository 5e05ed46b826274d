/*
 * Checks the Peak and RMS meters of zr::audio::measure directly through one- and two-channel
 * DoubleBufferViews. The tests cover decibel readings for silence, constants, whole-period sines
 * and a loud sample left after the last whole group. They also check that empty views leave the
 * reading alone, that reset reads 0 with a floor of minus infinity, that RMS is pooled over
 * channels, and that the peak ignores NaN samples.
 */
#include "LevelMeter.h"

#include "MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

namespace
{
constexpr double kMinusInf = -std::numeric_limits<double>::infinity();

// The view borrows the vector's data, so the vector must outlive the view and must not be resized
// while the view is in use.
DoubleBufferView viewOf (std::vector<double>& samples)
{
    DoubleBufferView view;
    view.channels[0] = samples.data();
    view.numChannels = 1;
    view.numSamples = samples.size();
    return view;
}

// Takes the vector by value, so the caller's vector is left untouched.
std::vector<double> withLast (std::vector<double> samples, double last)
{
    samples.push_back (last);
    return samples;
}

// Starting at phase 0, a period of 64 or 128 puts a sample exactly on the quarter turn (i = 16 or
// 32). The peak is therefore the amplitude itself: 0 dB for 1.0, and 20 log10 0.25 = -12.0412 dB
// for 0.25.
std::vector<double> sine (double amplitude, std::size_t period, std::size_t periods)
{
    std::vector<double> x (period * periods);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = amplitude * std::sin (2.0 * kPi * static_cast<double> (i) / static_cast<double> (period));
    return x;
}
} // namespace

struct LevelMeterCase
{
    const char* name;
    std::vector<double> samples;
    double expectedPeakDb;
    double expectedRmsDb;
};

void PrintTo (const LevelMeterCase& c, std::ostream* os)
{
    *os << c.name;
}

class LevelMeterReadings : public ::testing::TestWithParam<LevelMeterCase>
{
};

TEST_P (LevelMeterReadings, ReadsPeakAndRmsInDb)
{
    auto samples = GetParam().samples;
    zr::audio::measure::Peak<double> peak;
    zr::audio::measure::RMS<double> rms;
    ASSERT_TRUE (peak.prepare (48000.0, 1));
    ASSERT_TRUE (rms.prepare (48000.0, 1));
    ASSERT_TRUE (peak.process (viewOf (samples)));
    ASSERT_TRUE (rms.process (viewOf (samples)));
    // A sampled sine over whole periods has an exact mean square of A^2 / 2; the expected
    // figures are rounded to 1e-4 dB.
    if (std::isinf (GetParam().expectedPeakDb))
    {
        EXPECT_EQ (peak.getValue(), kMinusInf);
        EXPECT_EQ (rms.getValue(), kMinusInf);
        return;
    }
    EXPECT_NEAR (peak.getValue(), GetParam().expectedPeakDb, 1e-3);
    EXPECT_NEAR (rms.getValue(), GetParam().expectedRmsDb, 1e-3);
}

INSTANTIATE_TEST_SUITE_P (
    Signals, LevelMeterReadings,
    ::testing::Values (LevelMeterCase {"silence", std::vector<double> (1024, 0.0), kMinusInf, kMinusInf},
                       LevelMeterCase {"constantHalf", std::vector<double> (1024, 0.5), -6.0206, -6.0206},
                       LevelMeterCase {"negativeHalf", std::vector<double> (1024, -0.5), -6.0206, -6.0206},
                       LevelMeterCase {"fullScaleSine", sine (1.0, 64, 16), 0.0, -3.0103},
                       LevelMeterCase {"quarterSine", sine (0.25, 128, 8), -12.0412, -15.0515},
                       // The loudest sample last, after the last whole group the meters take
                       // at a time: 1026 samples of 0.1 and one of -0.9.
                       LevelMeterCase {"peakInTheTail", withLast (std::vector<double> (1026, 0.1), -0.9), -0.9151,
                                       -19.6742}),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (LevelMeter, EmptyViewLeavesReadingUnchanged)
{
    std::vector<double> half (16, 0.5);
    zr::audio::measure::Peak<double> peak;
    zr::audio::measure::RMS<double> rms;
    // No prepare precedes process here; the meters still accept the view and read -6.02 dB for a
    // constant 0.5.
    ASSERT_TRUE (peak.process (viewOf (half)));
    ASSERT_TRUE (rms.process (viewOf (half)));
    DoubleBufferView noSamples = viewOf (half);
    noSamples.numSamples = 0;
    DoubleBufferView noChannels = viewOf (half);
    noChannels.numChannels = 0;
    // A view with no samples and a view with no channels must both succeed without touching the
    // -6.02 dB readings.
    for (const auto& empty : {noSamples, noChannels})
    {
        ASSERT_TRUE (peak.process (empty));
        ASSERT_TRUE (rms.process (empty));
        EXPECT_NEAR (peak.getValue(), -6.0206, 1e-3);
        EXPECT_NEAR (rms.getValue(), -6.0206, 1e-3);
    }
}

TEST (LevelMeter, ResetReadsZeroAndFloorIsMinusInfinity)
{
    // Goes through the Interface base pointer, so reset, getValue and getFloorValue are exercised
    // as the engine's holders would see them.
    std::unique_ptr<zr::audio::measure::Interface<double>> meter = std::make_unique<zr::audio::measure::RMS<double>>();
    std::vector<double> half (16, 0.5);
    ASSERT_TRUE (meter->process (viewOf (half)));
    meter->reset();
    EXPECT_EQ (meter->getValue(), 0.0);
    EXPECT_EQ (meter->getFloorValue(), kMinusInf);
}

TEST (LevelMeter, CoversEveryChannel)
{
    // The loud channel alone sets the peak at 0 dB. The RMS pools both channels' squares: mean
    // square (0.01 + 1) / 2 = 0.505 gives about -2.97 dB, not the average of the two channels'
    // decibel readings.
    std::vector<double> quiet (8, 0.1), loud (8, 1.0);
    DoubleBufferView view;
    view.channels[0] = quiet.data();
    view.channels[1] = loud.data();
    view.numChannels = 2;
    view.numSamples = 8;
    zr::audio::measure::Peak<double> peak;
    zr::audio::measure::RMS<double> rms;
    ASSERT_TRUE (peak.process (view));
    ASSERT_TRUE (rms.process (view));
    EXPECT_NEAR (peak.getValue(), 0.0, 1e-12);
    EXPECT_NEAR (rms.getValue(), 20.0 * std::log10 (std::sqrt ((0.01 + 1.0) / 2.0)), 1e-12);
}

TEST (LevelMeter, PeakSkipsANotANumberInAnyPosition)
{
    // NaN samples in a whole group and in the tail: the peak is that of the others.
    std::vector<double> samples (1029, 0.25);
    // The expected reading is that of this 0.5 sample, so a NaN must neither win the maximum nor
    // wipe out the values seen before it.
    samples[100] = 0.5;
    for (const std::size_t at : {std::size_t {3}, std::size_t {15}, std::size_t {1028}})
        samples[at] = std::numeric_limits<double>::quiet_NaN();
    zr::audio::measure::Peak<double> peak;
    ASSERT_TRUE (peak.process (viewOf (samples)));
    EXPECT_NEAR (peak.getValue(), -6.0206, 1e-3);
}
