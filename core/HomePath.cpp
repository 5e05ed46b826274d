/*
 * Parses path text into a drive, a root and components, and turns it back into text. The
 * constructor turns backslashes into slashes and takes the text before the first colon as the
 * drive. A leading slash becomes the root, and the rest is split on slashes with empty components
 * dropped.
 */
#include "HomePath.h"

#include "PlatformFolders.h"

#include <algorithm>

namespace zr::tz
{
HomePath::HomePath (const char* text) : HomePath (std::string (text != nullptr ? text : "")) { }

HomePath::HomePath (const std::string& text)
{
    auto rest = normaliseSeparators (text);

    if (const auto colon = rest.find (':'); colon != std::string::npos)
    {
        drive = rest.substr (0, colon);
        rest.erase (0, colon + 1);
    }

    if (! rest.empty() && rest.front() == '/')
    {
        root = "/";
        rest.erase (0, 1);
    }

    std::size_t start = 0;
    // Running start up to rest.size() inclusive takes the last component: "a//b/" yields "a" and
    // "b", with the empty pieces skipped.
    while (start <= rest.size())
    {
        const auto end = std::min (rest.find ('/', start), rest.size());
        if (end > start)
            parts.push_back (rest.substr (start, end - start));
        start = end + 1;
    }
}

HomePath HomePath::home()
{
    const auto folder = PlatformFolders::home().getFullPathName().toStdString();
    return HomePath (folder.empty() ? std::string ("./") : folder);
}

HomePath HomePath::join (const HomePath& a, const HomePath& b)
{
    auto joined = a;
    joined.append (b.parts);
    return joined;
}

void HomePath::append (const std::vector<std::string>& components)
{
    parts.insert (parts.end(), components.begin(), components.end());
}

std::string HomePath::toString() const
{
    // A drive always gets ":/" whatever the root, so "C:x" prints as "C:/x".
    std::string text = drive.empty() ? root : drive + ":/";
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : "/") + parts[i];
    return text;
}

std::string HomePath::normaliseSeparators (std::string text)
{
    std::replace (text.begin(), text.end(), '\\', '/');
    return text;
}
} // namespace zr::tz
