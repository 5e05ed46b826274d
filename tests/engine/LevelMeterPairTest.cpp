/*
 * Exercises LevelMeterPair, which feeds hops of samples to an RMS reading and a peak reading held
 * in decibels, and LevelMeterHolder, which owns one meter behind a unique_ptr. Both must be
 * prepared with a sample rate before process succeeds. Readings start, and return after reset, at
 * minus infinity. The peak holds for about four seconds of hops unless a higher peak arrives,
 * while the RMS follows each hop. A moved-to holder keeps the meter.
 */
#include "LevelMeterPair.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr double kMinusInf = -std::numeric_limits<double>::infinity();

// Converts a linear level to decibels: db (0.5) is about -6.0206, and db (0) is minus infinity.
double db (double linear)
{
    return 20.0 * std::log10 (linear);
}
} // namespace

TEST (LevelMeterPair, ReadsMinusInfinityAfterPrepareAndReset)
{
    LevelMeterPair pair;
    ASSERT_TRUE (pair.prepare (44100.0));
    EXPECT_EQ (pair.rms.getHeld(), kMinusInf);
    EXPECT_EQ (pair.peak.getHeld(), kMinusInf);
    std::vector<double> hop (1024, 0.5);
    ASSERT_TRUE (pair.process (hop.data(), hop.size()));
    EXPECT_NEAR (pair.peak.getHeld(), db (0.5), 1e-12);
    pair.reset();
    EXPECT_EQ (pair.rms.getHeld(), kMinusInf);
    EXPECT_EQ (pair.peak.getHeld(), kMinusInf);
}

TEST (LevelMeterPair, PeakHoldsFourSecondsThenFollowsLowerLevel)
{
    const double rate = 44100.0;
    const std::size_t n = 1024;
    LevelMeterPair pair;
    ASSERT_TRUE (pair.prepare (rate));
    std::vector<double> loud (n, 0.5), quiet (n, 0.1);
    ASSERT_TRUE (pair.process (loud.data(), n));

    // One hop is n / rate seconds; the peak stays while its own hop and the following
    // ones span less than 4 s: 172 hops in all at 1024 samples and 44.1 kHz.
    const auto hopsHeld = static_cast<std::size_t> (std::floor (4.0 * rate / static_cast<double> (n)));
    // Pins the count: 4 x 44100 / 1024 = 172.27, floored to 172.
    ASSERT_EQ (hopsHeld, 172u);
    // Together with the loud hop these make 172 hops, spanning 172 x 1024 / 44100 = 3.994 s, so
    // the 0.5 peak must still be held.
    for (std::size_t hop = 1; hop < hopsHeld; ++hop)
    {
        ASSERT_TRUE (pair.process (quiet.data(), n));
        ASSERT_NEAR (pair.peak.getHeld(), db (0.5), 1e-12) << "hop " << hop;
        ASSERT_NEAR (pair.rms.getHeld(), db (0.1), 1e-12) << "the RMS reading never holds";
    }
    // The 173rd hop takes the span to 4.017 s, so the hold lapses and the peak falls to the quiet
    // hop's level.
    ASSERT_TRUE (pair.process (quiet.data(), n));
    EXPECT_NEAR (pair.peak.getHeld(), db (0.1), 1e-12);
}

TEST (LevelMeterPair, HigherPeakReplacesHeldOneAtOnce)
{
    LevelMeterPair pair;
    ASSERT_TRUE (pair.prepare (48000.0));
    std::vector<double> quiet (512, 0.1), loud (512, 0.9);
    ASSERT_TRUE (pair.process (quiet.data(), 512));
    ASSERT_TRUE (pair.process (loud.data(), 512));
    EXPECT_NEAR (pair.peak.getHeld(), db (0.9), 1e-12);
}

TEST (LevelMeterPair, SilentHopAfterSignalReadsMinusInfinityRms)
{
    LevelMeterPair pair;
    ASSERT_TRUE (pair.prepare (48000.0));
    std::vector<double> loud (512, 0.9), silent (512, 0.0);
    ASSERT_TRUE (pair.process (loud.data(), 512));
    ASSERT_TRUE (pair.process (silent.data(), 512));
    // An all-zero hop drops the RMS straight to minus infinity, while the earlier 0.9 peak stays
    // held.
    EXPECT_EQ (pair.rms.getHeld(), kMinusInf);
    EXPECT_NEAR (pair.peak.getHeld(), db (0.9), 1e-12);
}

TEST (LevelMeterHolder, RefusesWithoutMeterOrRate)
{
    LevelMeterHolder holder;
    std::vector<double> x (4, 0.5);
    DoubleBufferView view;
    view.channels[0] = x.data();
    view.numChannels = 1;
    view.numSamples = 4;
    // Process fails before any prepare, and prepare fails for a null meter or a zero sample rate.
    EXPECT_FALSE (holder.process (view));
    EXPECT_FALSE (holder.prepare (nullptr, 4.0, 48000.0));
    EXPECT_FALSE (holder.prepare (std::make_unique<zr::audio::measure::Peak<double>>(), 4.0, 0.0));
}

TEST (LevelMeterHolder, MoveTakesOverTheMeter)
{
    LevelMeterHolder source;
    ASSERT_TRUE (source.prepare (std::make_unique<zr::audio::measure::Peak<double>>(), 4.0, 48000.0));
    LevelMeterHolder moved = std::move (source);
    std::vector<double> x (4, 0.5);
    DoubleBufferView view;
    view.channels[0] = x.data();
    view.numChannels = 1;
    view.numSamples = 4;
    // The moved-to holder works without a second prepare, so the meter and its rate travel with
    // the move.
    EXPECT_TRUE (moved.process (view));
    EXPECT_NEAR (moved.getHeld(), db (0.5), 1e-12);
}
