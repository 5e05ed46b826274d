#pragma once

#include <juce_core/juce_core.h>

#include <mutex>
#include <vector>

namespace zr::tz
{
class LogLineQueue;

/** The thread that moves the lines audio threads queue (LogLineQueue) into the error
    log, so that no audio thread ever waits for the file or its lock. One per loaded library
    while any AudioThreadLog exists (reach it through juce::SharedResourcePointer); it
    looks at the queues a few times a second and writes each queue's lines in order,
    followed by a line with the number of lines the queue had no room for. */
class ErrorLogWriter : private juce::Thread
{
public:
    /** How long a queued line may wait before it is written. */
    static constexpr int drainIntervalMs = 100;

    ErrorLogWriter();
    ~ErrorLogWriter() override;

    void add (LogLineQueue& log);
    /** Writes what log still holds, then forgets it. */
    void remove (LogLineQueue& log);

    /** Writes every queued line now, from the calling thread (never an audio thread). */
    void flush();

private:
    void run() override;
    void drain (LogLineQueue& log);

    /** Guards logs and makes the one reader of every queue whoever holds it. */
    std::mutex lock;
    std::vector<LogLineQueue*> logs;

    JUCE_DECLARE_NON_COPYABLE (ErrorLogWriter)
};
} // namespace zr::tz
