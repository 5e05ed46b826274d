#pragma once

#include "BandFlags.h"
#include "VarnothProcessor.h"

#include <IMainComponent.h>
#include <ParameterLabel.h>
#include <VUParamSlider.h>

#include <map>
#include <memory>
#include <vector>

namespace zr::tz::varnoth::v1
{
/** The product's panel: six level sliders with meters, the value labels of the band
    settings, and a solo, link and mute button per band, over a painted band panel with
    section titles and separators. The panel is always laid out at 765 by 597; the editor
    shell scales it.

    The buttons mirror the "preset_state" flags of the state: solo and mute flags become
    the five mute parameters (a band is silenced when muted, or when another band is
    soloed) and dimmed controls; link flags colour the linked groups' controls, and a
    press on a linked group's control starts a linked edit in the processor's link
    watcher. Every 50 ms the level sliders show the processor's meter readings. */
class VarnothEditor : public IMainComponent,
                      public juce::Button::Listener,
                      public juce::ChangeListener,
                      private juce::AsyncUpdater
{
public:
    static constexpr int designWidth = 765;
    static constexpr int designHeight = 597;

    /** Answers the update checks with the processor's own update check. */
    explicit VarnothEditor (VarnothProcessor& processor);
    /** Answers the update checks with updates (a stand-in in tests). */
    VarnothEditor (VarnothProcessor& processor, std::unique_ptr<IUpdateService> updates);
    ~VarnothEditor() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    bool isSoloed (int band);
    bool isMuted (int band);
    /** Mirrors the solo and mute flags into the buttons, writes the mute parameters and
        dims the bands. */
    void refreshBandStates();
    /** Mirrors the link flags into the link buttons and colours the linked controls. */
    void refreshLinkButtons();

    //==============================================================================
    ParameterLabel* getLabel (int parameterIndex) const;
    /** The level slider of one of the six gain parameters, or null. */
    VUParamSlider* getLevelSlider (int parameterIndex);
    juce::Button& getMuteButton (int band) const { return *muteButtons.getUnchecked (band); }
    juce::Button& getSoloButton (int band) const { return *soloButtons.getUnchecked (band); }
    juce::Button& getLinkButton (int band) const { return *linkButtons.getUnchecked (band); }

private:
    /** A mute parameter changed: its value is set back to the flags on the message
        thread's next turn. The attachment calls this under the parameter's own lock,
        where the state must not be read (see IPlugin). */
    void onMuteParameterChanged (float value);
    void handleAsyncUpdate() override;
    void layOutLabels();
    void layOutBandButtons();
    void paintBandPanel (juce::Graphics& g);
    void paintSeparators (juce::Graphics& g);
    void paintTitles (juce::Graphics& g);
    void showMeters();

    /** The link group whose control the component is, or -1. */
    int linkGroupOf (const juce::Component* component);
    /** The controls dimmed with a band. */
    std::vector<juce::Component*> componentsOfBand (int band);
    juce::Label& label (int parameterIndex) const;
    VUParamSlider& subSlider (int sub);

    std::map<int, std::unique_ptr<ParameterLabel>> labels;
    VUParamSlider subASlider;
    VUParamSlider subBSlider;
    VUParamSlider subCSlider;
    VUParamSlider saturationSlider;
    VUParamSlider originalSlider;
    VUParamSlider outputSlider;
    juce::OwnedArray<juce::TextButton> muteButtons;
    juce::OwnedArray<juce::TextButton> soloButtons;
    juce::OwnedArray<juce::DrawableButton> linkButtons;
    juce::OwnedArray<juce::ParameterAttachment> muteAttachments;
    VarnothProcessor& plugin;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VarnothEditor)
};
} // namespace zr::tz::varnoth::v1
