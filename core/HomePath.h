#pragma once

#include <string>
#include <vector>

namespace zr::tz
{
/** A small path value: an optional drive (text before the first ':'), an optional root
    "/" and the non-empty components. Backslashes count as separators, so paths written
    on Windows parse the same way. */
struct HomePath
{
    std::string drive;
    std::string root;
    std::vector<std::string> parts;

    HomePath() = default;
    explicit HomePath (const char* text);
    explicit HomePath (const std::string& text);

    /** The user's home folder; "." when it is not known. */
    static HomePath home();

    /** A copy of a with b's components appended; b's drive and root are ignored. */
    static HomePath join (const HomePath& a, const HomePath& b);

    void append (const std::vector<std::string>& components);

    /** "drive:/" or the root, then the components joined with '/'. */
    std::string toString() const;

    static std::string normaliseSeparators (std::string text);
};
} // namespace zr::tz
