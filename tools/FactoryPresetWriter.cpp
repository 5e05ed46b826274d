/*
 * Makes each preset file by driving a fresh VarnothProcessor and saving through its own preset
 * save. applyValues sets each named parameter and reads it back, failing when the stored value
 * drifts past valueTolerance; applyFlags then sets the band flags and derives the mute parameters
 * from them. fileFor maps a preset to its file and is shared with the tools and tests that look
 * for the same file.
 */
#include "FactoryPresetWriter.h"

#include <BandFlags.h>
#include <StateIds.h>
#include <VarnothProcessor.h>

#include <cmath>

namespace zr::tz::varnoth::v1
{
namespace
{
juce::Result applyValues (const FactoryPreset& preset, VarnothProcessor& plugin)
{
    for (const auto& [index, value] : preset.values)
    {
        auto* parameter = plugin.findParameter (index);
        if (parameter == nullptr)
            return juce::Result::fail ("no parameter " + juce::String (index));
        // The plain value passes through the normalised 0 to 1 range and is read back to catch
        // quantisation: a gain of -6.05 on 0.1 dB steps is stored 0.05 away, far past the 0.001
        // tolerance, and fails.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        const auto stored = parameter->get();
        if (std::abs (stored - value) > FactoryPresetWriter::valueTolerance)
            return juce::Result::fail ("\"" + preset.path + "\": " + parameter->paramID + " " + juce::String (value) +
                                       " would be stored as " + juce::String (stored));
    }
    return juce::Result::ok();
}

void applyFlags (const FactoryPreset& preset, VarnothProcessor& plugin)
{
    for (const auto& [flag, on] : preset.flags)
        plugin.setPresetStateProperty (flag, on);

    // Mutes are derived only after every flag is set, because whether a band is silenced can
    // depend on other bands' solo flags.
    const auto bands = BandFlags::fromPresetState (plugin.getState().getChildWithName (ids::presetState));
    for (int band = 0; band < numBands; ++band)
        plugin.setMuteWithoutNotification (band, bands.isSilenced (band));
}
} // namespace

juce::File FactoryPresetWriter::fileFor (const FactoryPreset& preset, const juce::File& folder)
{
    return folder.getChildFile (preset.path + IPlugin::getPresetExtension());
}

juce::Result FactoryPresetWriter::write (const FactoryPreset& preset, const juce::File& folder)
{
    // Each preset starts from a fresh plug-in, so parameters it does not name hold their defaults
    // and nothing carries over from the previous preset.
    VarnothProcessor plugin;
    if (auto applied = applyValues (preset, plugin); applied.failed())
        return applied;
    applyFlags (preset, plugin);

    const auto file = fileFor (preset, folder);
    if (auto made = file.getParentDirectory().createDirectory(); made.failed())
        return made;
    if (! plugin.savePreset (file.getFullPathName(), false))
        return juce::Result::fail ("could not write " + file.getFullPathName());
    return juce::Result::ok();
}
} // namespace zr::tz::varnoth::v1
