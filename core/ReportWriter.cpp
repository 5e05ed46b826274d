/*
 * Writes nested, indented blocks of a text report through small writer values that share one
 * stream. Each writer delays its block's opening brace until a child appears.
 */
#include "ReportWriter.h"

namespace zr::tz
{
namespace
{
std::ostream& discardingStream()
{
    // No buffer: every write only sets the stream's bad bit.
    thread_local std::ostream discard (nullptr);
    return discard;
}
} // namespace

ReportWriter::ReportWriter (std::ostream* target, bool open, int level) noexcept
    : stream (target), pendingOpen (open), depth (level)
{
}

ReportWriter ReportWriter::openChild (const std::string& name)
{
    // Only the first child writes " {" after the parent's name; later children find pendingOpen
    // already false.
    if (stream != nullptr && pendingOpen)
    {
        *stream << " {\n";
        pendingOpen = false;
    }

    ReportWriter child (stream, true, depth + 1);
    child.indent() << "[" << name << "]";
    return child;
}

std::ostream& ReportWriter::indent()
{
    if (stream == nullptr)
        return discardingStream();
    for (int level = 0; level < depth; ++level)
        *stream << "  ";
    return *stream;
}

void ReportWriter::close()
{
    if (stream == nullptr)
        return;
    if (! pendingOpen)
        indent() << "}";
    *stream << "\n";
    // Clearing the stream makes a second close, and any later indent, write nothing.
    stream = nullptr;
}
} // namespace zr::tz
