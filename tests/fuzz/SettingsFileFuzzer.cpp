// Feeds arbitrary bytes to the plug-in as a settings file of either scope (the first byte
// picks it). Reading must never crash, hang or over-read, the update check's readings of
// the stored answer must cope with whatever was read, a change must be saved, and after it
// a fresh reader sees every value that was read with the same text.
#include "FuzzEnvironment.h"

#include <ProductInfo.h>
#include <SettingsClient.h>
#include <UpdateCheck.h>

#include <memory>

namespace
{
using zr::tz::SettingsClient;
using zr::tz::UpdateCheck;

const juce::String storeName {"settings"};
const juce::String probeKey {"fuzzprobe"};

std::unique_ptr<SettingsClient> makeClient()
{
    namespace product = zr::tz::product;
    return std::make_unique<SettingsClient> (product::company, product::word, product::majorVersion);
}

/** Whatever the store could read from the file, as text. */
juce::StringPairArray readAll (SettingsClient& client, int scope)
{
    return client.getPropertiesFile (storeName, scope).getAllProperties();
}

/** Every reading of the stored update answer; nothing may go online. */
void readStoredAnswer (SettingsClient& client)
{
    UpdateCheck check (juce::URL ("http://127.0.0.1:9/"), "1.4", &client);
    static_cast<void> (check.getStoredLatestVersion());
    static_cast<void> (check.getStoredReleaseNotes());
    static_cast<void> (check.wasCheckedRecently());
    static_cast<void> (check.isStoredVersionNewer());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* bytes, std::size_t size)
{
    FuzzEnvironment::get();
    if (size == 0)
        return 0;
    const int scope = (bytes[0] & 1) == 0 ? SettingsClient::allUsers : SettingsClient::currentUser;
    const auto file = makeClient()->getSettingsFile (storeName, scope);
    file.getParentDirectory().createDirectory();
    if (! file.replaceWithData (bytes + 1, size - 1))
        failInvariant ("the settings file could not be written");

    {
        auto reader = makeClient();
        readStoredAnswer (*reader);
        const auto read = readAll (*reader, scope);
        if (! reader->setValue (probeKey, "1", storeName, scope))
            failInvariant ("a change could not be saved");

        auto again = makeClient();
        const auto reread = readAll (*again, scope);
        for (const auto& key : read.getAllKeys())
            if (key != probeKey && reread[key] != read[key])
                failInvariant ("a stored value changed across a save and a reload");
        if (reread[probeKey] != "1")
            failInvariant ("a saved value was lost");
    }
    file.deleteFile();
    makeClient()->getPropertiesFile (storeName, scope).getUnreadableCopy().deleteFile();
    return 0;
}
