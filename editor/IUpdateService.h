#pragma once

#include <juce_core/juce_core.h>

namespace zr::tz
{
/** What the editor asks of the plug-in's update check. The editor reaches the check only
    through this interface, so a test can answer without a network.

    isUpdateAvailable (the automatic check) and checkOnline (the manual check) run on a
    background thread, one at a time; cancelCheck may come from any thread at any time;
    every other call comes from the message thread. */
class IUpdateService
{
public:
    virtual ~IUpdateService() = default;

    /** Asks the server only when no answer came in recently; the answer is stored. */
    virtual bool isUpdateAvailable() = 0;
    /** Makes the check in progress return at once, as if there were no connection,
        storing nothing, whatever the network is doing. Does nothing when no check is in
        progress. */
    virtual void cancelCheck() = 0;
    /** Always asks the server, ending the exchange after timeLimitMs at the latest (as no
        connection); true when a newer version exists. */
    virtual bool checkOnline (int timeLimitMs) = 0;
    /** Whether the last online check got no reply. */
    virtual bool hasConnectionFailed() = 0;
    virtual juce::String getCurrentVersion() = 0;
    virtual juce::String getStoredLatestVersion() = 0;
    virtual juce::String getStoredReleaseNotes() = 0;
};
} // namespace zr::tz
