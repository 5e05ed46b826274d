// VarnothEditor's bands: solo, mute and link states of the bands and the linked gestures across a band.
#include "VarnothEditor.h"

#include "LinkWatcher.h"

#include <LookAndFeel_Global.h>

namespace zr::tz::varnoth::v1
{
namespace
{
// Sub columns A to C are bands 0 to 2 and also link groups 0 to 2.
constexpr int numSubs = 3;
// The saturation column of the link watcher's rows.
constexpr int saturationGroup = 3;
constexpr int numLinkGroups = 4;
const juce::Colour unlinkedThumbColour {0xffffffff};

// Snapshots the toggles so applyBandClick can edit the whole set at once.
template <typename ButtonType> std::array<bool, numBands> statesOf (const juce::OwnedArray<ButtonType>& buttons)
{
    std::array<bool, numBands> states {};
    for (int band = 0; band < numBands; ++band)
        states[static_cast<size_t> (band)] = buttons[band]->getToggleState();
    return states;
}

// Writes back without notification, so buttonClicked is not re-entered.
template <typename ButtonType>
void setStates (juce::OwnedArray<ButtonType>& buttons, const std::array<bool, numBands>& states)
{
    for (int band = 0; band < numBands; ++band)
        buttons[band]->setToggleState (states[static_cast<size_t> (band)], juce::dontSendNotification);
}
} // namespace

bool VarnothEditor::isSoloed (int band)
{
    // A flag that is not yet in the state converts to false.
    return static_cast<bool> (plugin.getPresetStateProperty (BandFlags::soloFlag (band)));
}

bool VarnothEditor::isMuted (int band)
{
    return static_cast<bool> (plugin.getPresetStateProperty (BandFlags::muteFlag (band)));
}

void VarnothEditor::refreshBandStates()
{
    // Flags are collected for all bands before any is applied, because whether one band is
    // silenced depends on every band's solo flag.
    BandFlags bandFlags;
    for (int band = 0; band < numBands; ++band)
    {
        const auto index = static_cast<size_t> (band);
        bandFlags.soloed[index] = isSoloed (band);
        bandFlags.muted[index] = isMuted (band);
        soloButtons[band]->setToggleState (bandFlags.soloed[index], juce::dontSendNotification);
        muteButtons[band]->setToggleState (bandFlags.muted[index], juce::dontSendNotification);
    }

    for (int band = 0; band < numBands; ++band)
    {
        // The host's automation never hears of it, and neither does the mute attachment,
        // so this does not call itself again.
        plugin.setMuteWithoutNotification (band, bandFlags.isSilenced (band));

        const auto alpha = bandFlags.alpha (band);
        for (auto* component : componentsOfBand (band))
            component->setAlpha (alpha);
    }
}

// Returns nothing for a band outside sub A to C, saturation and dry.
std::vector<juce::Component*> VarnothEditor::componentsOfBand (int band)
{
    if (band < numSubs)
        return {&subSlider (band), &label (subDriveA + band), &label (subDynamicsA + band), &label (subBodyA + band),
                &label (subAttackA + band)};
    if (band == bandSaturation)
        return {&saturationSlider, &label (satDrive), &label (satColor), &label (satGain), &label (satLowpass)};
    if (band == bandDry)
        return {&originalSlider};
    return {};
}

// The toggles are read back from the state rather than kept, so a loaded preset shows its own
// links.
void VarnothEditor::refreshLinkButtons()
{
    for (int group = 0; group < numLinkGroups; ++group)
    {
        const auto linked = static_cast<bool> (plugin.getPresetStateProperty (BandFlags::linkFlag (group)));
        linkButtons[group]->setToggleState (linked, juce::dontSendNotification);
    }

    // Copied at refresh time, so a later change of the look and feel's colours shows at the
    // next refresh.
    const auto accent = findColour (LookAndFeel_Global::accentColourId);
    const auto plainText = findColour (juce::Label::textColourId);

    for (int sub = 0; sub < numSubs; ++sub)
    {
        const auto linked = linkButtons[sub]->getToggleState();
        // A linked sub shows all four of its band labels and its thumb in the accent colour.
        for (const auto index : {subAttackA + sub, subBodyA + sub, subDriveA + sub, subDynamicsA + sub})
            label (index).setColour (juce::Label::textColourId, linked ? accent : plainText);
        subSlider (sub).setColour (juce::Slider::thumbColourId, linked ? accent : unlinkedThumbColour);
    }

    saturationSlider.setColour (juce::Slider::thumbColourId,
                                linkButtons[saturationGroup]->getToggleState() ? accent : unlinkedThumbColour);
}

void VarnothEditor::onMuteParameterChanged (float)
{
    // Several calls before the next message-thread turn collapse into one handleAsyncUpdate.
    triggerAsyncUpdate();
}

void VarnothEditor::handleAsyncUpdate()
{
    refreshBandStates();
}

void VarnothEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refreshBandStates();
    refreshLinkButtons();
}

