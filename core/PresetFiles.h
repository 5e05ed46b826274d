#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace zr::tz
{
/** Where preset files live, how a preset is named from its file and back, and how a
    preset file is written.

    A preset file (".zrp") holds a whole state tree in JUCE's binary value-tree form. Names
    use this platform's separator ("/"); a name that a Windows build stored with "\" still
    finds its file. Paths are always built with juce::File, never by joining text. */
class PresetFiles
{
public:
    static constexpr const char* extension = ".zrp";

    /** The per-user preset folder used while none is stored: "Corvanta Audio/Varnoth" in
        the user's documents folder. */
    static juce::File defaultFolder();

    /** The shipped factory presets: "Corvanta/Factory Presets/Varnoth" in the all-users
        data folder. */
    static juce::File factoryFolder();

    /** The folder a stored path names; the default folder when the text is not an absolute
        path, so that no operation ever runs against a folder relative to the host's
        working directory. */
    static juce::File folderFromText (const juce::String& path);

    /** The file that "Set as default" writes: "Default Setting.zrp" in the folder. */
    static juce::File defaultPresetFile (const juce::File& folder);

    /** Whether the file lies anywhere below the folder (a save there becomes current). */
    static bool isInsideFolder (const juce::File& file, const juce::File& folder);

    /** The name a loaded or saved file becomes current under: the path relative to the
        folder (with ".." steps, or the full path when the two share only the root), without
        a trailing ".zrp" (case-sensitive). The folders stay in the name so that a restored
        session finds this very file again, never one of the same name elsewhere. */
    static juce::String presetName (const juce::File& file, const juce::File& folder);

    /** The file a stored name refers to, accepting "\" as well as "/" between folders; a
        plain name means a file at the top of the folder. */
    static juce::File fileForName (const juce::File& folder, const juce::String& name);

    /** A file whose write permission is removed (the read-only attribute) or that this
        process may not write. Permission bits count even for an administrator. */
    static bool isReadOnlyFile (const juce::File& file);

    /** Writes the tree to the file, replacing it whole (AtomicFileWriter), so a failed write
        (a missing folder, no permission, a full disk, a write cut short) leaves any earlier
        file as it was. Fails, saying why in words a user can act on, when the target is a
        folder or a read-only file, when its folder is missing, or when the write fails. */
    [[nodiscard]] static juce::Result writeTree (const juce::ValueTree& tree, const juce::File& file);
};
} // namespace zr::tz
