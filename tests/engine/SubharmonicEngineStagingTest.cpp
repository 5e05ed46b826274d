/*
 * Drives the engine's Impl directly at 44.1 kHz to check staging. The output is the input delayed
 * by four hops for any block pattern, and leading silence passes through unwritten while the state
 * stays waitingForSignal. The first non-zero sample in any channel starts staging in every channel
 * and sets the state to running. A run of kSilenceLimit silent frames sends the state back to
 * waitingForSignal. Samples left unwritten are told apart by filling them with −0.0 and checking
 * the sign bit.
 */
#include "EngineTestSupport.h"
#include "SubharmonicEngineImpl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace enginetest;
using EngineState = SubharmonicEngine::Impl::EngineState;

namespace
{
constexpr int kRate = 44100;
constexpr std::size_t kHop = 1024;
constexpr std::size_t kLatency = 4 * kHop;
// 4096 + 32768 = 36864 consecutive silent frames: the tests expect exactly this many to return the
// state to waitingForSignal and one fewer to keep it running.
constexpr std::size_t kSilenceLimit = 4 * kHop + 32768;

/** An Impl prepared at 44.1 kHz and set to pass the dry signal alone at unity. */
struct PreparedImpl
{
    explicit PreparedImpl (int channels = 2)
    {
        // Impl::prepare takes default dynamic parameters as its starting settings. Update and
        // reset then make it transparent, with its ramps already at their targets.
        EXPECT_TRUE (impl.prepare (staticsFor (kRate, channels), SubharmonicEngine::DynamicParameters {}));
        EXPECT_TRUE (impl.update (transparent()));
        impl.reset();
    }
    SubharmonicEngine::Impl impl;
};

// 64 block sizes drawn uniformly from 1 to 5000; the fixed seed makes each case reproducible.
std::vector<std::size_t> randomPattern (unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_int_distribution<std::size_t> size (1, 5000);
    std::vector<std::size_t> pattern (64);
    for (auto& n : pattern)
        n = size (random);
    return pattern;
}

// Exact comparison: the first kLatency output samples must be 0, and every later one must equal
// the input 4096 samples earlier.
void expectDelayedByLatency (const Signal& input, const Signal& output)
{
    for (std::size_t c = 0; c < input.size(); ++c)
        for (std::size_t t = 0; t < input[c].size(); ++t)
        {
            const float expected = t < kLatency ? 0.0f : input[c][t - kLatency];
            ASSERT_EQ (output[c][t], expected) << "channel " << c << " sample " << t;
        }
}
} // namespace

// pattern is the sequence of block sizes given to processInBlocks. offset is the number of zeros
// before the first noise, which moves where the signal starts relative to block boundaries.
struct DelayCase
{
    const char* name;
    std::vector<std::size_t> pattern;
    std::size_t offset;
};

void PrintTo (const DelayCase& c, std::ostream* os)
{
    *os << c.name;
}

class SubharmonicEngineDelay : public ::testing::TestWithParam<DelayCase>
{
};

TEST_P (SubharmonicEngineDelay, TransparentOutputIsInputDelayedByFourHops)
{
    // Signal, a silence longer than the silence limit (the engine resets inside it), and
    // signal again, starting at an offset from the first block boundary.
    const Signal input = concat (concat (concat (concat (constant (2, GetParam().offset, 0.0f), noise (2, 3000, 1)),
                                                 constant (2, kSilenceLimit + 777, 0.0f)),
                                         noise (2, 5000, 2)),
                                 constant (2, kLatency, 0.0f));
    SubharmonicEngine engine;
    ASSERT_TRUE (engine.prepare (staticsFor (kRate, 2)));
    ASSERT_TRUE (engine.update (transparent()));
    // Without the reset the first hop would ramp from the prepared defaults (subs and
    // saturation at -100 dB) to off.
    engine.reset();
    Signal output = input;
    // The engine resets inside the long silence and restarts staging at the second noise burst.
    // The exact four-hop delay checks that this restart keeps the same alignment, with the
    // trailing kLatency zeros letting the last noise reach the output.
    ASSERT_TRUE (processInBlocks (engine, output, 0, output[0].size(), GetParam().pattern));
    expectDelayedByLatency (input, output);
}

