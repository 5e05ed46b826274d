#pragma once

#include <LinkWatcher.h>
#include <PluginEditor.h>
#include <VarnothEditor.h>
#include <VarnothProcessor.h>
#include <WidgetTesting.h>

#include <memory>
#include <stdexcept>

namespace zr::tz::varnoth::v1::testing
{
/** An update service that never goes to the network and finds nothing. */
class NoUpdateService : public IUpdateService
{
public:
    bool isUpdateAvailable() override { return false; }
    void cancelCheck() override { }
    bool checkOnline (int) override { return false; }
    bool hasConnectionFailed() override { return false; }
    juce::String getCurrentVersion() override { return "1.4"; }
    juce::String getStoredLatestVersion() override { return {}; }
    juce::String getStoredReleaseNotes() override { return {}; }
};

/** The editor window as the processor's editor factory builds it, with an update service
    that stays off the network. */
inline std::unique_ptr<PluginEditor> openWindow (VarnothProcessor& processor)
{
    auto window = std::make_unique<PluginEditor> (processor);
    window->setMainComponent (std::make_unique<VarnothEditor> (processor, std::make_unique<NoUpdateService>()));
    PluginEditor::overrideDefaultColours();
    return window;
}

inline VarnothEditor& panelOf (PluginEditor& window)
{
    auto* panel = dynamic_cast<VarnothEditor*> (window.getChildComponent (0));
    if (panel == nullptr)
        throw std::logic_error ("the window holds no panel");
    return *panel;
}

/** A click on a button with the modifier keys held, delivered as a click message the way
    JUCE delivers it; the click handlers read the modifiers held at that moment. */
inline void click (juce::Button& button, juce::ModifierKeys modifiers = {})
{
    const auto previous = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = modifiers;
    button.triggerClick();
    zr::tz::testing::pumpMessages();
    juce::ModifierKeys::currentModifiers = previous;
}

/** Mouse events on a control of the panel as JUCE delivers them: first to the control,
    then to the panel, which listens to all its nested children. Positions are in the
    control's own pixels. */
class PanelMouse
{
public:
    PanelMouse (VarnothEditor& panelToUse, juce::Component& targetToUse) : panel (panelToUse), target (targetToUse) { }

    void press (juce::Point<float> at)
    {
        downAt = at;
        const auto e = make (at, false, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        target.mouseDown (e);
        panel.mouseDown (e);
    }

    void dragTo (juce::Point<float> at)
    {
        target.mouseDrag (make (at, true, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    }

    void release (juce::Point<float> at)
    {
        const auto e = make (at, at != downAt, {});
        target.mouseUp (e);
        panel.mouseUp (e);
    }

private:
    juce::MouseEvent make (juce::Point<float> at, bool dragged, juce::ModifierKeys mods)
    {
        eventTime = juce::Time (eventTime.toMilliseconds() + 10);
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target,
                                 eventTime, downAt, eventTime, 1, dragged);
    }

    VarnothEditor& panel;
    juce::Component& target;
    juce::Point<float> downAt;
    juce::Time eventTime {1000000};
};

inline void setPlainValue (VarnothProcessor& processor, int index, float value)
{
    auto* parameter = processor.findParameter (index);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
} // namespace zr::tz::varnoth::v1::testing
