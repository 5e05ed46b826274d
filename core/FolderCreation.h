#pragma once

#include <juce_core/juce_core.h>

namespace zr::tz
{
/** Makes the folder and every missing folder above it. Another process may make one of
    them at the same moment, which fails our own mkdir; the folder is there all the same,
    so that counts as made. Fails, saying why in words a user can act on, when a file stands
    where a folder belongs or the system refuses (no permission, a full disk). */
[[nodiscard]] juce::Result makeFolder (const juce::File& folder);
} // namespace zr::tz
