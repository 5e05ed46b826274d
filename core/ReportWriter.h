#pragma once

#include <ostream>
#include <string>

namespace zr::tz
{
/** Writes one bracketed block of a timing report:

        [name] {
          [child](values)
        }

    A writer has written its "[name]" but holds back the " {" until its first child is
    opened, so a block without children stays on one line. Writers are small values that
    share the report's stream; a closed writer (no stream) writes nothing. */
class ReportWriter
{
public:
    ReportWriter (std::ostream* stream, bool pendingOpen, int depth) noexcept;

    /** Opens the block if needed, then writes the child's indented "[name]". */
    ReportWriter openChild (const std::string& name);

    /** Writes two spaces per depth level; a closed writer gets a stream that ignores writes. */
    std::ostream& indent();

    /** Ends the block ("}" on its own line when it has children) or the line. */
    void close();

    std::ostream* getStream() const noexcept { return stream; }

private:
    std::ostream* stream;
    bool pendingOpen;
    int depth;
};
} // namespace zr::tz
