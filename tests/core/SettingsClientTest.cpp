#include <PlatformFolders.h>
#include <SettingsClient.h>

#include <gtest/gtest.h>

using zr::tz::PlatformFolders;
using zr::tz::SettingsClient;

TEST (SettingsClient, AppNameJoinsProductMajorVersionAndPlugin)
{
    EXPECT_EQ (SettingsClient ("Corvanta", "varnoth", 1).getAppName(), "varnoth1plugin");
    EXPECT_EQ (SettingsClient::makeAppName ("varnoth", 0), "varnothplugin");
    EXPECT_EQ (SettingsClient::makeAppName ("varnoth", 12), "varnoth12plugin");
}

TEST (SettingsClient, EachScopeHasItsOwnFileInItsOwnFolder)
{
    SettingsClient client ("Corvanta", "varnoth", 1);
    auto& allUsers = client.getPropertiesFile ("settings", SettingsClient::allUsers);
    EXPECT_EQ (&allUsers, &client.getPropertiesFile ("settings", SettingsClient::allUsers));
    auto& currentUser = client.getPropertiesFile ("settings", SettingsClient::currentUser);
    EXPECT_NE (&allUsers, &currentUser);

    EXPECT_EQ (allUsers.getFile(),
               PlatformFolders::commonApplicationData().getChildFile ("Corvanta/varnoth1plugin.settings"));
    EXPECT_EQ (currentUser.getFile(),
               PlatformFolders::userApplicationData().getChildFile ("Corvanta/varnoth1plugin.settings"));
    EXPECT_NE (allUsers.getFile().getParentDirectory(), currentUser.getFile().getParentDirectory());
}

TEST (SettingsClient, KeysAreSavedAtOnceAndReadBackByANewClient)
{
    {
        SettingsClient writer ("Corvanta", "varnoth", 1);
        writer.setValue ("UIWidth", 900, "settings", SettingsClient::allUsers);
        writer.setValue ("preset_folder", "/tmp/presets", "settings", SettingsClient::currentUser);
        EXPECT_TRUE (writer.getSettingsFile ("settings", SettingsClient::allUsers).existsAsFile());
    }
    SettingsClient reader ("Corvanta", "varnoth", 1);
    EXPECT_EQ (reader.getValue ("UIWidth", "", "settings", SettingsClient::allUsers).toString(), "900");
    EXPECT_EQ (reader.getValue ("preset_folder", "", "settings", SettingsClient::currentUser).toString(),
               "/tmp/presets");
    EXPECT_EQ (reader.getValue ("lastversion", "none", "settings", SettingsClient::allUsers).toString(), "none");
    EXPECT_TRUE (reader.containsKey ("UIWidth", "settings"));
    // containsKey only looks at the all-users store.
    EXPECT_FALSE (reader.containsKey ("preset_folder", "settings"));
}

TEST (SettingsClient, ACorruptFileStartsEmpty)
{
    SettingsClient probe ("Corvanta", "varnoth", 1);
    const auto file = probe.getSettingsFile ("broken", SettingsClient::allUsers);
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("<PROPERTIES><VALUE name=");
    SettingsClient client ("Corvanta", "varnoth", 1);
    EXPECT_EQ (client.getValue ("UIWidth", "default", "broken", SettingsClient::allUsers).toString(), "default");
}
