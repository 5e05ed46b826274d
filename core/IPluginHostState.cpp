// The host's state block of IPlugin: save, restore and the preset bookkeeping that a
// restore works out again.
#include "IPlugin.h"
#include "IncomingParameterValues.h"
#include "PresetFiles.h"
#include "StateBlockReader.h"

namespace zr::tz
{
void IPlugin::getStateInformation (juce::MemoryBlock& destData)
{
    juce::ValueTree copy;
    {
        const juce::ScopedLock lock (stateLock);
        copy = valueTreeState.copyState();
    }
    juce::MemoryOutputStream stream (destData, false);
    copy.writeToStream (stream);
}

void IPlugin::setStateInformation (const void* data, int sizeInBytes)
{
    if (sizeInBytes > 0)
        restoreStateBlock (data, static_cast<size_t> (sizeInBytes));
}

bool IPlugin::restoreStateBlock (const void* data, size_t numBytes)
{
    const juce::ScopedLock lock (stateLock);
    auto tree = StateBlockReader::read (data, numBytes, getStateType());
    if (! tree.isValid())
        return false;
    IncomingParameterValues::fit (tree, getParameters());
    replaceState (tree, true, true);

    updateHostDisplay();
    findRestoredPreset();
    listeners.call ([] (Listener& l) { l.pluginStateChanged(); });
    return true;
}

void IPlugin::findRestoredPreset()
{
    const auto file = PresetFiles::fileForName (getPresetFolderFile(), presetCurrent.get());
    if (! file.existsAsFile())
    {
        // Written only when it changes: an absent name already reads as the default.
        if (presetCurrent.get() != getDefaultPresetName())
            presetCurrent = getDefaultPresetName();
        return;
    }

    const auto state = valueTreeState.state;
    presetSnapshot = StateBlockReader::readFile (file, getStateType());
    // Fitted as a load of the file would fit it, so that an unchanged preset compares equal.
    IncomingParameterValues::fit (presetSnapshot, getParameters());
    if (state.isValid() && presetSnapshot.isValid())
        presetSnapshot.copyPropertiesFrom (state, nullptr);
    modified = ! areEquivalent (state, presetSnapshot);
}
} // namespace zr::tz
