/*
 * Copies shipped files into the all-users locations where the plug-in looks for them. Every copy
 * goes through copyReplacing, which writes to a hidden temporary file beside the target and then
 * swaps it in, so a failed write leaves the earlier file in place. installFactoryPresets copies
 * the source tree to the same relative paths below the factory folder and stops at the first
 * failure; installManual copies a single file.
 */
#include "ContentInstaller.h"

#include <IPlugin.h>
#include <MainMenuBar.h>
#include <PresetFiles.h>

namespace zr::tz
{
namespace
{
/** Copies source over target, creating target's folders: the bytes go to a hidden file
    beside target, which then takes its place. */
juce::Result copyReplacing (const juce::File& source, const juce::File& target)
{
    juce::MemoryBlock content;
    if (! source.loadFileAsData (content))
        return juce::Result::fail ("could not read " + source.getFullPathName());
    // Preset paths can hold subfolders, so the target's folders may not exist yet.
    if (auto made = target.getParentDirectory().createDirectory(); made.failed())
        return made;

    // The temporary file lies beside the target, in the same folder, so replacing the target never
    // has to move data between volumes; if it is never swapped in, TemporaryFile deletes it when
    // it goes out of scope.
    const juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    {
        // The stream is scoped so the file is closed before its size is checked and it replaces
        // the target.
        juce::FileOutputStream stream (temporary.getFile());
        const bool written = stream.openedOk() && stream.write (content.getData(), content.getSize());
        stream.flush();
        if (! written || stream.getStatus().failed())
            return juce::Result::fail ("could not write " + target.getFullPathName());
    }
    // A flush does not report a short write; the size on disk does.
    if (temporary.getFile().getSize() != static_cast<juce::int64> (content.getSize()) ||
        ! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("could not write " + target.getFullPathName());
    return juce::Result::ok();
}
} // namespace

juce::Result ContentInstaller::installFactoryPresets (const juce::File& source, int& installed)
{
    const auto pattern = "*" + IPlugin::getPresetExtension();
    const auto presets = source.findChildFiles (juce::File::findFiles, true, pattern);
    if (presets.isEmpty())
        return juce::Result::fail ("no preset files in " + source.getFullPathName());

    const auto target = PresetFiles::factoryFolder();
    for (const auto& preset : presets)
    {
        // Keeps subfolders: source/Drums/Kick.zrp is copied to <factory folder>/Drums/Kick.zrp.
        if (auto copied = copyReplacing (preset, target.getChildFile (preset.getRelativePathFrom (source)));
            copied.failed())
            return copied;
        // Counted only after a successful copy and added to the caller's value, which is not
        // reset.
        ++installed;
    }
    return juce::Result::ok();
}

juce::Result ContentInstaller::installManual (const juce::File& manual)
{
    if (! manual.existsAsFile())
        return juce::Result::fail ("no manual at " + manual.getFullPathName());
    return copyReplacing (manual, MainMenuBar::getManualFile());
}

} // namespace zr::tz
