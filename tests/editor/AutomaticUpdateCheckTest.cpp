#include <AutomaticUpdateCheck.h>
#include <LocalHttpServer.h>
#include <PluginUpdateService.h>
#include <SettingsClient.h>
#include <UpdateCheck.h>

#include <gtest/gtest.h>

namespace
{
using namespace zr::tz;

enum class Stall
{
    silent,
    trickling
};

void PrintTo (Stall stall, std::ostream* os)
{
    *os << (stall == Stall::silent ? "Silent" : "Trickling");
}

/** The real update check behind the editor's service, asking a local server that accepts
    the request and then stalls for a minute; the deadline of the exchange is longer than that,
    so only a cancel ends the request before the server gives up. */
class AutomaticCheckAgainstStalledServer : public ::testing::TestWithParam<Stall>
{
protected:
    void SetUp() override
    {
        store().clear();
        if (GetParam() == Stall::silent)
            server.stayQuiet();
        else
            server.trickle();
        check.setDeadlineMs (2 * LocalHttpServer::stallMs);
    }

    zr::tz::SettingsFile& store() { return settings.getPropertiesFile ("settings", SettingsClient::allUsers); }

    SettingsClient settings {"Corvanta", "varnoth", 1};
    LocalHttpServer server;
    UpdateCheck check {server.urlFor ("/updates.json"), "1.4", &settings};
    PluginUpdateService service {check};
};

TEST_P (AutomaticCheckAgainstStalledServer, ClosingCancelsTheRequestInsteadOfWaitingForIt)
{
    {
        AutomaticUpdateCheck automaticCheck (service);
        ASSERT_TRUE (server.waitForRequest (LocalHttpServer::stallMs));
    }
    EXPECT_FALSE (server.hasGivenUp()) << "closing waited until the server hung up";
    EXPECT_TRUE (check.hasConnectionFailed());
    EXPECT_FALSE (store().containsKey ("lastupdatecheck"));
    EXPECT_FALSE (store().containsKey ("lastversion"));
}

INSTANTIATE_TEST_SUITE_P (UpdateCheck, AutomaticCheckAgainstStalledServer,
                          ::testing::Values (Stall::silent, Stall::trickling),
                          [] (const auto& testCase)
                          { return std::string (testCase.param == Stall::silent ? "Silent" : "Trickling"); });
} // namespace
