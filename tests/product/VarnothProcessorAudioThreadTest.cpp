/*
 * Checks that a VarnothProcessor whose engine build is refused at a sample rate stays quiet on the
 * audio thread. Each case prepares at one rate and then switches to the rate the blocks arrive at.
 * It runs one warm-up block, then 2500 blocks inside an AudioThreadCounters scope. It expects zero
 * allocations, locks and writes, checks whether an engine exists and whether the input passed
 * through, and compares the exact new log lines. One test confirms the counters do register a
 * direct ErrorLog::write, so a zero count means something. Another feeds a run of rates and
 * expects one refused line for each distinct refused rate.
 */
#include "AudioThreadCounters.h"
#include "ErrorLogLines.h"

#include <VarnothProcessor.h>

#include <gtest/gtest.h>

#include <ErrorLog.h>

#include <random>

using zr::tz::varnoth::v1::VarnothProcessor;

namespace
{
// The same block size is used for preparation and for every processed block, so only the rate
// differs between them.
constexpr int blockSamples = 64;
/** About three seconds of 64-sample blocks at 48 kHz. */
constexpr int countedBlocks = 2500;
// Compared for exact equality with whole log lines, so the text must match character for
// character.
const juce::String refusedBuild {"Unable to construct, invalid static parameters"};

// The seed is fixed at 11, so every call returns the same stereo 64-sample block with samples in
// [-0.5, 0.5).
juce::AudioBuffer<float> noise()
{
    juce::AudioBuffer<float> buffer (2, blockSamples);
    std::mt19937 random (11);
    std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, dist (random));
    return buffer;
}

/** The log lines written since this was made. */
class NewLogLines
{
public:
    // Drops the first linesBefore entries of the flushed log, leaving only lines written after
    // this object was made; this relies on the log only growing.
    juce::StringArray get() const
    {
        auto lines = flushedErrorLogLines();
        lines.removeRange (0, linesBefore);
        return lines;
    }

private:
    const int linesBefore = flushedErrorLogLines().size();
};
} // namespace

// One refused-rate scenario: the rate given to prepareToPlay, the rate reported for processed
// blocks, the exact log lines expected and whether an engine should remain.
struct RefusedRateCase
{
    const char* name;
    double preparedRate;
    double blockRate;
    juce::StringArray lines;
    bool engineRuns; ///< an engine built at the prepared rate keeps processing
};

// Gives gtest the case name for failure messages instead of a byte dump of the struct.
void PrintTo (const RefusedRateCase& c, std::ostream* os)
{
    *os << c.name;
}

class VarnothProcessorRefusedRate : public ::testing::TestWithParam<RefusedRateCase>
{
};

TEST_P (VarnothProcessorRefusedRate, ThousandsOfBlocksNeitherAllocateNorLockNorWriteAndLogOnce)
{
    const auto& c = GetParam();
    const NewLogLines log;
    VarnothProcessor processor;
    juce::MidiBuffer midi;
    processor.setRateAndBufferSizeDetails (c.preparedRate, blockSamples);
    processor.prepareToPlay (c.preparedRate, blockSamples);
    // After preparation only the reported rate changes, so processBlock sees blockRate while the
    // last preparation was at preparedRate.
    processor.setRateAndBufferSizeDetails (c.blockRate, blockSamples);

    const auto original = noise();
    auto buffer = original;
    // The first block at new settings may try to build an engine for them.
    processor.processBlock (buffer, midi);

    // The counts are copied out before the counters go out of scope, so the assertions run outside
    // the counted region.
    std::size_t allocations = 0, locks = 0, writes = 0;
    bool untouched = true;
    {
        // Only calls made inside this scope are counted; the warm-up block above stays outside, so
        // a one-time rebuild attempt and its logging are excluded.
        const AudioThreadCounters counters;
        for (int block = 0; block < countedBlocks; ++block)
        {
            // Passing true keeps the buffer's existing storage, so restoring the input does not
            // itself add an allocation to the counts.
            buffer.makeCopyOf (original, true);
            processor.processBlock (buffer, midi);
            // Only the first sample of channel 0 is compared: it stays equal on pass-through and
            // is expected to change when an engine runs.
            untouched = untouched && buffer.getReadPointer (0)[0] == original.getReadPointer (0)[0];
        }
        allocations = counters.allocations();
        locks = counters.locks();
        writes = counters.writes();
    }

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (locks, 0u);
    EXPECT_EQ (writes, 0u);
    EXPECT_EQ (processor.hasEngine(), c.engineRuns);
    // Every case pairs a running engine with altered audio and a missing engine with untouched
    // audio.
    EXPECT_EQ (untouched, ! c.engineRuns);
    EXPECT_EQ (log.get(), c.lines);
}

// The first three cases never get an engine, so over 2501 blocks they log the refusal and "No
// processor" once each. The last case keeps its 48 kHz engine after the 32 kHz refusal and logs
// only the refusal.
INSTANTIATE_TEST_SUITE_P (
    VarnothProcessor, VarnothProcessorRefusedRate,
    ::testing::Values (RefusedRateCase {"PreparedAt32kHz", 32000.0, 32000.0, {refusedBuild, "No processor"}, false},
                       RefusedRateCase {"PreparedAt22kHz", 22050.0, 22050.0, {refusedBuild, "No processor"}, false},
                       RefusedRateCase {"PreparedAt16kHz", 16000.0, 16000.0, {refusedBuild, "No processor"}, false},
                       RefusedRateCase {
                           "RateFalls48To32kHzBetweenPreparations", 48000.0, 32000.0, {refusedBuild}, true}),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (AudioThreadCounters, SeeTheErrorLogsFileWriteAndLock)
{
    // Guards the counters themselves: a line written straight to the log is seen.
    const AudioThreadCounters counters;
    zr::tz::ErrorLog::write ("Unable to process");
    EXPECT_GT (counters.locks(), 0u);
    EXPECT_GT (counters.writes(), 0u);
    // A single log write is expected to register as an allocation, a lock and a write, which shows
    // each counter can fire.
    EXPECT_GT (counters.allocations(), 0u);
}

TEST (VarnothProcessorRefusedRate, ADifferentRateIsTriedAgain)
{
    const NewLogLines log;
    VarnothProcessor processor;
    juce::MidiBuffer midi;
    processor.setRateAndBufferSizeDetails (48000.0, blockSamples);
    processor.prepareToPlay (48000.0, blockSamples);
    auto buffer = noise();

    // Each rate appears twice, yet only two refusal lines are expected: one for 32000 and one for
    // 22050, with no line for a repeat and none for 44100.
    for (const double rate : {32000.0, 32000.0, 22050.0, 22050.0, 44100.0, 44100.0})
    {
        processor.setRateAndBufferSizeDetails (rate, blockSamples);
        processor.processBlock (buffer, midi);
    }

    // Engine settings hold the rate as an integer, so 44100.0 compares as 44100.
    EXPECT_EQ (processor.getEngineSettings().sampleRate, 44100);
    EXPECT_EQ (log.get(), juce::StringArray (refusedBuild, refusedBuild));
}
