#pragma once

#include <cstddef>

/** Counts, on the calling thread only, every call that puts the thread to sleep for a time
    (nanosleep, clock_nanosleep and usleep: JUCE's Thread::sleep and std::this_thread's
    sleeps alike). The test program replaces those functions for its whole run, forwarding
    each call; only the thread inside a counter's lifetime is counted. */
class ThreadSleepCounter
{
public:
    ThreadSleepCounter();
    ~ThreadSleepCounter();

    std::size_t sleeps() const;

    ThreadSleepCounter (const ThreadSleepCounter&) = delete;
    ThreadSleepCounter& operator= (const ThreadSleepCounter&) = delete;
};
