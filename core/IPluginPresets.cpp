// The preset operations of IPlugin: the preset folder, loading, saving, the factory
// presets and the bookkeeping of the current preset.
#include "FolderCreation.h"
#include "IPlugin.h"
#include "IncomingParameterValues.h"
#include "PresetFiles.h"
#include "StateBlockReader.h"
#include "StateIds.h"

namespace zr::tz
{
namespace
{
const juce::String settingsStore {"settings"};
const juce::String presetFolderKey {"preset_folder"};
} // namespace

juce::String IPlugin::getPresetFolder()
{
    const auto fallback = PresetFiles::defaultFolder().getFullPathName();
    return getPropertiesFile (settingsStore, currentUser).getValue (presetFolderKey, fallback);
}

juce::File IPlugin::getPresetFolderFile()
{
    return PresetFiles::folderFromText (getPresetFolder());
}

juce::Result IPlugin::setPresetFolder (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! juce::File (path).isDirectory())
        return juce::Result::fail ("\"" + path + "\" is not an existing folder.");

    // A change the store could not write is dropped, so a folder that is not stored is
    // neither used nor shown.
    auto& store = getPropertiesFile (settingsStore, currentUser);
    if (store.setValue (presetFolderKey, path))
        return juce::Result::ok();

    const auto notWritten = "The settings file \"" + store.getFile().getFullPathName() + "\" could not be written";
    if (const auto folder = makeFolder (store.getFile().getParentDirectory()); folder.failed())
        return juce::Result::fail (notWritten + ". " + folder.getErrorMessage());
    return juce::Result::fail (notWritten + ": another program may be holding it, or its folder may not be writable.");
}

bool IPlugin::loadPreset (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return false;
    const juce::File file (path);
    auto tree = StateBlockReader::readFile (file, getStateType());
    if (! tree.isValid())
        return false;
    IncomingParameterValues::fit (tree, getParameters());

    const juce::ScopedLock lock (stateLock);
    tree.copyPropertiesFrom (valueTreeState.state, nullptr);
    prepareLoadedState (tree);
    replaceState (tree.createCopy(), false, true);

    // The name goes in first so that the snapshot the modified flag compares against
    // carries it: otherwise the flag could never clear again once set.
    presetCurrent = PresetFiles::presetName (file, getPresetFolderFile());
    presetSnapshot = valueTreeState.copyState();
    modified = false;
    listeners.call ([] (Listener& l) { l.pluginStateChanged(); });
    updateHostDisplay();
    return true;
}

juce::Result IPlugin::savePreset (const juce::String& path, bool makeCurrent)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return juce::Result::fail ("\"" + path + "\" is not a full path.");
    const juce::File file (path);

    // A new user's preset folder does not exist until something is saved into it.
    const auto presetFolder = getPresetFolderFile();
    if (file.getParentDirectory() == presetFolder)
        if (auto made = makeFolder (presetFolder); made.failed())
            return made;

    // A fresh copy: it carries the parameter values of the last moments, which the live
    // tree receives only when the value-tree state next flushes.
    juce::ValueTree content;
    {
        const juce::ScopedLock lock (stateLock);
        content = valueTreeState.copyState();
    }
    if (auto written = PresetFiles::writeTree (content, file); written.failed())
        return written;

    if (makeCurrent)
    {
        const juce::ScopedLock lock (stateLock);
        presetCurrent = PresetFiles::presetName (file, presetFolder);
        // The file's root properties never count: the snapshot takes the live ones, the
        // new name among them.
        presetSnapshot = content;
        presetSnapshot.copyPropertiesFrom (valueTreeState.state, nullptr);
        modified = ! areEquivalent (valueTreeState.state, presetSnapshot);
        listeners.call ([] (Listener& l) { l.pluginStateChanged(); });
    }
    return juce::Result::ok();
}

juce::Result IPlugin::installFactoryPresets()
{
    const auto source = PresetFiles::factoryFolder();
    if (! source.isDirectory())
        return juce::Result::fail ("No factory presets were found in \"" + source.getFullPathName() + "\".");
    const auto target = getPresetFolderFile();
    if (auto made = makeFolder (target); made.failed())
        return made;
    if (! source.copyDirectoryTo (target))
        return juce::Result::fail ("Copying the factory presets into \"" + target.getFullPathName() +
                                   "\" stopped at a file that could not be written.");
    return juce::Result::ok();
}

juce::String IPlugin::getCurrentPreset (bool& isModified) const
{
    const juce::ScopedLock lock (stateLock);
    isModified = modified;
    return presetCurrent.get();
}

juce::String IPlugin::getDefaultPresetName()
{
    return ids::defaultPresetName;
}

juce::String IPlugin::getPresetExtension()
{
    return PresetFiles::extension;
}
} // namespace zr::tz
