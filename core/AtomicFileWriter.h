#pragma once

#include <juce_core/juce_core.h>

namespace zr::tz
{
/** Replaces a file whole, or not at all.

    The bytes go to a hidden file beside the target, are read back and compared, and only
    then take the target's place by a rename. The read-back matters: a write() that stops
    short (a full disk, a file-size limit) is not reported by JUCE's stream flush, and
    without it a truncated file would replace a good one. */
class AtomicFileWriter
{
public:
    /** False, with the target as it was and no temporary file left, when anything fails. */
    [[nodiscard]] static bool replaceWith (const juce::File& target, const void* data, size_t numBytes);
};
} // namespace zr::tz
