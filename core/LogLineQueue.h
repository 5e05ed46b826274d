#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace zr::tz
{
/** A fixed-capacity, lock-free queue of log lines from one audio thread to one reader, so
    that a failing block costs the audio thread a few stores: no file, lock or heap.

    A line is a text with static storage (a string literal); the record in the queue is the
    pointer, and the reader formats it. One thread posts at a time (a processor's audio
    callbacks never overlap) and one thread reads at a time. A full queue drops the line
    and counts the drop instead of waiting.

    A line posted in consecutive blocks is queued once per run: a block in which it is not
    posted ends the run, and the next post starts a new one. */
class LogLineQueue
{
public:
    /** Lines waiting for the writer; far more than the few kinds a block can post. */
    static constexpr std::size_t capacity = 64;

    LogLineQueue() = default;

    /** Marks the start of a block: lines posted in the previous block continue their run. */
    void beginBlock() noexcept;

    /** Queues staticText for the log unless it continues a run. Never allocates, locks or waits. */
    void post (const char* staticText) noexcept;

    /** Lines lost because the queue was full. */
    std::uint32_t getDroppedCount() const noexcept { return dropped.load (std::memory_order_relaxed); }

    /** The oldest queued line, or null when the queue is empty. Reader side. */
    const char* pop() noexcept;

    /** Lines lost since the last call. Reader side. */
    std::uint32_t takeNewlyDropped() noexcept;

private:
    bool continuesRun (const char* staticText) noexcept;

    /** The distinct lines one block posts (one per failing step). */
    static constexpr std::size_t maxLinesPerBlock = 8;
    struct BlockLines
    {
        std::array<const char*, maxLinesPerBlock> lines {};
        std::size_t count = 0;
        bool contains (const char* text) const noexcept;
    };

    std::array<const char*, capacity> ring {};
    /** Ever-growing positions; the producer writes head, the writer writes tail. */
    std::atomic<std::size_t> head {0};
    std::atomic<std::size_t> tail {0};
    std::atomic<std::uint32_t> dropped {0};
    /** Reader only: the drops already taken. */
    std::uint32_t droppedTaken = 0;

    /** Producer only. */
    BlockLines previousBlock;
    BlockLines currentBlock;

    JUCE_DECLARE_NON_COPYABLE (LogLineQueue)
};
} // namespace zr::tz
