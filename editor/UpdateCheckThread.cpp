#include "UpdateCheckThread.h"

#include <UpdateCheck.h>

namespace zr::tz
{
namespace
{
constexpr int cancelRetryMs = 10;
} // namespace

UpdateCheckThread::UpdateCheckThread (IUpdateService& updateService, ManualCheckDone onManualCheckDone)
    : juce::Thread ("Update checks"), service (updateService), manualCheckDone (std::move (onManualCheckDone))
{
    // A thread that cannot start only loses this editor's checks; the next editor tries again.
    static_cast<void> (startThread());
}

UpdateCheckThread::~UpdateCheckThread()
{
    stopTimer();
    signalThreadShouldExit();
    // A cancel only reaches a check already in progress, and the thread may be just about
    // to start one: keep cancelling until it has gone. The service ends a cancelled check
    // at once, whatever the network is doing.
    do
    {
        service.cancelCheck();
        notify();
    } while (! waitForThreadToExit (cancelRetryMs));
    cancelPendingUpdate();
}

void UpdateCheckThread::startManualCheck()
{
    if (manualCheckRunning)
        return;
    manualCheckRunning = true;
    {
        const std::lock_guard<std::mutex> guard (lock);
        manualCheckRequested = true;
        manualCheckRequestedAtMs = juce::Time::getMillisecondCounter();
    }
    notify();
    // The automatic check is cancelled rather than waited for; the manual check asks the
    // server itself. A cancel only reaches a check in progress, and the automatic one may
    // be just about to begin its request: the timer cancels again until it has ended.
    if (cancelAutomaticCheck())
        startTimer (cancelRetryMs);
}

void UpdateCheckThread::timerCallback()
{
    if (! cancelAutomaticCheck())
        stopTimer();
}

bool UpdateCheckThread::cancelAutomaticCheck()
{
    const std::lock_guard<std::mutex> guard (lock);
    if (automaticCheckRunning)
        service.cancelCheck();
    return automaticCheckRunning;
}

void UpdateCheckThread::run()
{
    runAutomaticCheck();
    while (! threadShouldExit())
    {
        juce::uint32 requestedAtMs = 0;
        if (takeManualRequest (requestedAtMs))
            runManualCheck (requestedAtMs);
        else
            wait (-1);
    }
}

void UpdateCheckThread::runAutomaticCheck()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        // A manual check asked for before this thread ran makes the automatic one pointless.
        if (threadShouldExit() || manualCheckRequested)
            return;
        automaticCheckRunning = true;
    }
    static_cast<void> (service.isUpdateAvailable());
    const std::lock_guard<std::mutex> guard (lock);
    automaticCheckRunning = false;
}

bool UpdateCheckThread::takeManualRequest (juce::uint32& requestedAtMs)
{
    const std::lock_guard<std::mutex> guard (lock);
    if (! manualCheckRequested)
        return false;
    manualCheckRequested = false;
    requestedAtMs = manualCheckRequestedAtMs;
    return true;
}

void UpdateCheckThread::runManualCheck (juce::uint32 requestedAtMs)
{
    // The time the automatic check took to end comes out of this check's deadline: the
    // answer never comes later than one exchange after the click.
    const auto spentMs = static_cast<int> (juce::Time::getMillisecondCounter() - requestedAtMs);
    const auto available = service.checkOnline (UpdateCheck::exchangeDeadlineMs - spentMs);
    if (threadShouldExit())
        return;
    manualAnswer = available;
    triggerAsyncUpdate();
}

void UpdateCheckThread::handleAsyncUpdate()
{
    manualCheckRunning = false;
    if (manualCheckDone != nullptr)
        manualCheckDone (manualAnswer);
}
} // namespace zr::tz
