/*
 * Maps each scope and store name to one SettingsFile and builds that file's path under the
 * per-user or all-users data folder. Value reads and writes are forwarded to that store.
 */
#include "SettingsClient.h"

#include "PlatformFolders.h"

namespace zr::tz
{
SettingsClient::SettingsClient (std::string companyName, std::string productName, int major)
    : company (std::move (companyName)), product (std::move (productName)), majorVersion (major),
      appName (makeAppName (product, majorVersion))
{
}

SettingsClient::~SettingsClient() = default;

std::string SettingsClient::makeAppName (const std::string& productName, int major)
{
    // Example: "Synth" with 2 gives "Synth2plugin"; with 0 or below it gives "Synthplugin".
    return productName + (major > 0 ? std::to_string (major) : std::string()) + "plugin";
}

juce::File SettingsClient::getSettingsFile (const juce::String& name, int scope) const
{
    // JUCE's own default puts the all-users file under /var and the per-user file in a
    // visible folder of the home directory; both folders are chosen here instead.
    const auto base =
        scope == allUsers ? PlatformFolders::commonApplicationData() : PlatformFolders::userApplicationData();
    // Any scope other than allUsers uses the per-user folder; store name "settings" with app name
    // "Synth2plugin" gives <company>/Synth2plugin.settings.
    return base.getChildFile (juce::String (company)).getChildFile (juce::String (appName) + "." + name);
}

SettingsFile& SettingsClient::getPropertiesFile (const juce::String& name, int scope)
{
    const std::lock_guard<std::mutex> guard (filesLock);
    // operator[] inserts an empty pointer for a new pair, which is filled below while the lock is
    // still held, so concurrent first calls get the same store. The lock is released before the
    // caller uses it.
    auto& file = files[{scope, name}];
    if (file == nullptr)
        file = std::make_unique<SettingsFile> (getSettingsFile (name, scope));
    return *file;
}

bool SettingsClient::setValue (const juce::String& key, const juce::var& value, const juce::String& name, int scope)
{
    return getPropertiesFile (name, scope).setValue (key, value);
}

juce::var SettingsClient::getValue (const juce::String& key, const juce::String& defaultText, const juce::String& name,
                                    int scope)
{
    return getPropertiesFile (name, scope).getValue (key, defaultText);
}

bool SettingsClient::containsKey (const juce::String& key, const juce::String& name)
{
    return getPropertiesFile (name, allUsers).containsKey (key);
}
} // namespace zr::tz
