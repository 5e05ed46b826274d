#include <AudioThreadLog.h>
#include <ErrorLog.h>

#include <gtest/gtest.h>

namespace
{
juce::StringArray logLines()
{
    juce::StringArray lines;
    lines.addLines (juce::File (zr::tz::ErrorLog::path()).loadFileAsString());
    lines.removeEmptyStrings();
    return lines;
}
} // namespace

TEST (AudioThreadLog, WritesWhatIsStillQueuedWhenDestroyedInOrderAndOncePerRun)
{
    const auto linesBefore = logLines().size();
    {
        zr::tz::AudioThreadLog log;
        for (int block = 0; block < 1000; ++block)
        {
            log.beginBlock();
            log.post ("No processor");
        }
        log.beginBlock();
        log.post ("NumChannels is wrong");
        log.post ("Unable to process");
    }
    auto lines = logLines();
    lines.removeRange (0, linesBefore);
    EXPECT_EQ (lines, juce::StringArray ({"No processor", "NumChannels is wrong", "Unable to process"}));
}

TEST (AudioThreadLog, TheWriterThreadWritesQueuedLinesWithoutBeingAsked)
{
    const auto linesBefore = logLines().size();
    zr::tz::AudioThreadLog log;
    log.beginBlock();
    log.post ("Unable to process");

    // The writer looks at the queue a few times a second; wait on the file, with a bound
    // far above that only so that a broken writer fails instead of hanging.
    const auto giveUpAt = juce::Time::getMillisecondCounter() + 60000;
    while (logLines().size() == linesBefore && juce::Time::getMillisecondCounter() < giveUpAt)
        juce::Thread::yield();
    auto lines = logLines();
    lines.removeRange (0, linesBefore);
    EXPECT_EQ (lines, juce::StringArray ({"Unable to process"}));
}
