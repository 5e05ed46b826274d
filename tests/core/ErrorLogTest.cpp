#include <ErrorLog.h>
#include <PlatformFolders.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <thread>
#include <vector>

using zr::tz::ErrorLog;

namespace
{
std::vector<std::string> readLines (const std::string& path)
{
    std::ifstream in (path);
    std::vector<std::string> lines;
    for (std::string line; std::getline (in, line);)
        lines.push_back (line);
    return lines;
}
} // namespace

// Each test runs in its own process under ctest, so the log opens afresh in each.
TEST (ErrorLog, LivesInTheHomeFolder)
{
    EXPECT_EQ (ErrorLog::path(),
               zr::tz::PlatformFolders::home().getChildFile ("corvanta.error.log").getFullPathName().toStdString());
}

TEST (ErrorLog, TruncatesOnceAndKeepsLinesWholeAcrossThreads)
{
    zr::tz::PlatformFolders::home().createDirectory();
    {
        std::ofstream stale (ErrorLog::path());
        stale << "left over from an earlier run\n";
    }

    constexpr int threads = 8;
    constexpr int linesPerThread = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t)
        writers.emplace_back (
            [t]
            {
                for (int i = 0; i < linesPerThread; ++i)
                    ErrorLog::write ("Unable to process " + std::to_string (t) + " " + std::to_string (i));
            });
    for (auto& w : writers)
        w.join();
    ErrorLog::write ("No processor");

    const auto lines = readLines (ErrorLog::path());
    ASSERT_EQ (lines.size(), static_cast<size_t> (threads * linesPerThread + 1));
    std::set<std::string> unique (lines.begin(), lines.end());
    EXPECT_EQ (unique.size(), lines.size());
    for (int t = 0; t < threads; ++t)
        for (int i = 0; i < linesPerThread; ++i)
            EXPECT_TRUE (unique.count ("Unable to process " + std::to_string (t) + " " + std::to_string (i)));
    EXPECT_EQ (lines.back(), "No processor");
}

TEST (ErrorLog, AnUnwritableLocationLosesMessagesQuietly)
{
    // The log opens once per process: this case needs a process of its own (ctest gives
    // every case one).
    if (juce::File (ErrorLog::path()).exists())
        GTEST_SKIP() << "the log was already opened in this process";

    // A folder where the file should be makes the open fail.
    juce::File (ErrorLog::path()).createDirectory();
    ErrorLog::write ("Unable to process");
    ErrorLog::write ("No processor");
    EXPECT_TRUE (juce::File (ErrorLog::path()).isDirectory());
}
