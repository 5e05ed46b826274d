/*
 * Forwards each update-service call, unchanged, to the update check it holds by reference. It adds
 * no state, locking or error handling of its own, so every result and side effect belongs to the
 * check.
 */
#include "PluginUpdateService.h"

namespace zr::tz
{
PluginUpdateService::PluginUpdateService (UpdateCheck& updateCheck) : check (updateCheck) { }

bool PluginUpdateService::isUpdateAvailable()
{
    return check.isUpdateAvailable();
}

void PluginUpdateService::cancelCheck()
{
    check.cancelPendingRequest();
}

// The time limit in milliseconds is passed on as given, without clamping.
bool PluginUpdateService::checkOnline (int timeLimitMs)
{
    return check.checkOnlineWithin (timeLimitMs);
}

bool PluginUpdateService::hasConnectionFailed()
{
    return check.hasConnectionFailed();
}

juce::String PluginUpdateService::getCurrentVersion()
{
    return check.getCurrentVersion();
}

juce::String PluginUpdateService::getStoredLatestVersion()
{
    return check.getStoredLatestVersion();
}

juce::String PluginUpdateService::getStoredReleaseNotes()
{
    return check.getStoredReleaseNotes();
}
} // namespace zr::tz
