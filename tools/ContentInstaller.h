#pragma once

#include <juce_core/juce_core.h>

namespace zr::tz
{
/** Puts the shipped content where the plug-in looks for it, for the user who runs it: the
    factory presets into the factory preset folder that "Restore factory presets" copies
    from, and the manual where the information menu's "Manual" opens it. Both lie in the
    all-users data folder as the plug-in resolves it.

    Only the shipped files are written. Everything else in those folders (the all-users
    settings beside the manual, files a user put there) stays as it is, and the user's own
    preset folder is never touched. A shipped file replaces its earlier version: it is
    written beside its target first and then takes its place, so a failed copy leaves the
    earlier version whole. */
class ContentInstaller
{
public:
    /** Copies every preset file below source to the same place below the factory preset
        folder; the number copied is added to installed. Fails when source holds no preset
        file or a file cannot be written (the files copied before it stay). */
    static juce::Result installFactoryPresets (const juce::File& source, int& installed);

    /** Copies the manual to the file the information menu opens. */
    static juce::Result installManual (const juce::File& manual);
};
} // namespace zr::tz
