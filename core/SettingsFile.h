#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <mutex>
#include <optional>

namespace zr::tz
{
/** One settings store on disk, shared by every plug-in instance in every process.

    Reads come from the file as it is now, so a key another instance stored is seen at
    once. A change is merged into the file under a lock that instances and processes
    share (a lock file beside it): the file is read again, this change applied, and the
    result written whole by AtomicFileWriter, so no instance erases what another stored.
    A change that cannot be written stays visible to this object and goes out with its
    next write. A missing or unreadable file reads as empty (SettingsFileFormat). */
class SettingsFile
{
public:
    explicit SettingsFile (juce::File file);

    SettingsFile (const SettingsFile&) = delete;
    SettingsFile& operator= (const SettingsFile&) = delete;

    const juce::File& getFile() const noexcept { return file; }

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
    /** A key's new text, or nothing for a removed key. */
    using Changes = std::map<juce::String, std::optional<juce::String>>;

    juce::StringPairArray readFromDisk() const;
    juce::StringPairArray withUnsavedChanges (juce::StringPairArray values) const;
    bool change (const juce::String& key, std::optional<juce::String> text);
    bool saveChanges();

    const juce::File file;
    const juce::File lockFile;
    mutable std::mutex lock;
    /** Guarded by lock: changes not yet on disk. */
    Changes unsaved;
};
} // namespace zr::tz
