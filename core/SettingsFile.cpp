#include "SettingsFile.h"

#include "AtomicFileWriter.h"
#include "SettingsFileFormat.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zr::tz
{
namespace
{
/** An exclusive lock on a lock file. flock() locks belong to an open file, so two
    instances in one process exclude each other as two processes do. A holder keeps it for
    one read and one write of a small file; after a couple of seconds the wait ends and
    the change is kept for a later write instead. */
class CrossProcessLock
{
public:
    explicit CrossProcessLock (const juce::File& lockFile)
    {
        // A lock file that another account created may be read-only to us; flock() works
        // on a read-only descriptor too.
        const auto path = lockFile.getFullPathName().toRawUTF8();
        descriptor = ::open (path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (descriptor < 0)
            descriptor = ::open (path, O_RDONLY | O_CLOEXEC);

        constexpr int attempts = 400;
        constexpr int pauseMs = 5;
        for (int i = 0; descriptor >= 0 && i < attempts; ++i)
        {
            if (::flock (descriptor, LOCK_EX | LOCK_NB) == 0)
            {
                locked = true;
                return;
            }
            juce::Thread::sleep (pauseMs);
        }
    }

    ~CrossProcessLock()
    {
        if (descriptor >= 0)
            ::close (descriptor); // releases the lock
    }

    CrossProcessLock (const CrossProcessLock&) = delete;
    CrossProcessLock& operator= (const CrossProcessLock&) = delete;

    bool isLocked() const noexcept { return locked; }

private:
    int descriptor = -1;
    bool locked = false;
};
} // namespace

SettingsFile::SettingsFile (juce::File fileToUse)
    : file (std::move (fileToUse)), lockFile (file.getSiblingFile (file.getFileName() + ".lock"))
{
}

juce::StringPairArray SettingsFile::readFromDisk() const
{
    juce::MemoryBlock bytes;
    if (! file.existsAsFile() || file.getSize() > static_cast<juce::int64> (SettingsFileFormat::maxFileBytes) ||
        ! file.loadFileAsData (bytes))
        return juce::StringPairArray (false);
    auto values = SettingsFileFormat::read (static_cast<const char*> (bytes.getData()), bytes.getSize());
    return values.has_value() ? *values : juce::StringPairArray (false);
}

juce::StringPairArray SettingsFile::withUnsavedChanges (juce::StringPairArray values) const
{
    for (const auto& [key, text] : unsaved)
    {
        if (text.has_value())
            values.set (key, *text);
        else
            values.remove (juce::StringRef (key));
    }
    return values;
}

juce::StringPairArray SettingsFile::getAllProperties() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return withUnsavedChanges (readFromDisk());
}

juce::String SettingsFile::getValue (const juce::String& key, const juce::String& defaultValue) const
{
    const auto values = getAllProperties();
    return values.containsKey (key) ? values[key] : defaultValue;
}

bool SettingsFile::containsKey (const juce::String& key) const
{
    return getAllProperties().containsKey (key);
}

bool SettingsFile::setValue (const juce::String& key, const juce::var& value)
{
    return change (key, value.toString());
}

bool SettingsFile::removeValue (const juce::String& key)
{
    return change (key, std::nullopt);
}

bool SettingsFile::clear()
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto visible = withUnsavedChanges (readFromDisk());
    for (const auto& key : visible.getAllKeys())
        unsaved[key] = std::nullopt;
    return saveChanges();
}

bool SettingsFile::change (const juce::String& key, std::optional<juce::String> text)
{
    if (key.isEmpty())
        return false;
    const std::lock_guard<std::mutex> guard (lock);
    unsaved[key] = std::move (text);
    return saveChanges();
}

bool SettingsFile::saveChanges()
{
    if (! file.getParentDirectory().createDirectory())
        return false;
    const CrossProcessLock crossProcess (lockFile);
    if (! crossProcess.isLocked())
        return false;

    const auto onDisk = readFromDisk();
    const auto merged = withUnsavedChanges (onDisk);
    if (merged == onDisk && (file.existsAsFile() || merged.size() == 0))
    {
        unsaved.clear();
        return true;
    }
    const auto text = SettingsFileFormat::write (merged);
    if (! text.has_value() || ! AtomicFileWriter::replaceWith (file, text->data(), text->size()))
        return false;
    unsaved.clear();
    return true;
}
} // namespace zr::tz
