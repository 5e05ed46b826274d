// Serves arbitrary bytes as the update document and runs an online check against them,
// the way the plug-in fetches it. The check must not crash or hang, and the answer it
// stores reads back the same from a fresh reader of the settings file.
#include "FuzzEnvironment.h"
#include "LocalHttpServer.h"

#include <ProductInfo.h>
#include <SettingsClient.h>
#include <UpdateCheck.h>

#include <memory>

namespace
{
using zr::tz::SettingsClient;
using zr::tz::UpdateCheck;

std::unique_ptr<SettingsClient> makeClient()
{
    namespace product = zr::tz::product;
    return std::make_unique<SettingsClient> (product::company, product::word, product::majorVersion);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* bytes, std::size_t size)
{
    FuzzEnvironment::get();
    // Like the environment, never destroyed (see FuzzEnvironment).
    static auto& server = *new LocalHttpServer();
    server.replyWithBytes (std::string (reinterpret_cast<const char*> (bytes), size));
    const auto url = server.urlFor ("/updates.json");

    auto settings = makeClient();
    const auto file = settings->getSettingsFile ("settings", SettingsClient::allUsers);
    {
        UpdateCheck check (url, "1.4", settings.get());
        static_cast<void> (check.checkOnline());
        const auto version = check.getStoredLatestVersion();
        const auto notes = check.getStoredReleaseNotes();

        auto reader = makeClient();
        UpdateCheck reread (url, "1.4", reader.get());
        if (reread.getStoredLatestVersion() != version || reread.getStoredReleaseNotes() != notes)
            failInvariant ("the stored answer reads back differently from the settings file");
    }
    file.deleteFile();
    return 0;
}
