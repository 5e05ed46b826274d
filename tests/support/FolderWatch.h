#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include <sys/inotify.h>
#include <unistd.h>

namespace zr::tz::testing
{
/** What the system reports (inotify) of a folder and of the folders below it as they were
    when the watch began: how often a watched folder was opened, as every listing of a
    folder opens it, and which entries were created in one. The kernel queues an event
    before the call that caused it returns, so a read afterwards sees every one. */
class FolderWatch
{
public:
    explicit FolderWatch (const juce::File& folder) : descriptor (::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC))
    {
        // Listed before any watch begins, so the listing is not counted.
        const auto below = folder.findChildFiles (juce::File::findDirectories, true, "*");
        watch (folder);
        for (const auto& each : below)
            watch (each);
    }

    ~FolderWatch()
    {
        if (descriptor >= 0)
            ::close (descriptor);
    }

    FolderWatch (const FolderWatch&) = delete;
    FolderWatch& operator= (const FolderWatch&) = delete;

    bool isWatching() const { return descriptor >= 0 && watches > 0 && watches == wanted; }

    /** How often a watched folder was opened since the last call. */
    int takeFolderOpens()
    {
        readEvents();
        return std::exchange (folderOpens, 0);
    }

    /** The names of the entries created in the watched folders since the last call. */
    juce::StringArray takeCreatedNames()
    {
        readEvents();
        return std::exchange (createdNames, {});
    }

private:
    void watch (const juce::File& folder)
    {
        ++wanted;
        if (descriptor >= 0 &&
            ::inotify_add_watch (descriptor, folder.getFullPathName().toRawUTF8(), IN_OPEN | IN_CREATE) >= 0)
            ++watches;
    }

    void readEvents()
    {
        alignas (inotify_event) std::array<char, 65536> buffer {};
        for (;;)
        {
            const auto length = ::read (descriptor, buffer.data(), buffer.size());
            if (length <= 0)
                return;
            for (size_t offset = 0; offset < static_cast<size_t> (length);)
            {
                inotify_event event {};
                std::memcpy (&event, buffer.data() + offset, sizeof (event));
                const auto* name = buffer.data() + offset + sizeof (event);
                // A folder's own opening carries no name; the same opening seen from the
                // watched folder above it (with the folder's name) is not counted twice.
                if ((event.mask & IN_OPEN) != 0 && (event.mask & IN_ISDIR) != 0 && event.len == 0)
                    ++folderOpens;
                if ((event.mask & IN_CREATE) != 0 && event.len > 0)
                    createdNames.add (juce::String::fromUTF8 (name));
                offset += sizeof (event) + event.len;
            }
        }
    }

    int descriptor;
    int wanted = 0;
    int watches = 0;
    int folderOpens = 0;
    juce::StringArray createdNames;
};
} // namespace zr::tz::testing