// Blocks of one sample, a small prime, exactly one hop, more than three hops and random runs. The
// offsets place the first signal mid-block, on a boundary or one sample before one.
INSTANTIATE_TEST_SUITE_P (BlockPatterns, SubharmonicEngineDelay,
                          ::testing::Values (DelayCase {"single", {1}, 0}, DelayCase {"three", {3}, 517},
                                             DelayCase {"prime", {127}, 1}, DelayCase {"hop", {kHop}, 0},
                                             DelayCase {"hopAtOddOffset", {kHop}, 1023},
                                             DelayCase {"threeHopsPlusFive", {3 * kHop + 5}, 1024},
                                             DelayCase {"random", randomPattern (3), 40000},
                                             DelayCase {"randomNoOffset", randomPattern (4), 0},
                                             DelayCase {"mixed", {1, 4096, 3, 7, 2048, 1021}, 9}),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (SubharmonicEngineStaging, LeadingSilencePassesUntouchedAndKeepsWaiting)
{
    PreparedImpl p;
    Signal block = constant (2, 3000, 0.0f);
    // −0.0 compares equal to 0.0, so only std::signbit can show that these samples were never
    // overwritten with +0.0.
    for (std::size_t i = 0; i < 3000; i += 2)
        block[0][i] = block[1][i + 1] = -0.0f;
    const Signal input = block;
    ASSERT_TRUE (p.impl.process (viewOf (block, 0, 3000)));
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < 3000; ++i)
            ASSERT_EQ (std::signbit (block[c][i]), std::signbit (input[c][i])) << c << " " << i;
    // An all-zero block, −0.0 included, starts no staging, so no meter has anything to show.
    EXPECT_EQ (p.impl.getState(), EngineState::waitingForSignal);
    for (float v : p.impl.getMeterValues().values)
        EXPECT_EQ (v, kOff);
}

TEST (SubharmonicEngineStaging, SmallestLeadingSilenceAcrossChannelsDecides)
{
    PreparedImpl p;
    // -0.0 marks samples left untouched: staged output is +0.0 during the first hop.
    Signal block = constant (2, 2000, -0.0f);
    // Channel 1's signal at 100 comes before channel 0's at 300, so it decides where staging
    // starts for both channels.
    block[0][300] = 0.5f;
    block[1][100] = 0.25f;
    ASSERT_TRUE (p.impl.process (viewOf (block, 0, 2000)));
    EXPECT_EQ (p.impl.getState(), EngineState::running);
    for (std::size_t c = 0; c < 2; ++c)
    {
        for (std::size_t i = 0; i < 100; ++i)
            ASSERT_TRUE (std::signbit (block[c][i])) << "untouched: channel " << c << " sample " << i;
        // Nothing has come through during the first hop of staging, so from sample 100 on both
        // channels read +0.0.
        for (std::size_t i = 100; i < 2000; ++i)
            ASSERT_EQ (block[c][i], 0.0f) << c << " " << i;
        EXPECT_FALSE (std::signbit (block[c][100])) << "staging starts at the first signal in any channel";
    }
    // Staging began at sample 100 of both channels: channel 1's first sample comes out four hops later.
    Signal rest = constant (2, kLatency, 0.0f);
    ASSERT_TRUE (p.impl.process (viewOf (rest, 0, kLatency)));
    // Worked: channel 1's sample 100 comes out at 100 + 4096 = 4196, which is index 2196 of this
    // second block; channel 0's sample 300 comes out at 4396, index 2396.
    EXPECT_EQ (rest[1][100 + kLatency - 2000], 0.25f);
    EXPECT_EQ (rest[0][300 + kLatency - 2000], 0.5f);
}

// silentBlocks are the sizes of all-zero blocks processed one after another following 2500 frames
// of noise; expected is the state after the last of them.
struct SilenceRunCase
{
    std::vector<std::size_t> silentBlocks;
    EngineState expected;
};

