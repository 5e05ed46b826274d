/*
 * Holds the solo and mute flags of the five bands and derives from them whether a band is silenced
 * and how opaque its controls are. The flags are read from a preset state tree under names made of
 * a prefix and the band number, such as "solo2" or "mute4". applyBandClick changes a row of button
 * states according to the modifier keys held during a click.
 */
#include "BandFlags.h"

#include <algorithm>

namespace zr::tz::varnoth::v1
{
namespace
{
// Opacities used by alpha.
constexpr float mutedAlpha = 0.5f;
constexpr float besideSoloAlpha = 0.7f;
constexpr float fullAlpha = 1.0f;

// Valid bands run from 0 to numBands − 1, which is 0..4. An out-of-range band is never silenced,
// draws at full opacity, and a click on it changes nothing.
bool isBand (int band) noexcept
{
    return band >= 0 && band < numBands;
}

// For example, prefix "solo" with index 2 gives the identifier "solo2".
juce::Identifier flagName (const char* prefix, int index)
{
    return juce::String (prefix) + juce::String (index);
}
} // namespace

bool BandFlags::anySolo() const noexcept
{
    return std::any_of (soloed.begin(), soloed.end(), [] (bool on) { return on; });
}

bool BandFlags::isSilenced (int band) const noexcept
{
    if (! isBand (band))
        return false;
    const auto index = static_cast<size_t> (band);
    // For example, if band 1 is soloed and band 0 is neither muted nor soloed, band 0 is silenced.
    return muted[index] || (anySolo() && ! soloed[index]);
}

float BandFlags::alpha (int band) const noexcept
{
    if (! isBand (band))
        return fullAlpha;
    const auto index = static_cast<size_t> (band);
    // Muting is checked first, so a band that is both muted and soloed draws at 0.5.
    if (muted[index])
        return mutedAlpha;
    if (! anySolo())
        return fullAlpha;
    // The dry band has no solo button of its own, so a solo elsewhere only dims it.
    if (band == bandDry)
        return besideSoloAlpha;
    return soloed[index] ? fullAlpha : besideSoloAlpha;
}

BandFlags BandFlags::fromPresetState (const juce::ValueTree& presetState)
{
    BandFlags flags;
    for (int band = 0; band < numBands; ++band)
    {
        const auto index = static_cast<size_t> (band);
        // A flag missing from the tree reads as false through the default value.
        flags.soloed[index] = static_cast<bool> (presetState.getProperty (soloFlag (band), false));
        flags.muted[index] = static_cast<bool> (presetState.getProperty (muteFlag (band), false));
    }
    return flags;
}

juce::Identifier BandFlags::soloFlag (int band)
{
    return flagName ("solo", band);
}

juce::Identifier BandFlags::muteFlag (int band)
{
    return flagName ("mute", band);
}

juce::Identifier BandFlags::linkFlag (int group)
{
    // Builds the same names as LinkWatcher::linkFlag, for example "link0".
    return flagName ("link", group);
}

void applyBandClick (std::array<bool, numBands>& states, int clicked, juce::ModifierKeys modifiers)
{
    if (! isBand (clicked))
        return;

    const auto index = static_cast<size_t> (clicked);
    // Alt is tested before Shift, so Alt+Shift clears every button.
    if (modifiers.isAltDown())
    {
        states.fill (false);
    }
    else if (modifiers.isShiftDown())
    {
        states.fill (false);
        states[index] = true;
    }
    else
    {
        states[index] = ! states[index];
    }
}
} // namespace zr::tz::varnoth::v1