void VarnothEditor::buttonClicked (juce::Button* button)
{
    // Modifiers are read at click time and handed to applyBandClick, or used for the Alt-click on
    // a link button.
    const auto modifiers = juce::ModifierKeys::currentModifiers;

    if (auto* solo = dynamic_cast<juce::TextButton*> (button); solo != nullptr && soloButtons.contains (solo))
    {
        auto states = statesOf (soloButtons);
        applyBandClick (states, soloButtons.indexOf (solo), modifiers);
        setStates (soloButtons, states);
        // Every band's flag is written back, not only the clicked one's, because applyBandClick
        // receives the whole array and may rewrite it.
        for (int band = 0; band < numBands; ++band)
            plugin.setPresetStateProperty (BandFlags::soloFlag (band), states[static_cast<size_t> (band)]);
        refreshBandStates();
    }
    else if (auto* mute = dynamic_cast<juce::TextButton*> (button); mute != nullptr && muteButtons.contains (mute))
    {
        auto states = statesOf (muteButtons);
        applyBandClick (states, muteButtons.indexOf (mute), modifiers);
        setStates (muteButtons, states);
        for (int band = 0; band < numBands; ++band)
            plugin.setPresetStateProperty (BandFlags::muteFlag (band), states[static_cast<size_t> (band)]);
        refreshBandStates();
    }
    else if (auto* link = dynamic_cast<juce::DrawableButton*> (button); link != nullptr && linkButtons.contains (link))
    {
        auto& watcher = plugin.getLinkWatcher();
        const auto group = linkButtons.indexOf (link);
        // The button does not toggle itself on click, so the new state is flipped here before any
        // flag is written.
        const auto on = ! link->getToggleState();
        link->setToggleState (on, juce::dontSendNotification);

        // An Alt-click gives every other band the clicked button's new state.
        if (modifiers.isAltDown())
        {
            for (int other = 0; other < numBands; ++other)
            {
                if (other == group)
                    continue;
                linkButtons[other]->setToggleState (on, juce::dontSendNotification);
                watcher.setLinked (other, on);
            }
        }
        watcher.setLinked (group, on);
        refreshLinkButtons();
    }

    // Every click re-lays out and repaints, so labels and dimming match the new state.
    resized();
    repaint();
}

// Maps a sub slider or one of its four band labels to that sub's group, and the saturation slider
// to group 3. Anything else gives -1.
int VarnothEditor::linkGroupOf (const juce::Component* component)
{
    if (component == nullptr)
        return -1;
    if (component == &saturationSlider)
        return saturationGroup;

    for (int sub = 0; sub < numSubs; ++sub)
    {
        if (component == &subSlider (sub))
            return sub;
        for (const auto index : {subAttackA + sub, subDriveA + sub, subDynamicsA + sub, subBodyA + sub})
            if (component == &label (index))
                return sub;
    }
    return -1;
}

void VarnothEditor::mouseDown (const juce::MouseEvent& event)
{
    // The pressed control has already begun its own change gesture by the time this runs.
    const auto group = linkGroupOf (event.originalComponent);
    // A press on an unlinked group's control leaves the watcher alone.
    if (group >= 0 && linkButtons[group]->getToggleState())
        plugin.getLinkWatcher().beginLinkedEdit (group);
}

void VarnothEditor::mouseUp (const juce::MouseEvent&)
{
    // This is called on every release. With no watcher-begun gesture open, there is nothing to
    // end.
    plugin.getLinkWatcher().endLinkedEdit();
}

void VarnothEditor::timerCallback()
{
    IMainComponent::timerCallback();
    showMeters();
}

void VarnothEditor::showMeters()
{
    // Published by the audio thread as plain values: reading them never touches an engine
    // that the audio thread may be replacing.
    const auto readings = plugin.getMeterReadings();
    const auto rms = [&readings] (size_t base, size_t slot) { return readings[MeterValues::rmsIndex (base, slot)]; };
    const auto peak = [&readings] (size_t base, size_t slot) { return readings[MeterValues::peakIndex (base, slot)]; };
    const auto showPath = [&] (VUParamSlider& slider, size_t base, bool stereo)
    {
        if (stereo)
            slider.setStereo (rms (base, 0), rms (base, 1), peak (base, 0), peak (base, 1));
        else
            slider.setMono (rms (base, 0), peak (base, 0));
    };

    // Any channel count other than 1, zero included, is shown as stereo.
    const bool stereo = plugin.getTotalNumInputChannels() != 1;
    showPath (originalSlider, MeterValues::kDryBase, stereo);
    showPath (outputSlider, MeterValues::kOutputBase, stereo);
    // Only channel 0 of the saturation path is shown.
    showPath (saturationSlider, MeterValues::kSaturationBase, false);
    // For the sub meters the slot is the sub number, so each sub shows a single mono bar.
    for (int sub = 0; sub < numSubs; ++sub)
    {
        const auto slot = static_cast<size_t> (sub);
        subSlider (sub).setMono (rms (MeterValues::kSubBase, slot), peak (MeterValues::kSubBase, slot));
    }
}
} // namespace zr::tz::varnoth::v1
