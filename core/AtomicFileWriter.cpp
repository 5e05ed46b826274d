#include "AtomicFileWriter.h"

#include <cstring>

namespace zr::tz
{
namespace
{
/** Output buffer of a write; the files written this way take a few kilobytes. */
constexpr size_t writeBufferBytes = 16384;
/** Ends the temporary file's name in place of the target's own extension. */
constexpr const char* temporaryExtension = ".tmp";

bool holdsExactly (const juce::File& file, const void* data, size_t numBytes)
{
    if (file.getSize() != static_cast<juce::int64> (numBytes))
        return false;
    juce::MemoryBlock onDisk;
    return file.loadFileAsData (onDisk) && onDisk.getSize() == numBytes &&
           (numBytes == 0 || std::memcmp (onDisk.getData(), data, numBytes) == 0);
}
} // namespace

bool AtomicFileWriter::replaceWith (const juce::File& target, const void* data, size_t numBytes)
{
    // JUCE names a temporary after the file it is given, keeping that file's extension:
    // it is given the target's name with another extension added (".Bass.zrp_temp1dce01ab.tmp").
    const juce::TemporaryFile temporary (target.getSiblingFile (target.getFileName() + temporaryExtension),
                                         juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream stream (temporary.getFile(), writeBufferBytes);
        if (! stream.openedOk())
            return false;
        const bool written = stream.write (data, numBytes);
        stream.flush();
        if (! written || stream.getStatus().failed())
            return false;
    }
    if (! holdsExactly (temporary.getFile(), data, numBytes))
        return false;
    return temporary.getFile().replaceFileIn (target);
}
} // namespace zr::tz
