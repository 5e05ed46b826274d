#include "ErrorLogWriter.h"

#include "ErrorLog.h"
#include "LogLineQueue.h"

#include <algorithm>
#include <string>

namespace zr::tz
{
namespace
{
constexpr int stopTimeoutMs = 10000;
} // namespace

ErrorLogWriter::ErrorLogWriter() : juce::Thread ("Error log writer")
{
    // A thread that cannot start leaves the lines queued until their log goes away.
    static_cast<void> (startThread());
}

ErrorLogWriter::~ErrorLogWriter()
{
    stopThread (stopTimeoutMs);
    flush();
}

void ErrorLogWriter::add (LogLineQueue& log)
{
    const std::lock_guard<std::mutex> guard (lock);
    logs.push_back (&log);
}

void ErrorLogWriter::remove (LogLineQueue& log)
{
    const std::lock_guard<std::mutex> guard (lock);
    drain (log);
    logs.erase (std::remove (logs.begin(), logs.end(), &log), logs.end());
}

void ErrorLogWriter::flush()
{
    const std::lock_guard<std::mutex> guard (lock);
    for (auto* log : logs)
        drain (*log);
}

void ErrorLogWriter::run()
{
    while (! threadShouldExit())
    {
        flush();
        wait (drainIntervalMs);
    }
}

void ErrorLogWriter::drain (LogLineQueue& log)
{
    while (const auto* text = log.pop())
        ErrorLog::write (text);
    // Lines that found the queue full come after the ones it held; say how many once the
    // queue is empty.
    if (const auto dropped = log.takeNewlyDropped(); dropped > 0)
        ErrorLog::write (std::to_string (dropped) + (dropped == 1 ? " log line dropped" : " log lines dropped"));
}
} // namespace zr::tz
