/*
 * Identifiers of the state tree's types and properties, plus the default preset name; id and value
 * are the pair StateBlockReader checks on each direct child of a state root.
 */
#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace zr::tz::ids
{
inline const juce::Identifier presetCurrent {"preset_current"};
inline const juce::Identifier softBypass {"soft_bypass"};
inline const juce::Identifier presetState {"preset_state"};
inline const juce::Identifier param {"PARAM"};
inline const juce::Identifier id {"id"};
inline const juce::Identifier value {"value"};

inline constexpr const char* defaultPresetName = "Default Setting";
} // namespace zr::tz::ids
