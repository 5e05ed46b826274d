/*
 * Replaces nanosleep, clock_nanosleep and usleep for the whole program; each call first bumps a
 * thread-local tally and then forwards to the next definition found by dlsym with RTLD_NEXT. A
 * ThreadSleepCounter clears and switches on the calling thread's tally when built and switches it
 * off when destroyed, and sleeps() reads that same thread's tally.
 */
#include "ThreadSleepCounter.h"

#include <ctime>
#include <dlfcn.h>
#include <unistd.h>

namespace
{
struct Counts
{
    bool active = false;
    std::size_t sleeps = 0;
};

thread_local Counts counts;

using NanosleepFunction = int (*) (const timespec*, timespec*);
using ClockNanosleepFunction = int (*) (clockid_t, int, const timespec*, timespec*);
using UsleepFunction = int (*) (useconds_t);

template <typename Function> Function next (const char* name)
{
    return reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
}

// Counts only while a counter built on this thread is alive.
void countSleep()
{
    if (counts.active)
        ++counts.sleeps;
}
} // namespace

extern "C" int nanosleep (const timespec* duration, timespec* remaining)
{
    countSleep();
    // A function-local static, so the lookup runs on the first call and later calls reuse the
    // pointer.
    static const auto forward = next<NanosleepFunction> ("nanosleep");
    return forward (duration, remaining);
}

extern "C" int clock_nanosleep (clockid_t clock, int flags, const timespec* duration, timespec* remaining)
{
    countSleep();
    static const auto forward = next<ClockNanosleepFunction> ("clock_nanosleep");
    return forward (clock, flags, duration, remaining);
}

extern "C" int usleep (useconds_t microseconds)
{
    countSleep();
    static const auto forward = next<UsleepFunction> ("usleep");
    return forward (microseconds);
}

ThreadSleepCounter::ThreadSleepCounter()
{
    counts = {};
    counts.active = true;
}

ThreadSleepCounter::~ThreadSleepCounter()
{
    counts.active = false;
}

std::size_t ThreadSleepCounter::sleeps() const
{
    return counts.sleeps;
}
