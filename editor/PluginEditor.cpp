#include "PluginEditor.h"

#include "IMainComponent.h"
#include "LookAndFeel_Global.h"

#include <cmath>
#include <limits>

namespace zr::tz
{
namespace
{
constexpr float minimumScale = 2.0f / 3.0f;
constexpr float maximumScale = 2.0f;
} // namespace

PluginEditor::PluginEditor (IPlugin& pluginToUse) : juce::AudioProcessorEditor (pluginToUse), plugin (&pluginToUse)
{
    // Not owned: it deletes itself when JUCE shuts its user-interface support down, so it
    // outlives this window and stays valid as the process-wide default.
    auto* windowLookAndFeel = new LookAndFeel_Global();
    setLookAndFeel (windowLookAndFeel);
    juce::Desktop::getInstance().setDefaultLookAndFeel (windowLookAndFeel);
}

PluginEditor::~PluginEditor()
{
    plugin->setValue (widthKey, getWidth(), settingsStore, SettingsClient::allUsers);
    mainComponent.reset();
}

void PluginEditor::setMainComponent (std::unique_ptr<juce::Component> component)
{
    mainComponent = std::move (component);
    if (mainComponent == nullptr)
    {
        resized();
        return;
    }

    addAndMakeVisible (*mainComponent);
    designWidth = static_cast<float> (mainComponent->getWidth());
    designHeight = static_cast<float> (mainComponent->getHeight());

    setResizable (true, true);
    setResizeLimits (static_cast<int> (minimumScale * designWidth), static_cast<int> (minimumScale * designHeight),
                     static_cast<int> (maximumScale * designWidth), static_cast<int> (maximumScale * designHeight));
    const auto ratio = getAspectRatio();
    getConstrainer()->setFixedAspectRatio (ratio);

    // Applied as it stands: the limits act on later resizing, not on the stored width.
    const auto width = getStartWidth();
    setSize (static_cast<int> (width), ratio > 0.0f ? static_cast<int> (width / ratio) : getHeight());
    resized();
}

void PluginEditor::overrideDefaultColours()
{
    auto& defaultLookAndFeel = juce::Desktop::getInstance().getDefaultLookAndFeel();
    defaultLookAndFeel.setColour (juce::Slider::thumbColourId, juce::Colour (0xffff0000));
    defaultLookAndFeel.setColour (LookAndFeel_Global::accentColourId, juce::Colour (0xffff0000));
    defaultLookAndFeel.setColour (LookAndFeel_Global::buttonOutlineColourId, juce::Colour (0x00000000));
    defaultLookAndFeel.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffff0000));
    defaultLookAndFeel.setColour (juce::TextButton::textColourOffId, juce::Colour (0x99ffffff));
    defaultLookAndFeel.setColour (juce::DrawableButton::backgroundColourId, juce::Colour (0x00000000));
    defaultLookAndFeel.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colour (0x00000000));
    defaultLookAndFeel.setColour (juce::Slider::trackColourId, juce::Colour (0xff515d64));
}

void PluginEditor::paint (juce::Graphics&) { }

void PluginEditor::resized()
{
    if (mainComponent == nullptr)
        return;

    auto scaleX = 1.0f;
    auto scaleY = 1.0f;
    if (getWidth() > 0 && designWidth > 0.0f && designHeight > 0.0f)
    {
        scaleX = static_cast<float> (getWidth()) / designWidth;
        scaleY = static_cast<float> (getHeight()) / designHeight;
    }
    mainComponent->setTransform (juce::AffineTransform::scale (scaleX, scaleY));
    mainComponent->setBounds (0, 0, mainComponent->getWidth(), mainComponent->getHeight());
}

void PluginEditor::childBoundsChanged (juce::Component*)
{
    // The corner resizer moves with every resize of the window, so this re-applies the
    // height rule after each one; a main component that resized itself sets a new design.
    if (mainComponent == nullptr || mainComponent->getWidth() == 0 || mainComponent->getHeight() == 0)
        return;

    designWidth = static_cast<float> (mainComponent->getWidth());
    designHeight = static_cast<float> (mainComponent->getHeight());
    setResizable (true, true);
    const auto ratio = getAspectRatio();
    getConstrainer()->setFixedAspectRatio (ratio);
    setSize (getWidth(), static_cast<int> (static_cast<float> (getWidth()) / ratio));
    resized();
}

int PluginEditor::getControlParameterIndex (juce::Component& component)
{
    auto* main = dynamic_cast<IMainComponent*> (mainComponent.get());
    if (main == nullptr)
        return -1;
    const auto index = main->getControlParameterIndex (component);
    return index < 0 ? -1 : index;
}

float PluginEditor::getAspectRatio() const noexcept
{
    const auto ratio = designWidth / designHeight;
    return std::isfinite (ratio) && ratio > 0.0f ? ratio : 0.0f;
}

double PluginEditor::getStartWidth() const
{
    if (! plugin->containsKey (widthKey, settingsStore))
        return designWidth;

    // Anything but a positive width that fits the window system (text, 0, a negative or
    // huge number) would open an unusable window: the design width serves instead.
    const auto stored = plugin->getValue (widthKey, {}, settingsStore, SettingsClient::allUsers).toString();
    const auto width = stored.getDoubleValue();
    if (! std::isfinite (width) || width < 1.0 || width > std::numeric_limits<int>::max())
        return designWidth;
    return width;
}
} // namespace zr::tz
