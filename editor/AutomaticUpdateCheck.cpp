#include "AutomaticUpdateCheck.h"

namespace zr::tz
{
namespace
{
constexpr int cancelRetryMs = 10;
} // namespace

AutomaticUpdateCheck::AutomaticUpdateCheck (IUpdateService& updateService)
    : juce::Thread ("Automatic update check"), service (updateService)
{
    // A thread that cannot start only loses this check; the next editor tries again.
    static_cast<void> (startThread());
}

AutomaticUpdateCheck::~AutomaticUpdateCheck()
{
    signalThreadShouldExit();
    // A cancel only reaches a check already in progress, and the thread may be just about
    // to start one: keep cancelling until it has gone.
    do
        service.cancelAutomaticCheck();
    while (! waitForThreadToExit (cancelRetryMs));
}

void AutomaticUpdateCheck::run()
{
    // Only the stored answer matters; a manual check is what shows a result.
    if (! threadShouldExit())
        static_cast<void> (service.isUpdateAvailable());
}
} // namespace zr::tz
