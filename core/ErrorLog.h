#pragma once

#include <string>

namespace zr::tz
{
/** The plain-text log of engine failures, "corvanta.error.log" in the user's home folder.
    One stream per loaded library, shared by every instance; the file is opened (and
    truncated) at the first message, so a session in which nothing fails leaves an
    existing file alone. Lines are written whole under one lock; a file that cannot be
    opened or written loses its messages silently. */
class ErrorLog
{
public:
    static constexpr const char* fileName = "corvanta.error.log";

    /** Writes message and a line end, then flushes. Safe from any thread. */
    static void write (const std::string& message);

    /** The path the log is (or will be) written to. */
    static std::string path();
};
} // namespace zr::tz
