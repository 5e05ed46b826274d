/*
 * Checks a queue of log line texts: a writer calls beginBlock and then post for each line of that
 * block, and a reader calls pop until it returns null. The parameterized cases fix which posts are
 * queued across runs of consecutive blocks. The other two tests check drops when the queue is
 * overfilled, and order when a second thread reads.
 */
#include <LogLineQueue.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

using zr::tz::LogLineQueue;

namespace
{
constexpr const char* lineA = "Unable to update, invalid dynamic parameters";
constexpr const char* lineB = "Unable to process";

// Pops until pop returns null and copies each text, so the result keeps the order the queue gives
// them out.
std::vector<std::string> popAll (LogLineQueue& queue)
{
    std::vector<std::string> lines;
    while (const auto* text = queue.pop())
        lines.emplace_back (text);
    return lines;
}

/** Distinct texts with static storage, more than the queue holds. */
const std::array<std::string, LogLineQueue::capacity + 3>& distinctTexts()
{
    // Built once on first use and kept for the whole run, so the pointers passed to post stay
    // valid. Three more than capacity, so one block's posts overflow the queue.
    static const auto texts = []
    {
        std::array<std::string, LogLineQueue::capacity + 3> made;
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = "line " + std::to_string (i);
        return made;
    }();
    return texts;
}
} // namespace

struct RunCase
{
    const char* name;
    std::vector<std::vector<const char*>> blocks; ///< the lines each block posts
    // What pop must give out afterwards, in order.
    std::vector<std::string> queued;
};

void PrintTo (const RunCase& c, std::ostream* os)
{
    *os << c.name;
}

class LogLineQueueRuns : public ::testing::TestWithParam<RunCase>
{
};

TEST_P (LogLineQueueRuns, QueuesALineOncePerRunOfConsecutiveBlocks)
{
    LogLineQueue queue;
    for (const auto& block : GetParam().blocks)
    {
        queue.beginBlock();
        for (const auto* line : block)
            queue.post (line);
    }
    EXPECT_EQ (popAll (queue), GetParam().queued);
    EXPECT_EQ (queue.getDroppedCount(), 0u);
}

// In OverlappingRuns, lineA runs through blocks one and two and lineB through two and three, so
// each is queued once; block three lacks lineA, so lineA in block four starts a new run.
INSTANTIATE_TEST_SUITE_P (
    LogLineQueue, LogLineQueueRuns,
    ::testing::Values (RunCase {"OneBlock", {{lineA}}, {lineA}},
                       RunCase {"RepeatedEveryBlock", {{lineA}, {lineA}, {lineA}, {lineA}}, {lineA}},
                       RunCase {"TwoLinesEveryBlock", {{lineA, lineB}, {lineA, lineB}, {lineA, lineB}}, {lineA, lineB}},
                       RunCase {"TwiceInOneBlock", {{lineA, lineA}}, {lineA}},
                       RunCase {"AQuietBlockEndsTheRun", {{lineA}, {}, {lineA}, {lineA}}, {lineA, lineA}},
                       RunCase {"AlternatingLines", {{lineA}, {lineB}, {lineA}}, {lineA, lineB, lineA}},
                       RunCase {"OverlappingRuns", {{lineA}, {lineA, lineB}, {lineB}, {lineA}}, {lineA, lineB, lineA}}),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (LogLineQueue, AFullQueueCountsTheDropsAndKeepsWhatItHolds)
{
    LogLineQueue queue;
    const auto& texts = distinctTexts();
    queue.beginBlock();
    for (const auto& text : texts)
        queue.post (text.c_str());

    // With capacity + 3 texts posted, exactly 3 posts are counted as dropped.
    EXPECT_EQ (queue.getDroppedCount(), texts.size() - LogLineQueue::capacity);
    const auto lines = popAll (queue);
    ASSERT_EQ (lines.size(), LogLineQueue::capacity);
    // The kept lines are the first capacity posts in order, so a full queue refuses new posts
    // rather than overwriting old ones.
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ (lines[i], texts[i]);

    // Room again once read.
    queue.beginBlock();
    // The empty block in between ends any run before lineA is posted, as in AQuietBlockEndsTheRun.
    queue.beginBlock();
    queue.post (lineA);
    EXPECT_EQ (popAll (queue), std::vector<std::string> {lineA});
}

TEST (LogLineQueue, AReaderOnAnotherThreadGetsEveryLineInOrderOrItIsCounted)
{
    LogLineQueue queue;
    const auto& texts = distinctTexts();
    // Far more posts than the queue holds, so the reader must drain it while the producer runs.
    constexpr std::size_t blocks = 20000;

    std::thread producer (
        [&]
        {
            for (std::size_t block = 0; block < blocks; ++block)
            {
                queue.beginBlock();
                queue.post (texts[block % texts.size()].c_str());
            }
        });

    // Every block starts a new run, so each post is either read here or counted as dropped.
    std::vector<std::string> read;
    // Has no timeout: it ends only if every post is either popped here or counted as dropped.
    while (read.size() + queue.getDroppedCount() < blocks)
        if (const auto* text = queue.pop())
            read.emplace_back (text);
    producer.join();

    EXPECT_EQ (queue.pop(), nullptr);
    // Lines come out in the order they went in: each one follows its predecessor in the
    // posting cycle, skipping only dropped ones.
    std::size_t position = 0;
    for (const auto& line : read)
    {
        while (texts[position % texts.size()] != line)
            ++position;
        ++position;
    }
    EXPECT_LE (position, blocks);
}
