// The preset operations of IPlugin: the preset folder, loading, saving, the factory
// presets and the bookkeeping of the current preset.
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

void IPlugin::setPresetFolder (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! juce::File (path).isDirectory())
        return;
    getPropertiesFile (settingsStore, currentUser).setValue (presetFolderKey, path);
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

bool IPlugin::savePreset (const juce::String& path, bool makeCurrent)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return false;
    const juce::File file (path);

    // A fresh copy: it carries the parameter values of the last moments, which the live
    // tree receives only when the value-tree state next flushes.
    juce::ValueTree content;
    {
        const juce::ScopedLock lock (stateLock);
        content = valueTreeState.copyState();
    }
    if (! PresetFiles::writeTree (content, file))
        return false;

    if (makeCurrent)
    {
        const juce::ScopedLock lock (stateLock);
        presetCurrent = PresetFiles::presetName (file, getPresetFolderFile());
        // The file's root properties never count: the snapshot takes the live ones, the
        // new name among them.
        presetSnapshot = content;
        presetSnapshot.copyPropertiesFrom (valueTreeState.state, nullptr);
        modified = ! areEquivalent (valueTreeState.state, presetSnapshot);
        listeners.call ([] (Listener& l) { l.pluginStateChanged(); });
    }
    return true;
}

void IPlugin::installFactoryPresets()
{
    const auto source = PresetFiles::factoryFolder();
    if (source.isDirectory())
        source.copyDirectoryTo (getPresetFolderFile());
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
