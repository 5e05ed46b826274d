#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <memory>
#include <mutex>

namespace zr::tz
{
/** Exclusive use of one settings file for a read and a write, across the threads of this
    process and across processes (a lock file beside the settings file).

    Threads of this process queue in-process first, so at most one of them waits for the
    file lock at a time. That one blocks in flock(): the kernel wakes it as soon as the
    holder lets go, so no waiter misses its turn between polling ticks. Both waits together
    end at maxWait, which only a holder that has stopped (a suspended or stalled process)
    ever reaches: a holder keeps the lock for one read and one write of a small file. */
class SettingsFileLock
{
public:
    /** Far above the wait that dozens of processes writing at once cause. */
    static constexpr std::chrono::milliseconds defaultMaxWait {10000};

    SettingsFileLock (const juce::File& lockFile, std::chrono::milliseconds maxWait);
    ~SettingsFileLock();

    SettingsFileLock (const SettingsFileLock&) = delete;
    SettingsFileLock& operator= (const SettingsFileLock&) = delete;

    bool isLocked() const noexcept { return locked; }

private:
    std::shared_ptr<std::timed_mutex> inProcess;
    std::unique_lock<std::timed_mutex> inProcessTurn;
    int descriptor = -1;
    bool locked = false;
};
} // namespace zr::tz
