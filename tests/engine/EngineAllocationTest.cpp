/*
 * Runs a prepared SubharmonicEngine over mixed block sizes and two alternating settings blocks,
 * with an AudioThreadCounters object checking that there are no allocations, locks or writes and
 * that no call is refused. A second test shows the counter does register an allocation.
 */
#include "AudioThreadCounters.h"
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

struct AllocationCase
{
    int rate;
    int channels;
};

void PrintTo (const AllocationCase& c, std::ostream* os)
{
    *os << c.rate << " Hz, " << c.channels << " channels";
}

class EngineAllocation : public ::testing::TestWithParam<AllocationCase>
{
};

TEST_P (EngineAllocation, ProcessAndUpdateAllocateNothingAfterPrepare)
{
    using namespace enginetest;
    SubharmonicEngine engine;
    ASSERT_TRUE (engine.prepare (staticsFor (GetParam().rate, GetParam().channels)));
    // The hop is taken as a quarter of the reported latency.
    const auto hop = static_cast<std::size_t> (engine.getLatencySamples() / 4);
    const auto channels = static_cast<std::size_t> (GetParam().channels);
    // Signal, a silence past the limit (the engine resets inside process) and signal again.
    Signal s = concat (concat (noise (channels, 12 * hop, 14), constant (channels, 40 * hop, 0.0f)),
                       noise (channels, 12 * hop, 15));
    SubharmonicEngine::Controls c;
    c.subGainDb = {0.0f, -6.0f, 3.0f};
    c.subDrive = {1.0f, 2.0f, 3.0f};
    c.satGainDb = -3.0f;
    c.dryMute = true;
    // Both settings blocks are built, and the vector grown, before the counter exists, so those
    // allocations fall outside the counted work.
    std::vector<SubharmonicEngine::DynamicParameters> settings {SubharmonicEngine::makeDynamicParameters (c)};
    c.satLowpassHz = 700.0f;
    c.bandEdgesHz[3] = 150.0f;
    c.subAttack = {1.0f, 0.5f, 0.0f};
    c.dryMute = false;
    settings.push_back (SubharmonicEngine::makeDynamicParameters (c));

    // The sizes include a single sample, a large block and 3 hops plus 5, so block edges fall at
    // many places relative to hop boundaries.
    const std::vector<std::size_t> pattern {64, 1, 511, 4096, 3 * hop + 5, 128};
    std::size_t bad = 0;
    const AudioThreadCounters counter;
    std::size_t next = 0;
    for (std::size_t pos = 0; pos < s[0].size(); ++next)
    {
        const std::size_t n = std::min (pattern[next % pattern.size()], s[0].size() - pos);
        // next / 7 switches settings every seven blocks. Blocks 0 to 6 use the first set, 7 to 13
        // the second, and so on.
        bad += engine.update (settings[next / 7 % settings.size()]) ? 0 : 1;
        bad += engine.process (viewOf (s, pos, n)) ? 0 : 1;
        pos += n;
    }
    // reset is called before the counts are read, so it is checked along with process and update.
    engine.reset();
    EXPECT_EQ (counter.allocations(), 0u);
    EXPECT_EQ (counter.locks(), 0u);
    EXPECT_EQ (counter.writes(), 0u);
    EXPECT_EQ (bad, 0u);
}

INSTANTIATE_TEST_SUITE_P (Engines, EngineAllocation,
                          ::testing::Values (AllocationCase {44100, 1}, AllocationCase {48000, 2},
                                             AllocationCase {96000, 2}));

TEST (EngineAllocation, CounterSeesAnAllocation)
{
    const AudioThreadCounters counter;
    auto buffer = std::make_unique<std::vector<double>> (16, 1.0);
    // Makes sure the counter can see allocations at all, so the zero counts above mean something.
    EXPECT_GE (counter.allocations(), 1u);
    EXPECT_EQ ((*buffer)[15], 1.0);
}
