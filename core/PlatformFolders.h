#pragma once

#include <juce_core/juce_core.h>

namespace zr::tz
{
/** Where the plug-in keeps its files on this platform. Everything is derived from a
    handful of base folders so that a test can point all of them at a temporary folder
    with setRootForTesting.

    - home: the user's home folder ($HOME)
    - documents: the user's documents folder
    - user application data: the per-user settings folder (~/.config)
    - common application data: the all-users data folder; system-wide (/var/lib) where it is
      writable, otherwise a per-user folder (~/.local/share) that no per-user store shares */
class PlatformFolders
{
public:
    static juce::File home();
    static juce::File documents();
    static juce::File userApplicationData();
    static juce::File commonApplicationData();

    /** Redirects every folder below root (home, Documents, config, common); an empty
        File restores the real folders. */
    static void setRootForTesting (const juce::File& root);
};
} // namespace zr::tz
