/*
 * Checks that shutting down the update checks cancels a request stuck in a stall, instead of
 * waiting for it to time out. A parameterised fixture points a real UpdateCheck, behind a
 * PluginUpdateService, at one of three stalls: a local server that stays quiet, one that trickles,
 * or a host whose name lookup never answers. The check's deadline is twice the stall, so only
 * cancelling can end the request early. Each test destroys an UpdateCheckThread while the request
 * hangs. It then checks that the stall had not given up, that no thread with the checks' name
 * remains, and that no result was stored. A last test does the same through a real processor and
 * its editor.
 */
#include "EditorTestSupport.h"

#include <LocalHttpServer.h>
#include <PluginUpdateService.h>
#include <SettingsClient.h>
#include <StalledNameLookup.h>
#include <UpdateCheck.h>
#include <UpdateCheckThread.h>
#include <VarnothProcessor.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace zr::tz;

const juce::String threadName {"Update checks"};

/** Whether a thread of this process carries the update checks' name. */
bool updateCheckThreadExists()
{
    // Linux lists each thread of the process as a directory under /proc/self/task, and its comm
    // file holds the thread's name, at most 15 characters, which the 13-character name fits. Where
    // that directory is absent, the loop finds nothing and the function returns false.
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trim() == threadName)
            return true;
    return false;
}

enum class Stall
{
    silentServer,
    tricklingServer,
    nameLookup
};

// Prints the enum's number, so that gtest does not print raw bytes.
void PrintTo (Stall stall, std::ostream* os)
{
    *os << static_cast<int> (stall);
}

/** The real update check behind the editor's service, stalled for a minute: a local server
    accepts the request and then stays quiet or trickles, or the name lookup of the
    document's host never answers. The deadline of the exchange is longer than that, so only
    a cancel ends the request before the stall gives up. */
class UpdateCheckThreadAgainstAStall : public ::testing::TestWithParam<Stall>
{
protected:
    void SetUp() override
    {
        // The stored settings are cleared so that keys from earlier runs cannot affect the checks
        // on lastupdatecheck and lastversion.
        store().clear();
        if (GetParam() == Stall::silentServer)
            server.stayQuiet();
        else if (GetParam() == Stall::tricklingServer)
            server.trickle();
        // If closing waited for the request instead of cancelling it, the stall would give up
        // first, and stallGaveUp would then report true.
        check.setDeadlineMs (2 * LocalHttpServer::stallMs);
    }

    juce::URL documentUrl() const
    {
        return GetParam() == Stall::nameLookup ? StalledNameLookup::urlFor ("/updates.json")
                                               : server.urlFor ("/updates.json");
    }

    bool waitForRequest()
    {
        return GetParam() == Stall::nameLookup ? lookup.waitForLookup (StalledNameLookup::stallMs)
                                               : server.waitForRequest (LocalHttpServer::stallMs);
    }

    bool stallGaveUp() const { return GetParam() == Stall::nameLookup ? lookup.hasGivenUp() : server.hasGivenUp(); }

    zr::tz::SettingsFile& store() { return settings.getPropertiesFile ("settings", SettingsClient::allUsers); }

    SettingsClient settings {"Corvanta", "varnoth", 1};
    LocalHttpServer server;
    StalledNameLookup lookup;
    // Members are built in declaration order. server and lookup come before check, so documentUrl
    // can already use server here.
    UpdateCheck check {documentUrl(), "1.4", &settings};
    PluginUpdateService service {check};
    int manualAnswers = 0;
};

TEST_P (UpdateCheckThreadAgainstAStall, ClosingDuringTheAutomaticCheckCancelsItInsteadOfWaiting)
{
    {
        // The callback only counts manual answers. Constructing the thread alone must start a
        // request, as waitForRequest confirms.
        UpdateCheckThread checks (service, [this] (bool) { ++manualAnswers; });
        ASSERT_TRUE (waitForRequest());
    }
    // Destruction happened at the closing brace above. It must have ended the request before the
    // stall gave up.
    EXPECT_FALSE (stallGaveUp()) << "closing waited until the stall gave up";
    EXPECT_FALSE (updateCheckThreadExists()) << "the checks' thread outlived them";
    // The cancelled request counts as a failed connection, and neither the time of the check nor a
    // version is stored.
    EXPECT_TRUE (check.hasConnectionFailed());
    EXPECT_FALSE (store().containsKey ("lastupdatecheck"));
    EXPECT_FALSE (store().containsKey ("lastversion"));
}

TEST_P (UpdateCheckThreadAgainstAStall, ClosingDuringTheManualCheckCancelsItAndShowsNoAnswer)
{
    // A check is marked as done first, so the request waited for below comes from
    // startManualCheck.
    check.markChecked();
    {
        UpdateCheckThread checks (service, [this] (bool) { ++manualAnswers; });
        checks.startManualCheck();
        ASSERT_TRUE (waitForRequest());
        EXPECT_TRUE (checks.isManualCheckRunning());
    }
    // Any answer queued as a message gets its chance to run here, so manualAnswers staying 0 shows
    // that none was delivered.
    zr::tz::testing::dispatchPendingMessages();
    EXPECT_FALSE (stallGaveUp()) << "closing waited until the stall gave up";
    EXPECT_FALSE (updateCheckThreadExists()) << "the checks' thread outlived them";
    EXPECT_EQ (manualAnswers, 0);
    EXPECT_FALSE (store().containsKey ("lastversion"));
}

INSTANTIATE_TEST_SUITE_P (UpdateCheck, UpdateCheckThreadAgainstAStall,
                          ::testing::Values (Stall::silentServer, Stall::tricklingServer, Stall::nameLookup),
                          [] (const auto& testCase)
                          {
                              // The nameLookup case breaks out and reaches the final return, so
                              // every path returns a name.
                              switch (testCase.param)
                              {
                              case Stall::silentServer:
                                  return std::string ("SilentServer");
                              case Stall::tricklingServer:
                                  return std::string ("TricklingServer");
                              case Stall::nameLookup:
                                  break;
                              }
                              return std::string ("NameLookup");
                          });

TEST (UpdateCheckThread, TheEditorAndItsProcessorCloseAtOnceWhileTheLookupOfTheUpdateServerStalls)
{
    // The processor's own check, against its own address, whose name lookup never answers.
    StalledNameLookup lookup (juce::URL (UpdateCheck::defaultDocumentAddress).getDomain().toStdString());
    {
        auto processor = std::make_unique<varnoth::v1::VarnothProcessor>();
        // Removing lastupdatecheck makes creating the editor start a check, which then stalls in
        // the lookup.
        processor->getPropertiesFile ("settings", SettingsClient::allUsers).removeValue ("lastupdatecheck");
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        ASSERT_TRUE (lookup.waitForLookup (StalledNameLookup::stallMs));

        editor.reset();
        processor.reset();
        // The host may unload the plug-in now: nothing of it may still run.
        EXPECT_FALSE (updateCheckThreadExists()) << "the checks' thread outlived the plug-in";
    }
    // One lookup is still in progress: closing returned without waiting for it to end.
    EXPECT_FALSE (lookup.hasGivenUp()) << "closing waited until the lookup gave up";
    EXPECT_EQ (lookup.getLookupsInProgress(), 1) << "closing waited for the lookup to end";
}
} // namespace
