#pragma once

#include <juce_core/juce_core.h>

namespace zr::tz
{
/** Replaces a file whole, or not at all.

    The bytes go to a hidden file beside the target, are read back and compared, and only
    then take the target's place by a rename. The read-back matters: a write() that stops
    short (a full disk, a file-size limit) is not reported by JUCE's stream flush, and
    without it a truncated file would replace a good one.

    The temporary file's name ends in ".tmp", never in the target's extension, so nothing
    that looks for files of the target's kind (the preset menu, for one) takes a save in
    progress, or one that a crash left behind, for such a file. */
class AtomicFileWriter
{
public:
    /** False, with the target as it was and no temporary file left, when anything fails. */
    [[nodiscard]] static bool replaceWith (const juce::File& target, const void* data, size_t numBytes);
};
} // namespace zr::tz
