#pragma once

#include <juce_core/juce_core.h>

namespace zr::tz
{
/** Listing of one level of the preset folder tree, in the order the preset menu shows it:
    ascending by full path, ignoring letter case (names that differ only in case follow
    each other in a fixed order). */
class PresetFolderScan
{
public:
    /** The folders directly inside folder. */
    static juce::Array<juce::File> listSubFolders (const juce::File& folder);

    /** The preset files directly inside folder: files whose extension is ".zrp" in any case,
        except hidden ones. A hidden file is never the user's preset but, for example, the
        temporary file of a save in progress, or one that a crash in mid-save left behind. */
    static juce::Array<juce::File> listPresetFiles (const juce::File& folder);

    /** The folder's path with every symbolic link resolved, to recognise a folder reached
        twice; the plain path when it cannot be resolved. */
    static juce::String canonicalPath (const juce::File& folder);
};
} // namespace zr::tz
