#pragma once

#include <IPlugin.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace zr::tz
{
/** The plug-in's window content as the host sees it. It owns one main component, laid
    out at a fixed design size (the component's own size) and drawn scaled to whatever
    size the window has, so mouse positions reach it in design coordinates. The window
    keeps the design aspect ratio, may be resized between two thirds and twice the design
    size, and reopens at the width stored when the last window closed ("UIWidth" in the
    all-users settings). */
class PluginEditor : public juce::AudioProcessorEditor
{
public:
    explicit PluginEditor (IPlugin& plugin);
    /** Stores the window's width for the next window, then deletes the main component. */
    ~PluginEditor() override;

    /** Takes ownership of the main component (deleting any previous one), adopts its size
        as the design size and sizes the window around it at the stored width. */
    void setMainComponent (std::unique_ptr<juce::Component> component);

    /** The window's colours over the look and feel's own, set on the default look and feel
        once the main component is built. */
    static void overrideDefaultColours();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void childBoundsChanged (juce::Component* child) override;
    int getControlParameterIndex (juce::Component& component) override;

    static constexpr const char* widthKey = "UIWidth";
    static constexpr const char* settingsStore = "settings";

private:
    float getAspectRatio() const noexcept;
    /** The stored width when it is a usable number of pixels, else the design width. */
    double getStartWidth() const;

    float designWidth = 640.0f;
    float designHeight = 480.0f;
    IPlugin* plugin;
    std::unique_ptr<juce::Component> mainComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
} // namespace zr::tz
