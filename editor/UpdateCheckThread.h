#pragma once

#include "IUpdateService.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <mutex>

namespace zr::tz
{
/** Runs the editor's update checks on a thread of its own, one at a time, so that the
    message thread never waits for the network: not when the editor opens, not for a manual
    check, not when the editor closes.

    The automatic check starts at once; its answer has no visible effect (the service
    stores it for later checks). A manual check cancels an automatic check still running
    and then asks the server within one exchange's deadline from the moment it was asked
    for; its answer is handed to the owner on the message thread.

    The service must outlive this object. Destruction cancels the check in progress, which
    the service ends at once, and then waits for the thread: the thread never touches the
    service after it is gone, and no thread of the plug-in outlives its editor, so the host
    may unload the plug-in right after destroying it. An answer not yet handed over is
    dropped. */
class UpdateCheckThread : private juce::Thread, private juce::AsyncUpdater, private juce::Timer
{
public:
    /** Receives a manual check's answer: whether a newer version exists. */
    using ManualCheckDone = std::function<void (bool updateAvailable)>;

    /** Starts the automatic check at once. */
    UpdateCheckThread (IUpdateService& updateService, ManualCheckDone onManualCheckDone);
    ~UpdateCheckThread() override;

    /** Starts a manual check and returns at once; while one is under way, does nothing.
        Message thread only. */
    void startManualCheck();
    /** From the start of a manual check until its answer has been handed over. */
    bool isManualCheckRunning() const noexcept { return manualCheckRunning; }

private:
    void run() override;
    void handleAsyncUpdate() override;
    void timerCallback() override;
    /** Cancels the automatic check if it is running; false when it is not. */
    bool cancelAutomaticCheck();
    void runAutomaticCheck();
    /** Takes the manual check asked for, if any; false when there is none. */
    bool takeManualRequest (juce::uint32& requestedAtMs);
    void runManualCheck (juce::uint32 requestedAtMs);

    IUpdateService& service;
    ManualCheckDone manualCheckDone;

    std::mutex lock;
    /** Guarded by lock: whether the automatic check is running, and the manual check asked
        for and not yet started. */
    bool automaticCheckRunning = false;
    bool manualCheckRequested = false;
    juce::uint32 manualCheckRequestedAtMs = 0;

    std::atomic<bool> manualAnswer {false};
    /** Message thread only. */
    bool manualCheckRunning = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateCheckThread)
};
} // namespace zr::tz
