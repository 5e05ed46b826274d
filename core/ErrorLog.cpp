/*
 * Writes messages to one log file per library: a function-local static holds the stream, its lock
 * and whether an open was tried, and write opens it on first use.
 */
#include "ErrorLog.h"

#include "HomePath.h"

#include <fstream>
#include <mutex>

namespace zr::tz
{
namespace
{
struct SharedLog
{
    std::mutex lock;
    std::ofstream stream;
    bool opened = false;
};

SharedLog& sharedLog()
{
    static SharedLog log;
    return log;
}
} // namespace

std::string ErrorLog::path()
{
    return HomePath::join (HomePath::home(), HomePath (fileName)).toString();
}

void ErrorLog::write (const std::string& message)
{
    auto& log = sharedLog();
    const std::lock_guard<std::mutex> guard (log.lock);

    // Opened once per library load; a failed open is not retried.
    if (! log.opened)
    {
        log.opened = true;
        log.stream.open (path(), std::ios::out | std::ios::trunc);
    }

    // A failed open or write leaves the stream's error state set, so later messages are dropped.
    if (log.stream.good())
        log.stream << message << std::endl;
}
} // namespace zr::tz
