/*
 * A single-producer, single-consumer ring of pointers to static lines: post runs the run check,
 * then writes a slot and publishes it by advancing head; pop reads the oldest slot and frees it by
 * advancing tail.
 */
#include "LogLineQueue.h"

#include <algorithm>

namespace zr::tz
{
bool LogLineQueue::BlockLines::contains (const char* text) const noexcept
{
    // Compares pointers, not text.
    return std::find (lines.begin(), lines.begin() + static_cast<std::ptrdiff_t> (count), text) !=
           lines.begin() + static_cast<std::ptrdiff_t> (count);
}

void LogLineQueue::beginBlock() noexcept
{
    previousBlock = currentBlock;
    currentBlock.count = 0;
}

bool LogLineQueue::continuesRun (const char* staticText) noexcept
{
    if (currentBlock.contains (staticText))
        return true;
    // Recorded before the previous block is checked, so a line that continues a run keeps that run
    // alive into the next block.
    if (currentBlock.count < maxLinesPerBlock)
        currentBlock.lines[currentBlock.count++] = staticText;
    return previousBlock.contains (staticText);
}

void LogLineQueue::post (const char* staticText) noexcept
{
    if (continuesRun (staticText))
        return;

    const auto position = head.load (std::memory_order_relaxed);
    // Positions only grow, so head minus tail is the number queued; 64 means the ring is full.
    if (position - tail.load (std::memory_order_acquire) == capacity)
    {
        dropped.fetch_add (1, std::memory_order_relaxed);
        return;
    }
    ring[position % capacity] = staticText;
    head.store (position + 1, std::memory_order_release);
}

const char* LogLineQueue::pop() noexcept
{
    const auto position = tail.load (std::memory_order_relaxed);
    // Acquire pairs with the release in post, so the slot's pointer is visible once the new head
    // is seen.
    if (position == head.load (std::memory_order_acquire))
        return nullptr;
    const auto* text = ring[position % capacity];
    tail.store (position + 1, std::memory_order_release);
    return text;
}

std::uint32_t LogLineQueue::takeNewlyDropped() noexcept
{
    // Unsigned arithmetic keeps the difference right when the count wraps.
    const auto total = dropped.load (std::memory_order_relaxed);
    const auto newlyDropped = total - droppedTaken;
    droppedTaken = total;
    return newlyDropped;
}
} // namespace zr::tz
