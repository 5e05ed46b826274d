/*
 * Drives the panel's solo, mute and link buttons, and mouse presses on its sliders and labels,
 * through the helpers in PanelTestSupport. Results are read back from the mute parameters, the
 * preset-state flags, component alpha and colours, and the processor's link watcher. The fixture
 * opens the window with an update service that stays offline and pumps messages once, so the panel
 * is built and listening before a test starts. Further tests cover saving and reopening sessions
 * and presets, replacing the whole state, and mute automation being set back to the flags.
 */
#include "PanelTestSupport.h"

#include <LookAndFeel_Global.h>
#include <StateIds.h>

#include <gtest/gtest.h>

#include <thread>

using namespace zr::tz::varnoth::v1;
using namespace zr::tz::varnoth::v1::testing;

namespace
{
// Passed to click, which holds them while the button's handler runs, because the handlers read the
// modifiers held at the moment of the click.
const juce::ModifierKeys shift {juce::ModifierKeys::shiftModifier};
const juce::ModifierKeys alt {juce::ModifierKeys::altModifier};
// Opaque red, the colour every linked control is expected to take.
const juce::Colour accent {0xffff0000};
/** Components keep their alpha in eight bits. */
constexpr float alphaStep = 1.0f / 255.0f;

using Values = std::array<float, numBands>;

class VarnothEditorBandsTest : public ::testing::Test
{
protected:
    // The window is initialised before the panel because it is declared first; panelOf throws if
    // the window holds no panel.
    VarnothEditorBandsTest() : window (openWindow (processor)), panel (panelOf (*window))
    {
        zr::tz::testing::pumpMessages();
    }

    Values muteValues() const
    {
        Values values {};
        for (int band = 0; band < numBands; ++band)
            values[static_cast<size_t> (band)] = processor.getParameterValue (subMuteA + band);
        return values;
    }

    // Reads one preset-state flag by name, such as "solo0" or "mute4", as a bool.
    bool flag (const juce::Identifier& name) { return static_cast<bool> (processor.getPresetStateProperty (name)); }

    std::array<bool, numBands> soloStates() const
    {
        std::array<bool, numBands> states {};
        for (int band = 0; band < numBands; ++band)
            states[static_cast<size_t> (band)] = panel.getSoloButton (band).getToggleState();
        return states;
    }

    juce::Slider& slider (int index) { return *panel.getLevelSlider (index); }
    juce::Label& label (int index) { return *panel.getLabel (index); }

