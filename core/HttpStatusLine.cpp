/*
 * Reads the status code from an HTTP status line by consuming it left to right: the line break,
 * the "HTTP/" prefix, a version, one space, then three digits. Any line that strays from that
 * shape is rejected.
 */
#include "HttpStatusLine.h"

namespace zr::tz
{
namespace
{
constexpr std::string_view protocolPrefix {"HTTP/"};
constexpr std::size_t statusCodeDigits = 3;

bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}

std::string_view withoutLineBreak (std::string_view line)
{
    if (! line.empty() && line.back() == '\n')
        line.remove_suffix (1);
    if (! line.empty() && line.back() == '\r')
        line.remove_suffix (1);
    return line;
}

/** Removes a leading version ("1", "1.1", "2") and reports whether there was one. */
bool skipVersion (std::string_view& text)
{
    if (text.empty() || ! isDigit (text.front()))
        return false;
    text.remove_prefix (1);
    if (text.empty() || text.front() != '.')
        return true;
    // A dot needs a digit after it, and only one minor digit is taken: "1.10 200" leaves "0 200",
    // which the space check then rejects.
    if (text.size() < 2 || ! isDigit (text[1]))
        return false;
    text.remove_prefix (2);
    return true;
}
} // namespace

std::optional<int> readHttpStatusCode (std::string_view line)
{
    auto text = withoutLineBreak (line);
    if (text.substr (0, protocolPrefix.size()) != protocolPrefix)
        return std::nullopt;
    text.remove_prefix (protocolPrefix.size());
    if (! skipVersion (text) || text.empty() || text.front() != ' ')
        return std::nullopt;
    text.remove_prefix (1);

    if (text.size() < statusCodeDigits)
        return std::nullopt;
    int code = 0;
    for (std::size_t i = 0; i < statusCodeDigits; ++i)
    {
        if (! isDigit (text[i]))
            return std::nullopt;
        code = code * 10 + (text[i] - '0');
    }
    text.remove_prefix (statusCodeDigits);
    // A digit or other character right after the code fails the line: "2000" is not read as 200.
    if (! text.empty() && text.front() != ' ')
        return std::nullopt;
    return code;
}
} // namespace zr::tz
