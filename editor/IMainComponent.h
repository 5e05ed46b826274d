#pragma once

#include "DisplayRefreshTimer.h"
#include "IUpdateService.h"
#include "MainMenuBar.h"
#include "Overlay.h"
#include "UpdateCheckThread.h"
#include "UpdateOverlay.h"

#include <IPlugin.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zr::tz
{
/** The abstract base of an editor's main component: the one component the editor shell
    lays out at a fixed design size and shows scaled. It supplies what every product panel
    shares: the dark background with the logo at the top left, the menu bar at the top
    right with the soft-bypass button beside it, an overlay that dims the window while
    soft bypass is on, the update overlay, a 20 ms timer that keeps the bypass button and
    the dimming overlay in step with the plug-in's state, and the manual update check.

    The timer rides on the display refreshes of the window the component shows in, so an
    open window that nothing changes in costs no wake-up of its own, and a component in no
    window does not tick.

    A derived panel sets the size (the shell's design size), calls paint and resized of
    this class first from its own, and may restart the timer and replace timerCallback. */
class IMainComponent : public juce::Component, public DisplayRefreshTimer
{
public:
    /** Answers the update checks with the plug-in's own update check. */
    explicit IMainComponent (IPlugin& plugin);
    /** Answers the update checks with updates (a stand-in in tests). The automatic check
        starts here, off the message thread. Destruction never waits for the network. */
    IMainComponent (IPlugin& plugin, std::unique_ptr<IUpdateService> updates);
    ~IMainComponent() override = 0;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    /** The host parameter index under the component, or -1 for none. */
    virtual int getControlParameterIndex (juce::Component& component);
    /** Runs at the start of every timer tick. */
    virtual void timerTick();

    /** The manual update check: always asks the server, off the message thread, and
        returns at once. When the answer comes (within one exchange's deadline), shows the
        update overlay when a newer version exists and a message otherwise; the menu bar's
        update button shows exactly when an update exists. An automatic check still running
        is cancelled, not waited for; while a manual check runs, another does nothing.
        Message thread only. */
    void checkForUpdates();
    /** A manual check has started and its answer has not been shown yet. */
    bool isCheckingForUpdates() const noexcept;

protected:
    /** Shows an informational message without blocking; the box deletes itself. */
    virtual void showMessageBox (const juce::MessageBoxOptions& options);

    IPlugin& plugin;
    int marginX = 16;
    int marginY = 16;
    int menuBarWidth = 420;

private:
    void onSoftBypassClicked();
    void showUpdateCheckAnswer (bool updateAvailable);

    std::unique_ptr<IUpdateService> updateService;
    MainMenuBar menuBar;
    juce::DrawableButton softBypassButton {"button soft bypass", juce::DrawableButton::ImageFitted};
    Overlay bypassOverlay;
    UpdateOverlay updateOverlay;
    /** Declared last: destroyed first, so its thread is done before the service and the
        components its answers reach go. */
    std::unique_ptr<UpdateCheckThread> updateChecks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IMainComponent)
};
} // namespace zr::tz