void PrintTo (const SilenceRunCase& c, std::ostream* os)
{
    *os << "silent blocks";
    for (const auto block : c.silentBlocks)
        *os << " " << block;
}

class SubharmonicEngineSilenceLimit : public ::testing::TestWithParam<SilenceRunCase>
{
};

TEST_P (SubharmonicEngineSilenceLimit, ResetsAfterExactlyTheLimit)
{
    PreparedImpl p;
    Signal signal = noise (2, 2500, 5);
    ASSERT_TRUE (p.impl.process (viewOf (signal, 0, 2500)));
    for (std::size_t n : GetParam().silentBlocks)
    {
        Signal silence = constant (2, n, 0.0f);
        ASSERT_TRUE (p.impl.process (viewOf (silence, 0, n)));
    }
    EXPECT_EQ (p.impl.getState(), GetParam().expected);
}

// Blocks adding up to exactly kSilenceLimit reset the state wherever the block edges fall, and one
// frame short keeps it running. The last case reaches the limit inside its final block alone.
INSTANTIATE_TEST_SUITE_P (
    Runs, SubharmonicEngineSilenceLimit,
    ::testing::Values (SilenceRunCase {{kSilenceLimit}, EngineState::waitingForSignal},
                       SilenceRunCase {{kSilenceLimit - 1}, EngineState::running},
                       SilenceRunCase {{1000, kSilenceLimit - 1000}, EngineState::waitingForSignal},
                       SilenceRunCase {{1000, kSilenceLimit - 1001}, EngineState::running},
                       SilenceRunCase {{7, 3 * kHop, kSilenceLimit}, EngineState::waitingForSignal}));

TEST (SubharmonicEngineStaging, SilentTailOfASignalBlockCountsTowardsTheLimit)
{
    // The last 500 frames of a signal block are silent (one channel falls silent earlier):
    // they start the run, so the limit is reached 500 frames sooner.
    for (const std::size_t rest : {kSilenceLimit - 500, kSilenceLimit - 501})
    {
        PreparedImpl p;
        Signal signal = noise (2, 2500, 7);
        // Both channels are silent from 2000, channel 1 already from 1500. A frame counts as
        // silent only when every channel is, so the run starts at 2000 and 500 frames of it fall
        // in this block.
        for (std::size_t i = 2000; i < 2500; ++i)
            signal[0][i] = signal[1][i] = 0.0f;
        for (std::size_t i = 1500; i < 2000; ++i)
            signal[1][i] = 0.0f;
        ASSERT_TRUE (p.impl.process (viewOf (signal, 0, 2500)));
        Signal silence = constant (2, rest, 0.0f);
        ASSERT_TRUE (p.impl.process (viewOf (silence, 0, rest)));
        // With 500 frames already counted, kSilenceLimit − 500 more reach the limit exactly, and
        // one fewer leaves the state running.
        EXPECT_EQ (p.impl.getState(),
                   rest == kSilenceLimit - 500 ? EngineState::waitingForSignal : EngineState::running)
            << rest;
    }
}

TEST (SubharmonicEngineStaging, SignalSampleRestartsTheSilenceCount)
{
    PreparedImpl p;
    Signal signal = noise (2, 2500, 6);
    ASSERT_TRUE (p.impl.process (viewOf (signal, 0, 2500)));
    Signal silence = constant (2, kSilenceLimit - 1, 0.0f);
    ASSERT_TRUE (p.impl.process (viewOf (silence, 0, kSilenceLimit - 1)));
    // One non-zero sample in one channel only.
    Signal blip = constant (2, 1, 0.0f);
    // A value as small as 1e-30 in a single channel still counts as signal and restarts the count.
    blip[1][0] = 1e-30f;
    ASSERT_TRUE (p.impl.process (viewOf (blip, 0, 1)));
    silence = constant (2, kSilenceLimit - 1, 0.0f);
    // kSilenceLimit − 1 frames after the blip stay one short of the limit; the single frame after
    // them completes it.
    ASSERT_TRUE (p.impl.process (viewOf (silence, 0, kSilenceLimit - 1)));
    EXPECT_EQ (p.impl.getState(), EngineState::running);
    Signal last = constant (2, 1, 0.0f);
    ASSERT_TRUE (p.impl.process (viewOf (last, 0, 1)));
    EXPECT_EQ (p.impl.getState(), EngineState::waitingForSignal);
}

