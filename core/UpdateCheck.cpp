#include "UpdateCheck.h"

#include "SettingsClient.h"

namespace zr::tz
{
UpdateCheck::UpdateCheck (juce::URL url, juce::String version, SettingsClient* settingsClient)
    : documentUrl (std::move (url)), currentVersion (std::move (version)), platformKey ("linux"),
      settings (settingsClient)
{
}
} // namespace zr::tz
