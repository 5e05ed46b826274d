#pragma once

#include <FactoryPresetTable.h>

#include <ostream>
#include <vector>

namespace zr::tz::varnoth::v1
{
/** A failing case of a table of presets names its preset. */
inline void PrintTo (const FactoryPreset& preset, std::ostream* stream)
{
    *stream << preset.path;
}
} // namespace zr::tz::varnoth::v1

namespace zr::tz::varnoth::v1::testing
{
/** The content committed in the repository, as the install command ships it. */
inline juce::File committedTable()
{
    return juce::File (VARNOTH_PRESETS_DIR).getChildFile ("factory-presets.txt");
}

inline juce::File committedPresetFiles()
{
    return juce::File (VARNOTH_PRESETS_DIR).getChildFile ("factory");
}

inline juce::File committedManual()
{
    return juce::File (VARNOTH_MANUAL_PDF);
}

/** The presets of the committed table; none when it does not read (a test of its own
    reports why). */
inline std::vector<FactoryPreset> committedPresets()
{
    std::vector<FactoryPreset> presets;
    static_cast<void> (FactoryPresetTable::parse (committedTable().loadFileAsString(), presets));
    return presets;
}
} // namespace zr::tz::varnoth::v1::testing
