/*
 * Replaces pthread_mutex_lock, write, writev and the global operator new for the whole program,
 * and each replacement bumps a thread-local tally before doing the real work. The lock and write
 * replacements forward to the next definition found by dlsym with RTLD_NEXT, looked up at static
 * initialisation and again on each call while the stored pointer is still null; operator new
 * allocates with malloc itself. An AudioThreadCounters zeroes and switches on the calling thread's
 * tally when built and switches it off when destroyed, so only calls made on that thread between
 * those two points are counted.
 */
#include "AudioThreadCounters.h"

#include <cstdlib>
#include <dlfcn.h>
#include <new>
#include <pthread.h>
#include <sys/uio.h>
#include <unistd.h>

namespace
{
// One thread's tallies; active gates every increment, so calls made outside a counter's lifetime
// leave the numbers unchanged.
struct Counts
{
    bool active = false;
    std::size_t allocations = 0;
    std::size_t locks = 0;
    std::size_t writes = 0;
};

// Thread-local storage of the program itself needs no allocation to reach.
thread_local Counts counts;

using LockFunction = int (*) (pthread_mutex_t*);
using WriteFunction = ssize_t (*) (int, const void*, size_t);
using WritevFunction = ssize_t (*) (int, const iovec*, int);

// Finds the definition that would have been used without the replacement, the next one after this
// program in symbol search order.
template <typename Function> Function next (const char* name)
{
    return reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
}

// Looked up while the program starts, long before anything is counted.
const auto realLock = next<LockFunction> ("pthread_mutex_lock");
const auto realWrite = next<WriteFunction> ("write");
const auto realWritev = next<WritevFunction> ("writev");
} // namespace

extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    if (counts.active)
        ++counts.locks;
    // Locks taken while the program starts, before the lookup, go straight to the C library.
    const auto lock = realLock != nullptr ? realLock : next<LockFunction> ("pthread_mutex_lock");
    return lock (mutex);
}

extern "C" ssize_t write (int fd, const void* data, size_t size)
{
    if (counts.active)
        ++counts.writes;
    const auto forward = realWrite != nullptr ? realWrite : next<WriteFunction> ("write");
    return forward (fd, data, size);
}

extern "C" ssize_t writev (int fd, const iovec* vectors, int count)
{
    if (counts.active)
        ++counts.writes;
    const auto forward = realWritev != nullptr ? realWritev : next<WritevFunction> ("writev");
    return forward (fd, vectors, count);
}

void* operator new (std::size_t size)
{
    if (counts.active)
        ++counts.allocations;
    // A zero-byte request still asks malloc for one byte, so a successful new never hands back a
    // null pointer; a failed malloc throws as the standard operator new does.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// Releases with free because the replaced new allocates with malloc; the sized form below ignores
// the size and does the same.
void operator delete (void* p) noexcept
{
    std::free (p);
}

void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}

AudioThreadCounters::AudioThreadCounters()
{
    // Resetting first means a counter made after an earlier one on the same thread starts from
    // zero instead of adding to the old totals.
    counts = {};
    counts.active = true;
}

AudioThreadCounters::~AudioThreadCounters()
{
    counts.active = false;
}

// Reads the calling thread's tally, so only the thread that built the counter sees its numbers.
std::size_t AudioThreadCounters::allocations() const
{
    return counts.allocations;
}

std::size_t AudioThreadCounters::locks() const
{
    return counts.locks;
}

std::size_t AudioThreadCounters::writes() const
{
    return counts.writes;
}
