#include "SettingsFileLock.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <map>

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <unistd.h>

namespace zr::tz
{
namespace
{
/** Deadlines are on the system clock: the waits that take it (pthread_mutex_timedlock
    behind std::timed_mutex, pthread_timedjoin_np) are the ones ThreadSanitizer follows,
    which their monotonic-clock forms are not in this toolchain. A clock step only moves
    the end of one bounded wait. */
using Clock = std::chrono::system_clock;

/** The queue of this process's threads for one lock file, shared by every SettingsFile
    over it. The few settings files a process uses keep theirs for its whole life. */
std::shared_ptr<std::timed_mutex> inProcessLockFor (const juce::String& lockPath)
{
    static std::mutex registryLock;
    static std::map<juce::String, std::shared_ptr<std::timed_mutex>> registry;
    const std::lock_guard<std::mutex> guard (registryLock);
    auto& entry = registry[lockPath];
    if (entry == nullptr)
        entry = std::make_shared<std::timed_mutex>();
    return entry;
}

/** Opens the lock file for reading and writing, which an exclusive lock needs on NFS. A
    lock file that another account created may be read-only to us: then it is opened for
    reading, which local file systems lock as well; where that lock is refused the write
    fails and says so instead of going ahead unlocked. */
int openLockFile (const juce::File& lockFile)
{
    const auto* const path = lockFile.getFullPathName().toRawUTF8();
    const int descriptor = ::open (path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor >= 0 || (errno != EACCES && errno != EPERM && errno != EROFS))
        return descriptor;
    return ::open (path, O_RDONLY | O_CLOEXEC);
}

/** Runs on a thread of its own: blocks until the lock is ours. flock() is no cancellation
    point, so the wait is cancelled asynchronously, and nothing but the system call runs
    while that is allowed. */
extern "C" void* waitForExclusiveLock (void* descriptor)
{
    int previousType = 0;
    int result = -1;
    ::pthread_setcanceltype (PTHREAD_CANCEL_ASYNCHRONOUS, &previousType);
    do
        result = ::flock (*static_cast<int*> (descriptor), LOCK_EX);
    while (result != 0 && errno == EINTR);
    ::pthread_setcanceltype (PTHREAD_CANCEL_DEFERRED, &previousType);
    return result == 0 ? descriptor : nullptr;
}

/** A time point of the system clock, which counts from 1970 as CLOCK_REALTIME does, as
    pthread_timedjoin_np takes it. */
timespec asRealTime (Clock::time_point at)
{
    constexpr std::int64_t nanosecondsPerSecond = 1000000000;
    const std::int64_t nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds> (at.time_since_epoch()).count();
    timespec result {};
    result.tv_sec = static_cast<time_t> (nanoseconds / nanosecondsPerSecond);
    result.tv_nsec = static_cast<long> (nanoseconds % nanosecondsPerSecond);
    return result;
}

/** An exclusive flock() on descriptor, waited for until deadline. flock() cannot time out,
    so a helper thread blocks in it; past the deadline the helper is cancelled and joined,
    and no thread outlives the call. */
bool lockBefore (int descriptor, Clock::time_point deadline)
{
    if (::flock (descriptor, LOCK_EX | LOCK_NB) == 0)
        return true;
    if (errno != EWOULDBLOCK)
        return false; // no exclusive lock on this descriptor (a read-only one on NFS)

    int waitingOn = descriptor;
    pthread_t waiter {};
    if (::pthread_create (&waiter, nullptr, waitForExclusiveLock, &waitingOn) != 0)
        return false;
    const auto until = asRealTime (deadline);
    void* result = nullptr;
    if (::pthread_timedjoin_np (waiter, &result, &until) != 0)
    {
        ::pthread_cancel (waiter);
        ::pthread_join (waiter, &result);
        // A lock taken just before the cancel is released when the descriptor is closed.
        return false;
    }
    return result == &waitingOn;
}
} // namespace

SettingsFileLock::SettingsFileLock (const juce::File& lockFile, std::chrono::milliseconds maxWait)
    : inProcess (inProcessLockFor (lockFile.getFullPathName())), inProcessTurn (*inProcess, std::defer_lock)
{
    const auto deadline = Clock::now() + maxWait;
    if (! inProcessTurn.try_lock_until (deadline))
        return;
    descriptor = openLockFile (lockFile);
    locked = descriptor >= 0 && lockBefore (descriptor, deadline);
}

SettingsFileLock::~SettingsFileLock()
{
    if (descriptor >= 0)
        ::close (descriptor); // releases the file lock before the next thread's turn
}
} // namespace zr::tz
