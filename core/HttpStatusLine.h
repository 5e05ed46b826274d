#pragma once

#include <optional>
#include <string_view>

namespace zr::tz
{
/** The status code of an HTTP/1.x or HTTP/2 status line ("HTTP/1.1 200 OK"), or nothing
    when the line is not one: "HTTP/", a major version digit with an optional ".minor" digit,
    one space, exactly three digits, then the end of the line or a space and any reason.
    A trailing line break is ignored. */
std::optional<int> readHttpStatusCode (std::string_view line);
} // namespace zr::tz
