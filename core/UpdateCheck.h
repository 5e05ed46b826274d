#pragma once

#include <juce_core/juce_core.h>

namespace zr::tz
{
class SettingsClient;

/** Learns whether a newer version exists from a small JSON document fetched over HTTPS,
    and remembers the answer in the all-users settings. */
class UpdateCheck
{
public:
    UpdateCheck (juce::URL documentUrl, juce::String currentVersion, SettingsClient* settings);

    juce::String getCurrentVersion() const { return currentVersion; }

private:
    juce::URL documentUrl;
    juce::String currentVersion;
    juce::String platformKey;
    SettingsClient* settings;
    bool connectionFailed = false;
};
} // namespace zr::tz
