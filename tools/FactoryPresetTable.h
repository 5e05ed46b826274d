#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <utility>
#include <vector>

namespace zr::tz::varnoth::v1
{
/** One factory preset as the table describes it: where its file goes and what differs
    from a fresh plug-in. */
struct FactoryPreset
{
    /** Path below the factory preset folder, folders separated by '/', without extension. */
    juce::String path;
    /** Plain parameter values in the parameters' own units, by parameter index. */
    std::vector<std::pair<int, float>> values;
    /** The panel's band flags ("mute0", "link2", ...) and whether each is set. */
    std::vector<std::pair<juce::Identifier, bool>> flags;
};

/** Reads the factory preset table: a text file that a person edits and that the preset
    generator turns into preset files.

    Each preset starts with its path in square brackets ("[Drums/Kick With More Weight]");
    the lines after it set a parameter by its identifier ("sub_gain_dB_A = -6", in the
    parameter's own units) or a band flag of the panel to on or off ("mute0 = on"; bands 0
    to 4 are sub A, sub B, sub C, saturation and dry; links 0 to 3). Everything a preset
    does not name keeps the value of a fresh plug-in. "#" starts a comment; blank lines
    are ignored. The five mute parameters are not set directly: they follow the mute and
    solo flags, as in the panel. */
class FactoryPresetTable
{
public:
    /** The presets of the text, in order. The first error gives a failure naming its line
        and leaves presets empty. */
    static juce::Result parse (const juce::String& text, std::vector<FactoryPreset>& presets);
};
} // namespace zr::tz::varnoth::v1
