#pragma once

namespace zr::tz::web
{
/** The maker's web pages the editor opens. These fixed addresses are the only ones ever
    opened: nothing read from the update document, a state block or a preset reaches the
    browser. */
inline constexpr const char* websiteAddress = "https://www.example.com/";
/** Where a customer downloads the newest version. */
inline constexpr const char* accountPageAddress = "https://www.example.com/my-account/";
} // namespace zr::tz::web
