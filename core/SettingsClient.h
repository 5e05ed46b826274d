#pragma once

#include "SettingsFile.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace zr::tz
{
/** Named settings stores in two scopes: 0 for all users, 1 for the current user. A store
    is a SettingsFile, made on first use and kept for the client's life; every change is
    merged into the file at once, keeping what other instances stored. The files live in a
    folder named after the company below the all-users or the per-user data folder, named
    after the application name with the store's name as extension (varnoth1plugin.settings). */
class SettingsClient
{
public:
    static constexpr int allUsers = 0;
    static constexpr int currentUser = 1;

    SettingsClient (std::string company, std::string product, int majorVersion);
    ~SettingsClient();

    SettingsClient (const SettingsClient&) = delete;
    SettingsClient& operator= (const SettingsClient&) = delete;

    /** The store for (scope, name); the same object for every call with that pair.
        Safe from the host's and the message thread. */
    SettingsFile& getPropertiesFile (const juce::String& name, int scope);

    /** Where the store (scope, name) is kept. */
    juce::File getSettingsFile (const juce::String& name, int scope) const;

    /** True when the value reached the disk; otherwise the store keeps what it held. */
    bool setValue (const juce::String& key, const juce::var& value, const juce::String& name, int scope);
    juce::var getValue (const juce::String& key, const juce::String& defaultText, const juce::String& name, int scope);

    /** Whether the all-users store of that name holds the key. */
    bool containsKey (const juce::String& key, const juce::String& name);

    std::string getAppName() const { return appName; }

    /** The product, then the major version when it is above 0, then "plugin". */
    static std::string makeAppName (const std::string& product, int majorVersion);

private:
    std::mutex filesLock;
    std::map<std::pair<int, juce::String>, std::unique_ptr<SettingsFile>> files;
    std::string company;
    std::string product;
    int majorVersion;
    std::string appName;
};
} // namespace zr::tz