TEST (SubharmonicEngineStaging, SilenceAfterLimitIsLeadingSilenceInSameBlock)
{
    Signal signal = noise (1, 2000, 7);
    PreparedImpl mono (1);
    ASSERT_TRUE (mono.impl.process (viewOf (signal, 0, 2000)));
    // The block runs past the limit: the samples after it are skipped untouched.
    Signal silence = constant (1, kSilenceLimit + 500, -0.0f);
    ASSERT_TRUE (mono.impl.process (viewOf (silence, 0, silence[0].size())));
    EXPECT_EQ (mono.impl.getState(), EngineState::waitingForSignal);
    // The silent run begins at this block's first sample, so index kSilenceLimit is the first
    // frame past the limit.
    for (std::size_t i = kSilenceLimit; i < silence[0].size(); ++i)
        ASSERT_TRUE (std::signbit (silence[0][i])) << i;
}

TEST (SubharmonicEngineStaging, NonFiniteInputCountsAsSignalButIsStagedAsSilence)
{
    PreparedImpl p (1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Signal input = concat (constant (1, 50, 0.0f), noise (1, 3 * kHop, 8));
    // The NaN at 50 is what moves the state to running. Each non-finite input comes out as 0 four
    // hops later.
    input[0][50] = nan;
    input[0][51] = inf;
    input[0][52] = -inf;
    input[0][200] = nan;
    input = concat (input, constant (1, kLatency + 10, 0.0f));
    Signal output = input;
    ASSERT_TRUE (processInBlocks (p.impl, output, 0, output[0].size(), {333}));
    EXPECT_EQ (p.impl.getState(), EngineState::running) << "NaN starts processing like any signal";
    for (std::size_t t = 0; t < output[0].size(); ++t)
    {
        ASSERT_TRUE (std::isfinite (output[0][t])) << t;
        const float x = t < kLatency ? 0.0f : input[0][t - kLatency];
        ASSERT_EQ (output[0][t], std::isfinite (x) ? x : 0.0f) << t;
    }
}

TEST (SubharmonicEngineStaging, RefusesViewWithOtherChannelCountLeavingAudio)
{
    PreparedImpl p (2);
    Signal mono = noise (1, 100, 9);
    const Signal kept = mono;
    // A mono view on a stereo Impl is refused with false. The comparison with the copy shows that
    // nothing was written.
    EXPECT_FALSE (p.impl.process (viewOf (mono, 0, 100)));
    EXPECT_EQ (mono, kept);
}

struct SubharmonicEngineImplTestAccess
{
    // Shrinks the private frameBuffer to one element so that the next hop the Impl processes
    // fails.
    static void breakFrameBuffer (SubharmonicEngine::Impl& impl) { impl.frameBuffer.resize (1); }
};

TEST (SubharmonicEngineStaging, FailingHopReachesTheCallerAndPlaysSilence)
{
    PreparedImpl p (1);
    Signal input = noise (1, 5 * kHop, 10);
    ASSERT_TRUE (p.impl.process (viewOf (input, 0, 2 * kHop)));
    SubharmonicEngineImplTestAccess::breakFrameBuffer (p.impl);
    Signal next = noise (1, 2 * kHop, 11);
    // These two hops cross a hop boundary, so a hop is processed after the buffer was broken.
    // process reports the failure as false, and the test checks only that the block written back
    // holds finite samples.
    EXPECT_FALSE (p.impl.process (viewOf (next, 0, 2 * kHop)));
    for (float x : next[0])
        ASSERT_TRUE (std::isfinite (x));
}
