#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace zr::tz::varnoth::v1
{
/** The panel's bands, numbered as their flags in the state's "preset_state" child. */
enum Band : int
{
    bandSubA,
    bandSubB,
    bandSubC,
    bandSaturation,
    bandDry,
    numBands
};

/** The solo and mute flags of the five bands and what follows from them: a band is
    silenced when it is muted, or when any band is soloed and it is not; a silenced band's
    controls are dimmed. The flags are the truth; the five mute parameters only carry the
    result to the audio thread. */
struct BandFlags
{
    std::array<bool, numBands> soloed {};
    std::array<bool, numBands> muted {};

    bool anySolo() const noexcept;
    /** Whether the band's mute parameter must be on. */
    bool isSilenced (int band) const noexcept;
    /** Opacity of the band's controls: 0.5 muted, 0.7 beside a solo, 1 otherwise. */
    float alpha (int band) const noexcept;

    /** The flags as a "preset_state" child holds them; missing flags read as false. */
    static BandFlags fromPresetState (const juce::ValueTree& presetState);

    static juce::Identifier soloFlag (int band);
    static juce::Identifier muteFlag (int band);
    static juce::Identifier linkFlag (int group);
};

/** A click on one of a row of band buttons: Alt turns every button off, Shift turns the
    clicked one on and the others off, a plain click toggles the clicked one. Alt wins
    over Shift. */
void applyBandClick (std::array<bool, numBands>& states, int clicked, juce::ModifierKeys modifiers);
} // namespace zr::tz::varnoth::v1
