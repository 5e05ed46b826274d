#include "FileSizeLimit.h"

#include <PlatformFolders.h>
#include <SettingsClient.h>

#include <gtest/gtest.h>

#include <string>

using zr::tz::SettingsClient;
using zr::tz::SettingsFile;

namespace
{
const juce::String store {"merge"};

/** Two plug-in instances' clients over a store of their own, empty at the start. */
class SettingsFileTest : public ::testing::Test
{
protected:
    void SetUp() override { file().deleteFile(); }
    void TearDown() override { file().deleteFile(); }

    juce::File file() const { return first.getSettingsFile (store, SettingsClient::allUsers); }
    SettingsFile& firstStore() { return first.getPropertiesFile (store, SettingsClient::allUsers); }
    SettingsFile& secondStore() { return second.getPropertiesFile (store, SettingsClient::allUsers); }

    /** What a client opened now reads. */
    juce::StringPairArray onDisk() const
    {
        SettingsClient fresh ("Corvanta", "varnoth", 1);
        return fresh.getPropertiesFile (store, SettingsClient::allUsers).getAllProperties();
    }

    SettingsClient first {"Corvanta", "varnoth", 1};
    SettingsClient second {"Corvanta", "varnoth", 1};
};

TEST_F (SettingsFileTest, TwoInstancesKeepEachOthersKeys)
{
    // Both have their stores open before either writes, as two editors in one session.
    EXPECT_EQ (firstStore().getValue ("lastversion", "absent"), "absent");
    EXPECT_EQ (secondStore().getValue ("UIWidth", "absent"), "absent");

    ASSERT_TRUE (firstStore().setValue ("lastversion", "1.5"));
    ASSERT_TRUE (secondStore().setValue ("UIWidth", 900));
    ASSERT_TRUE (firstStore().setValue ("lastupdatecheck", "2030-01-01 10:00:00"));
    ASSERT_TRUE (secondStore().removeValue ("lastupdatecheck"));

    const auto stored = onDisk();
    EXPECT_EQ (stored["lastversion"], "1.5");
    EXPECT_EQ (stored["UIWidth"], "900");
    EXPECT_FALSE (stored.containsKey ("lastupdatecheck"));
    // Each sees what the other stored without being reopened.
    EXPECT_EQ (firstStore().getValue ("UIWidth"), "900");
    EXPECT_EQ (secondStore().getValue ("lastversion"), "1.5");
}

TEST_F (SettingsFileTest, TwoProcessesKeepEachOthersKeys)
{
    constexpr int keysPerProcess = 40;
    EXPECT_EQ (firstStore().getValue ("UIWidth", "absent"), "absent");

    // The child writes its keys while this process writes its own, both through stores
    // opened before the other wrote anything.
    const pid_t child = ::fork();
    if (child == 0)
    {
        SettingsClient childClient ("Corvanta", "varnoth", 1);
        auto& childStore = childClient.getPropertiesFile (store, SettingsClient::allUsers);
        bool allStored = true;
        for (int i = 0; i < keysPerProcess; ++i)
            allStored = childStore.setValue ("child" + juce::String (i), i) && allStored;
        ::_exit (allStored ? 0 : 1);
    }
    ASSERT_GT (child, 0);
    for (int i = 0; i < keysPerProcess; ++i)
        EXPECT_TRUE (firstStore().setValue ("parent" + juce::String (i), i));
    int status = 0;
    ASSERT_EQ (::waitpid (child, &status, 0), child);
    ASSERT_TRUE (WIFEXITED (status));
    EXPECT_EQ (WEXITSTATUS (status), 0);
    // A write after the child has finished must not bring back this process's old view.
    EXPECT_TRUE (firstStore().setValue ("UIWidth", 900));

    const auto stored = onDisk();
    EXPECT_EQ (stored.size(), 2 * keysPerProcess + 1);
    for (int i = 0; i < keysPerProcess; ++i)
    {
        EXPECT_EQ (stored["child" + juce::String (i)], juce::String (i));
        EXPECT_EQ (stored["parent" + juce::String (i)], juce::String (i));
    }
}

TEST_F (SettingsFileTest, AWriteCutShortKeepsTheEarlierFileAndTheValueForThisInstance)
{
    constexpr rlim_t diskSpaceBytes = 1024;
    ASSERT_TRUE (firstStore().setValue ("UIWidth", 900));
    const auto earlier = file().loadFileAsString();
    const auto notes = juce::String::repeatedString ("n", 4 * diskSpaceBytes);

    const int result = runWithFileSizeLimit (diskSpaceBytes,
                                             [&]
                                             {
                                                 const bool stored = firstStore().setValue ("releasenotes", notes);
                                                 const bool stillSeen = firstStore().getValue ("releasenotes") == notes;
                                                 return (stored ? 1 : 0) + (stillSeen ? 2 : 0);
                                             });
    EXPECT_EQ (result, 2) << "1: reported as stored, 2: still seen by the instance";
    EXPECT_EQ (file().loadFileAsString(), earlier);
    EXPECT_TRUE (file().getParentDirectory().findChildFiles (juce::File::findFiles, false, "*_temp*").isEmpty());
}

TEST_F (SettingsFileTest, AnUnreadableFileReadsAsEmptyAndTheNextWriteReplacesIt)
{
    file().getParentDirectory().createDirectory();
    ASSERT_TRUE (file().replaceWithText ("<PROPERTIES><VALUE name=\"UIWidth\" val=\"9"));
    EXPECT_FALSE (firstStore().containsKey ("UIWidth"));
    ASSERT_TRUE (firstStore().setValue ("lastversion", "1.5"));
    const auto stored = onDisk();
    EXPECT_EQ (stored.size(), 1);
    EXPECT_EQ (stored["lastversion"], "1.5");
}

TEST_F (SettingsFileTest, ClearRemovesEveryKey)
{
    ASSERT_TRUE (firstStore().setValue ("a", 1));
    ASSERT_TRUE (secondStore().setValue ("b", 2));
    ASSERT_TRUE (firstStore().clear());
    EXPECT_EQ (onDisk().size(), 0);
    EXPECT_EQ (secondStore().getAllProperties().size(), 0);
}
} // namespace
