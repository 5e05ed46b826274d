#include <AudioThreadLog.h>
#include <ErrorLog.h>
#include <ErrorLogWriter.h>
#include <LogLineQueue.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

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

TEST (AudioThreadLog, TheWriterSaysHowManyLinesAFullQueueDropped)
{
    constexpr std::size_t overflow = 3;
    static const auto texts = []
    {
        std::array<std::string, zr::tz::LogLineQueue::capacity + overflow> made;
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = "Unable to process " + std::to_string (i);
        return made;
    }();
    const auto linesBefore = logLines().size();

    // Filled before a writer sees it, so the drops do not depend on when the writer looks.
    zr::tz::LogLineQueue queue;
    queue.beginBlock();
    for (const auto& text : texts)
        queue.post (text.c_str());
    {
        zr::tz::ErrorLogWriter writer;
        writer.add (queue);
        writer.flush();
        writer.flush(); // nothing new: no second count
        queue.beginBlock();
        queue.beginBlock();
        queue.post ("No processor");
        writer.remove (queue);
    }

    juce::StringArray expected;
    for (std::size_t i = 0; i < zr::tz::LogLineQueue::capacity; ++i)
        expected.add (texts[i]);
    expected.add ("3 log lines dropped");
    expected.add ("No processor");
    auto lines = logLines();
    lines.removeRange (0, linesBefore);
    EXPECT_EQ (lines, expected);
}
