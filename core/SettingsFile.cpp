/*
 * Keeps one settings store in a file that is read again on every access. readFromDisk classifies
 * and parses the file, and the getters take their values from that read. Each change runs under
 * the shared lock through change, which rereads the file, applies the edit and writes the whole
 * file. Files that parse only in part, or not at all, are set aside by keepAside before a write
 * replaces them.
 */
#include "SettingsFile.h"

#include "AtomicFileWriter.h"
#include "FolderCreation.h"
#include "SettingsFileFormat.h"

namespace zr::tz
{
// What one read of the file found: its condition, its raw bytes when loaded, and the keys that
// parsed.
struct SettingsFile::OnDisk
{
    enum class Condition
    {
        absent,
        readable,
        /** Some entries could not be read. */
        partlyReadable,
        /** Not a settings file we can read (damaged, too large). */
        unreadable,
        /** There, but its bytes could not be loaded: nothing may replace it. */
        unloadable
    };

    Condition condition = Condition::absent;
    juce::MemoryBlock bytes;
    juce::StringPairArray values {false};
};

SettingsFile::SettingsFile (juce::File fileToUse, std::chrono::milliseconds maxWait)
    : file (std::move (fileToUse)), lockFile (file.getSiblingFile (file.getFileName() + ".lock")), maxLockWait (maxWait)
{
}

juce::File SettingsFile::getUnreadableCopy() const
{
    return file.getSiblingFile (file.getFileName() + ".unreadable");
}

SettingsFile::OnDisk SettingsFile::readFromDisk() const
{
    using Condition = OnDisk::Condition;
    OnDisk onDisk;
    if (! file.existsAsFile())
        return onDisk;
    // The size is checked before loading, so an oversized file is never read into memory and reads
    // as empty.
    if (file.getSize() > static_cast<juce::int64> (SettingsFileFormat::maxFileBytes))
    {
        onDisk.condition = Condition::unreadable;
        return onDisk;
    }
    if (! file.loadFileAsData (onDisk.bytes))
    {
        onDisk.condition = Condition::unloadable;
        return onDisk;
    }
    const auto contents =
        SettingsFileFormat::read (static_cast<const char*> (onDisk.bytes.getData()), onDisk.bytes.getSize());
    if (! contents.has_value())
    {
        onDisk.condition = Condition::unreadable;
        return onDisk;
    }
    onDisk.condition = contents->complete ? Condition::readable : Condition::partlyReadable;
    onDisk.values = contents->values;
    return onDisk;
}

bool SettingsFile::keepAside (const OnDisk& onDisk) const
{
    switch (onDisk.condition)
    {
    case OnDisk::Condition::partlyReadable:
        // Copied, not moved: other instances keep reading the keys it holds meanwhile.
        return AtomicFileWriter::replaceWith (getUnreadableCopy(), onDisk.bytes.getData(), onDisk.bytes.getSize());
    case OnDisk::Condition::unreadable:
        // Reads as empty where it is, so moving it changes nothing any reader sees.
        return file.moveFileTo (getUnreadableCopy());
    case OnDisk::Condition::absent:
    case OnDisk::Condition::readable:
    case OnDisk::Condition::unloadable:
        break;
    }
    return true;
}

juce::StringPairArray SettingsFile::getAllProperties() const
{
    return readFromDisk().values;
}

juce::String SettingsFile::getValue (const juce::String& key, const juce::String& defaultValue) const
{
    const auto values = getAllProperties();
    // Checked explicitly so that a stored empty value is returned as such, and only a missing key
    // yields the default.
    return values.containsKey (key) ? values[key] : defaultValue;
}

bool SettingsFile::containsKey (const juce::String& key) const
{
    return getAllProperties().containsKey (key);
}

bool SettingsFile::setValue (const juce::String& key, const juce::var& value)
{
    if (key.isEmpty())
        return false;
    return change ([&] (juce::StringPairArray& values) { values.set (key, value.toString()); });
}

bool SettingsFile::removeValue (const juce::String& key)
{
    if (key.isEmpty())
        return false;
    return change ([&] (juce::StringPairArray& values) { values.remove (juce::StringRef (key)); });
}

bool SettingsFile::clear()
{
    return change ([] (juce::StringPairArray& values) { values.clear(); });
}

bool SettingsFile::change (const std::function<void (juce::StringPairArray&)>& edit)
{
    // The folder is made before locking because the lock file lies in that same folder.
    if (makeFolder (file.getParentDirectory()).failed())
        return false;
    const SettingsFileLock lock (lockFile, maxLockWait);
    if (! lock.isLocked())
        return false;

    const auto onDisk = readFromDisk();
    // An existing file whose bytes could not be loaded is never overwritten, since what it holds
    // is unknown.
    if (onDisk.condition == OnDisk::Condition::unloadable)
        return false;
    auto changed = onDisk.values;
    edit (changed);
    // A write is skipped only when the file already holds exactly this result in readable form:
    // readable and unchanged, or missing and still empty. So clearing a missing store creates no
    // file. A partly readable file is always rewritten, even when the edit changes nothing.
    const bool asStored = onDisk.condition == OnDisk::Condition::readable ||
                          (onDisk.condition == OnDisk::Condition::absent && changed.size() == 0);
    if (asStored && changed == onDisk.values)
        return true;

    const auto text = SettingsFileFormat::write (changed);
    // The text is made first, so an oversized result moves nothing aside; if keeping the old bytes
    // fails, the file is not replaced.
    return text.has_value() && keepAside (onDisk) && AtomicFileWriter::replaceWith (file, text->data(), text->size());
}
} // namespace zr::tz
