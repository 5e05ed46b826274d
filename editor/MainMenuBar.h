#pragma once

#include <IPlugin.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr::tz
{
/** The strip at the top right of the editor. This version carries only the update button,
    which starts hidden and runs the main component's manual update check when pressed;
    the owner shows it when a manual check finds a newer version. */
class MainMenuBar : public juce::Component
{
public:
    /** owner is the main component: the bar's parent, whose update check the button runs. */
    MainMenuBar (IPlugin& plugin, juce::Component* owner);
    ~MainMenuBar() override;

    void setUpdateButtonVisible (bool visible);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Component* owner;
    juce::ImageButton updateButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainMenuBar)
};
} // namespace zr::tz
