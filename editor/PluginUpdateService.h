#pragma once

#include "IUpdateService.h"

#include <UpdateCheck.h>

namespace zr::tz
{
/** The editor's view of the plug-in's own update check. The check must outlive it. */
class PluginUpdateService : public IUpdateService
{
public:
    explicit PluginUpdateService (UpdateCheck& updateCheck);

    bool isUpdateAvailable() override;
    void cancelCheck() override;
    bool checkOnline (int timeLimitMs) override;
    bool hasConnectionFailed() override;
    juce::String getCurrentVersion() override;
    juce::String getStoredLatestVersion() override;
    juce::String getStoredReleaseNotes() override;

private:
    UpdateCheck& check;
};
} // namespace zr::tz
