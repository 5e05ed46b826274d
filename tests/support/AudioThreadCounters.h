#pragma once

#include <cstddef>

/** Counts, on the calling thread only, what an audio thread must never do: heap
    allocations (operator new), mutex locks (pthread_mutex_lock, under std::mutex and JUCE's
    CriticalSection alike) and file writes (write and writev, under every stream). The test
    program replaces those functions for its whole run; only the thread inside a
    counter's lifetime is counted, so other threads (the error log's writer) run freely. */
class AudioThreadCounters
{
public:
    AudioThreadCounters();
    ~AudioThreadCounters();

    std::size_t allocations() const;
    std::size_t locks() const;
    std::size_t writes() const;

    AudioThreadCounters (const AudioThreadCounters&) = delete;
    AudioThreadCounters& operator= (const AudioThreadCounters&) = delete;
};
