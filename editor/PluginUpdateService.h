#pragma once

#include "IUpdateService.h"

#include <UpdateCheck.h>

namespace zr::tz
{
/** The editor's view of the plug-in's own update check. */
class PluginUpdateService : public IUpdateService
{
public:
    explicit PluginUpdateService (UpdateCheck& checkToUse) : check (checkToUse) {}

    bool isUpdateAvailable() override { return check.isUpdateAvailable(); }
    bool checkOnline() override { return check.checkOnline(); }
    bool hasConnectionFailed() override { return check.hasConnectionFailed(); }
    juce::String getCurrentVersion() override { return check.getCurrentVersion(); }
    juce::String getStoredLatestVersion() override { return check.getStoredLatestVersion(); }
    juce::String getStoredReleaseNotes() override { return check.getStoredReleaseNotes(); }

private:
    UpdateCheck& check;
};
} // namespace zr::tz
