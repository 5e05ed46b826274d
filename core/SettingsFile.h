#pragma once

#include "SettingsFileLock.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <functional>

namespace zr::tz
{
/** One settings store on disk, shared by every plug-in instance in every process.

    Reads come from the file as it is now, so a key another instance stored is seen at
    once. A change is merged into the file under a lock that instances and processes share
    (SettingsFileLock): the file is read again, this change applied, and the result written
    whole by AtomicFileWriter, so no instance erases what another stored. A change that
    cannot be written is reported to the caller and leaves the store as the disk holds it.

    A missing file reads as empty, and so does one that cannot be read at all; one with
    entries that cannot be read reads without them (SettingsFileFormat). Before a change
    replaces such a file, its bytes are kept beside it (getUnreadableCopy), so a write
    never silently drops keys it could not read. */
class SettingsFile
{
public:
    explicit SettingsFile (juce::File file, std::chrono::milliseconds maxLockWait = SettingsFileLock::defaultMaxWait);

    SettingsFile (const SettingsFile&) = delete;
    SettingsFile& operator= (const SettingsFile&) = delete;

    const juce::File& getFile() const noexcept { return file; }
    /** Where a file that could not be read whole is kept when a change replaces it. */
    juce::File getUnreadableCopy() const;

    juce::String getValue (const juce::String& key, const juce::String& defaultValue = {}) const;
    bool containsKey (const juce::String& key) const;
    juce::StringPairArray getAllProperties() const;

    /** Stores the value's text; true when it reached the disk. */
    bool setValue (const juce::String& key, const juce::var& value);
    /** True when the key is gone from the disk. */
    bool removeValue (const juce::String& key);
    /** Removes every key; true when the file on disk is empty. */
    bool clear();

private:
    struct OnDisk;

    OnDisk readFromDisk() const;
    bool keepAside (const OnDisk& onDisk) const;
    bool change (const std::function<void (juce::StringPairArray&)>& edit);

    const juce::File file;
    const juce::File lockFile;
    const std::chrono::milliseconds maxLockWait;
};
} // namespace zr::tz