    VarnothProcessor processor;
    std::unique_ptr<zr::tz::PluginEditor> window;
    VarnothEditor& panel;
};

// A solo on SubB and a mute on SubC silence every band but SubB. The muted band dims to 0.5 and
// the bands silenced only by the solo dim to 0.7, the dry band's original gain included. The
// soloed band, output gain and crossover labels stay at full alpha.
TEST_F (VarnothEditorBandsTest, SoloAndMuteSilenceAndDimTheBands)
{
    click (panel.getSoloButton (bandSubB));
    click (panel.getMuteButton (bandSubC));

    EXPECT_EQ (muteValues(), (Values {1, 0, 1, 1, 1}));
    EXPECT_NEAR (slider (subGainB).getAlpha(), 1.0f, alphaStep);
    EXPECT_NEAR (label (subDynamicsB).getAlpha(), 1.0f, alphaStep);
    EXPECT_NEAR (slider (subGainC).getAlpha(), 0.5f, alphaStep);
    EXPECT_NEAR (label (subAttackC).getAlpha(), 0.5f, alphaStep);
    EXPECT_NEAR (slider (subGainA).getAlpha(), 0.7f, alphaStep);
    EXPECT_NEAR (label (subBodyA).getAlpha(), 0.7f, alphaStep);
    EXPECT_NEAR (slider (satGain).getAlpha(), 0.7f, alphaStep);
    EXPECT_NEAR (label (satLowpass).getAlpha(), 0.7f, alphaStep);
    EXPECT_NEAR (slider (originalGain).getAlpha(), 0.7f, alphaStep);
    EXPECT_NEAR (slider (outputGain).getAlpha(), 1.0f, alphaStep);
    EXPECT_NEAR (label (subXoverA).getAlpha(), 1.0f, alphaStep);

    // The mute parameters changed without the host hearing of it.
    EXPECT_TRUE (processor.makeControls (false).dryMute);
}

// Two plain clicks add solos. A shift click leaves only SubA soloed, and an alt click clears every
// solo, which also lifts all mutes.
TEST_F (VarnothEditorBandsTest, ShiftSolosExclusivelyAndAltClearsEverySolo)
{
    click (panel.getSoloButton (bandSubB));
    click (panel.getSoloButton (bandSaturation));
    EXPECT_EQ (soloStates(), (std::array<bool, numBands> {false, true, false, true, false}));

    click (panel.getSoloButton (bandSubA), shift);
    EXPECT_EQ (soloStates(), (std::array<bool, numBands> {true, false, false, false, false}));
    EXPECT_TRUE (flag ("solo0"));
    EXPECT_FALSE (flag ("solo1"));

    click (panel.getSoloButton (bandSubA), alt);
    EXPECT_EQ (soloStates(), (std::array<bool, numBands> {}));
    EXPECT_EQ (muteValues(), (Values {}));
}

// Mute flags are removed first, so that a single click is shown to write all five. Shift then
// mutes SubA alone, and a plain click on SubA unmutes it.
TEST_F (VarnothEditorBandsTest, MuteClickStoresAllFiveFlags)
{
    auto presetState = processor.getState().getChildWithName (zr::tz::ids::presetState);
    for (int band = 0; band < numBands; ++band)
        presetState.removeProperty (BandFlags::muteFlag (band), nullptr);

    click (panel.getMuteButton (bandDry));
    for (int band = 0; band < numBands; ++band)
        EXPECT_TRUE (presetState.hasProperty (BandFlags::muteFlag (band))) << band;
    EXPECT_TRUE (flag ("mute4"));
    EXPECT_EQ (muteValues(), (Values {0, 0, 0, 0, 1}));

    click (panel.getMuteButton (bandSubA), shift);
    EXPECT_EQ (muteValues(), (Values {1, 0, 0, 0, 0}));
    click (panel.getMuteButton (bandSubA));
    EXPECT_EQ (muteValues(), (Values {}));
}

// SubB is muted by the panel, so the host writes that unmute B and mute A both contradict the
// flags and must be reverted.
TEST_F (VarnothEditorBandsTest, MuteAutomationIsSetBackToTheFlags)
{
    click (panel.getMuteButton (bandSubB));

    // From the message thread the panel answers on the thread's next turn.
    processor.findParameter (subMuteA)->setValueNotifyingHost (1.0f);
    processor.findParameter (subMuteB)->setValueNotifyingHost (0.0f);
    zr::tz::testing::pumpMessages();
    EXPECT_EQ (muteValues(), (Values {0, 1, 0, 0, 0}));

    // From the host's automation thread it answers on the message thread.
    std::thread automation ([this] { processor.findParameter (dryMute)->setValueNotifyingHost (1.0f); });
    // Joining ensures the write from the other thread happened before the pump runs the panel's
    // reply on the message thread.
    automation.join();
    zr::tz::testing::pumpMessages();
    EXPECT_EQ (muteValues(), (Values {0, 1, 0, 0, 0}));
}

// Muting saturation and soloing SubA silence every band except SubA. The window is closed first,
// so the reopened state cannot lean on the panel.
TEST_F (VarnothEditorBandsTest, MutedBandStaysMutedAfterTheSessionIsSavedAndReopened)
{
    click (panel.getMuteButton (bandSaturation));
    click (panel.getSoloButton (bandSubA));
    juce::MemoryBlock session;
    processor.getStateInformation (session);
    window.reset();

    VarnothProcessor reopened;
    reopened.setStateInformation (session.getData(), static_cast<int> (session.getSize()));
    const auto controls = reopened.makeControls (false);
    EXPECT_FALSE (controls.subMute[0]);
    EXPECT_TRUE (controls.subMute[1]);
    EXPECT_TRUE (controls.subMute[2]);
    EXPECT_TRUE (controls.satMute);
    EXPECT_TRUE (controls.dryMute);
}

// Soloing and muting the same band silences all five: the solo silences the others, the mute
// silences SubC itself; the loaded preset must also report itself unmodified.
TEST_F (VarnothEditorBandsTest, PresetKeepsTheMutedBandsAndLoadsUnmodified)
{
    click (panel.getSoloButton (bandSubC));
    click (panel.getMuteButton (bandSubC));
    const juce::TemporaryFile preset (zr::tz::IPlugin::getPresetExtension());
    ASSERT_TRUE (processor.savePreset (preset.getFile().getFullPathName(), true));
    window.reset();

    VarnothProcessor other;
    ASSERT_TRUE (other.loadPreset (preset.getFile().getFullPathName()));
    for (int band = 0; band < numBands; ++band)
        EXPECT_FLOAT_EQ (other.getParameterValue (subMuteA + band), 1.0f) << band;
    bool modified = true;
    other.getCurrentPreset (modified);
    EXPECT_FALSE (modified);
}

// The replacement tree carries mute2, link0 and link3. Buttons and mutes must follow it, and link
// group 3 turns the saturation gain thumb to the accent colour.
TEST_F (VarnothEditorBandsTest, ReplacedStateRefreshesButtonsAndMutes)
{
    auto tree = processor.getState().createCopy();
    auto presetState = tree.getOrCreateChildWithName (zr::tz::ids::presetState, nullptr);
    presetState.setProperty ("mute2", true, nullptr);
    presetState.setProperty ("link3", true, nullptr);
    presetState.setProperty ("link0", true, nullptr);
    processor.replaceState (tree, false, false);
    zr::tz::testing::pumpMessages();

    EXPECT_TRUE (panel.getMuteButton (bandSubC).getToggleState());
    EXPECT_TRUE (panel.getLinkButton (0).getToggleState());
    EXPECT_FALSE (panel.getLinkButton (1).getToggleState());
    EXPECT_TRUE (panel.getLinkButton (3).getToggleState());
    EXPECT_EQ (slider (satGain).findColour (juce::Slider::thumbColourId), accent);
    EXPECT_EQ (muteValues(), (Values {0, 0, 1, 0, 0}));
}

// Linking group 1 colours SubB's labels and gain thumb, while SubA's keep the plain text colour
// and white thumb; a second click undoes both.
TEST_F (VarnothEditorBandsTest, LinkButtonsFollowTheFlagsAndColourTheLinkedGroup)
{
    const auto plainText = panel.findColour (juce::Label::textColourId);

    click (panel.getLinkButton (1));
    EXPECT_TRUE (panel.getLinkButton (1).getToggleState());
    EXPECT_TRUE (processor.getLinkWatcher().isLinked (1));
    for (const auto index : {subAttackB, subDriveB, subDynamicsB, subBodyB})
        EXPECT_EQ (label (index).findColour (juce::Label::textColourId), accent) << index;
    EXPECT_EQ (slider (subGainB).findColour (juce::Slider::thumbColourId), accent);
    EXPECT_EQ (label (subDriveA).findColour (juce::Label::textColourId), plainText);
    EXPECT_EQ (slider (subGainA).findColour (juce::Slider::thumbColourId), juce::Colours::white);

    click (panel.getLinkButton (1));
    EXPECT_FALSE (processor.getLinkWatcher().isLinked (1));
    EXPECT_EQ (label (subDriveB).findColour (juce::Label::textColourId), plainText);
    EXPECT_EQ (slider (subGainB).findColour (juce::Slider::thumbColourId), juce::Colours::white);
}

// An alt click copies the clicked link's new state to every group. The flags are checked for all
// numBands indices, the buttons for four groups, and a second alt click on an already-on link
// clears them all.
TEST_F (VarnothEditorBandsTest, AltClickOnALinkCopiesItsStateToEveryGroup)
{
    click (panel.getLinkButton (0), alt);
    for (int group = 0; group < numBands; ++group)
        EXPECT_TRUE (flag (BandFlags::linkFlag (group))) << group;
    for (int group = 0; group < 4; ++group)
        EXPECT_TRUE (panel.getLinkButton (group).getToggleState()) << group;
    EXPECT_EQ (slider (satGain).findColour (juce::Slider::thumbColourId), accent);

    click (panel.getLinkButton (2), alt);
    for (int group = 0; group < numBands; ++group)
        EXPECT_FALSE (flag (BandFlags::linkFlag (group))) << group;
}

// Groups 0 and 1 are linked and SubC is not, so the drag moves A from -24 to -12 dB, B by the same
// +12 dB from -48 to -36 dB, and leaves C at -6 dB.
TEST_F (VarnothEditorBandsTest, DragOnALinkedGainMovesTheOtherLinkedGains)
{
    setPlainValue (processor, subGainA, -24.0f);
    setPlainValue (processor, subGainB, -48.0f);
    setPlainValue (processor, subGainC, -6.0f);
    click (panel.getLinkButton (0));
    click (panel.getLinkButton (1));

    // -24 dB to -12 dB is one eighth of the stepped range.
    auto& subA = slider (subGainA);
    const auto travel = static_cast<float> (juce::roundToInt (subA.getMouseDragSensitivity() / 8.0));
    PanelMouse mouse (panel, subA);
    const juce::Point<float> start (20.0f, 100.0f);
    mouse.press (start);
    // The press alone makes group 0 the master, before any drag.
    EXPECT_EQ (processor.getLinkWatcher().getMasterGroup(), 0);
    mouse.dragTo (start.translated (0.0f, -travel));
    mouse.release (start.translated (0.0f, -travel));

    EXPECT_NEAR (processor.getParameterValue (subGainA), -12.0f, 0.05f);
    EXPECT_NEAR (processor.getParameterValue (subGainB), -36.0f, 0.05f);
    EXPECT_FLOAT_EQ (processor.getParameterValue (subGainC), -6.0f);
}

// Group 1 is linked, yet pressing its crossover label starts no linked edit, whereas pressing its
// dynamics label does.
TEST_F (VarnothEditorBandsTest, PressOnALinkedGroupsLabelStartsALinkedEdit)
{
    click (panel.getLinkButton (1));
    ASSERT_EQ (processor.getLinkWatcher().getMasterGroup(), VarnothProcessor::LinkWatcher::noGroup);

    PanelMouse crossover (panel, label (subXoverB));
    crossover.press ({5.0f, 5.0f});
    EXPECT_EQ (processor.getLinkWatcher().getMasterGroup(), VarnothProcessor::LinkWatcher::noGroup);
    crossover.release ({5.0f, 5.0f});

    PanelMouse dynamics (panel, label (subDynamicsB));
    dynamics.press ({5.0f, 5.0f});
    EXPECT_EQ (processor.getLinkWatcher().getMasterGroup(), 1);
    // Dragging 50 pixels left must lower dynamics below its default of 100.
    dynamics.dragTo ({-45.0f, 5.0f});
    dynamics.release ({-45.0f, 5.0f});
    EXPECT_LT (processor.getParameterValue (subDynamicsB), 100.0f);
}

// SubA is not linked, so a press on its drive label leaves the master group empty.
TEST_F (VarnothEditorBandsTest, PressOnAnUnlinkedGroupStartsNoLinkedEdit)
{
    PanelMouse drive (panel, label (subDriveA));
    drive.press ({5.0f, 5.0f});
    EXPECT_EQ (processor.getLinkWatcher().getMasterGroup(), VarnothProcessor::LinkWatcher::noGroup);
    drive.release ({5.0f, 5.0f});
}
} // namespace
