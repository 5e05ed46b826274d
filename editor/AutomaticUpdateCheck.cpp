#include "AutomaticUpdateCheck.h"

namespace zr::tz
{
AutomaticUpdateCheck::AutomaticUpdateCheck (IUpdateService& updateService)
    : juce::Thread ("Automatic update check"), service (updateService)
{
    // A thread that cannot start only loses this check; the next editor tries again.
    static_cast<void> (startThread());
}

AutomaticUpdateCheck::~AutomaticUpdateCheck()
{
    waitUntilDone();
}

void AutomaticUpdateCheck::waitUntilDone()
{
    waitForThreadToExit (-1);
}

void AutomaticUpdateCheck::run()
{
    // Only the stored answer matters; a manual check is what shows a result.
    static_cast<void> (service.isUpdateAvailable());
}
} // namespace zr::tz
