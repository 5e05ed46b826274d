/*
 * Tests a settings client that keeps named stores of keys and values in two scopes, all users and
 * current user, each in its own file under the platform's application data folders. A client hands
 * out one properties object per store name and scope and writes each change at once. It reports
 * whether the write reached the disk, and a client made later reads what an earlier one wrote. The
 * later cases put damaged or awkward bytes in a store before a client opens it, or round-trip
 * awkward texts.
 */
#include <PlatformFolders.h>
#include <SettingsClient.h>

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zr::tz::PlatformFolders;
using zr::tz::SettingsClient;

TEST (SettingsClient, AppNameJoinsProductMajorVersionAndPlugin)
{
    // Joins the product name, the major version and the word plugin; version 0 adds no digit, and
    // 12 adds both of its digits.
    EXPECT_EQ (SettingsClient ("Corvanta", "varnoth", 1).getAppName(), "varnoth1plugin");
    EXPECT_EQ (SettingsClient::makeAppName ("varnoth", 0), "varnothplugin");
    EXPECT_EQ (SettingsClient::makeAppName ("varnoth", 12), "varnoth12plugin");
}

TEST (SettingsClient, EachScopeHasItsOwnFileInItsOwnFolder)
{
    SettingsClient client ("Corvanta", "varnoth", 1);
    auto& allUsers = client.getPropertiesFile ("settings", SettingsClient::allUsers);
    // Asking again for the same store and scope gives back the same object.
    EXPECT_EQ (&allUsers, &client.getPropertiesFile ("settings", SettingsClient::allUsers));
    auto& currentUser = client.getPropertiesFile ("settings", SettingsClient::currentUser);
    EXPECT_NE (&allUsers, &currentUser);

    // Both files have the same path below their folders; only the folder tells the scopes apart.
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
        // No save call follows: setValue itself writes, as the file check below shows.
        EXPECT_TRUE (writer.setValue ("UIWidth", 900, "settings", SettingsClient::allUsers));
        EXPECT_TRUE (writer.setValue ("preset_folder", "/tmp/presets", "settings", SettingsClient::currentUser));
        EXPECT_TRUE (writer.getSettingsFile ("settings", SettingsClient::allUsers).existsAsFile());
    }
    // Made after the writer is gone, so it can only find these values on disk.
    SettingsClient reader ("Corvanta", "varnoth", 1);
    EXPECT_EQ (reader.getValue ("UIWidth", "", "settings", SettingsClient::allUsers).toString(), "900");
    EXPECT_EQ (reader.getValue ("preset_folder", "", "settings", SettingsClient::currentUser).toString(),
               "/tmp/presets");
    // A key that was never stored gives back the default passed in.
    EXPECT_EQ (reader.getValue ("lastversion", "none", "settings", SettingsClient::allUsers).toString(), "none");
    EXPECT_TRUE (reader.containsKey ("UIWidth", "settings"));
    // containsKey only looks at the all-users store.
    EXPECT_FALSE (reader.containsKey ("preset_folder", "settings"));
}

TEST (SettingsClient, AWriteThatCannotReachTheDiskIsReportedAndReadsAsStored)
{
    // A file where the settings folder belongs stops the write even for an account that
    // permissions do not stop.
    SettingsClient client ("Blocked", "varnoth", 1);
    // The folder the per-user store would live in; a plain file takes its place below.
    const auto folder = client.getSettingsFile ("settings", SettingsClient::currentUser).getParentDirectory();
    ASSERT_TRUE (folder.getParentDirectory().createDirectory());
    ASSERT_TRUE (folder.replaceWithText ("not a folder"));

    EXPECT_FALSE (client.setValue ("preset_folder", "/chosen", "settings", SettingsClient::currentUser));
    // A failed write leaves nothing in memory either: the key reads as the default, the same as
    // the disk.
    EXPECT_EQ (client.getValue ("preset_folder", "default", "settings", SettingsClient::currentUser).toString(),
               "default");
    EXPECT_TRUE (folder.deleteFile());
    // Once the blocking file is gone, the same client can write again and makes the folder it
    // could not make before.
    EXPECT_TRUE (client.setValue ("preset_folder", "/chosen", "settings", SettingsClient::currentUser));
    EXPECT_EQ (client.getValue ("preset_folder", "default", "settings", SettingsClient::currentUser).toString(),
               "/chosen");
    EXPECT_TRUE (folder.deleteRecursively());
}

TEST (SettingsClient, ACorruptFileStartsEmpty)
{
    SettingsClient probe ("Corvanta", "varnoth", 1);
    const auto file = probe.getSettingsFile ("broken", SettingsClient::allUsers);
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("<PROPERTIES><VALUE name=");
    // Made after the damaged file is written, so its first read of the store meets those bytes.
    SettingsClient client ("Corvanta", "varnoth", 1);
    EXPECT_EQ (client.getValue ("UIWidth", "default", "broken", SettingsClient::allUsers).toString(), "default");
}

TEST (SettingsClient, FilesStayInTheFormatJucePropertiesFilesUse)
{
    SettingsClient client ("Corvanta", "varnoth", 1);
    const auto file = client.getSettingsFile ("compatible", SettingsClient::allUsers);
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    // A negative delay means the file is saved only on an explicit save, which happens below.
    options.millisecondsBeforeSaving = -1;
    // Case-sensitive keys, so the comparison below also catches a key whose case changed.
    juce::StringPairArray values (false);
    values.set ("UIWidth", "900");
    values.set ("preset_folder", juce::String::fromUTF8 ("/home/j\xc3\xbcrgen/Presets & \"More\""));
    values.set ("releasenotes", "TmV3IGZpbHRlcnM8YnI+");
    values.set ("lastupdatecheck", "2030-01-02 03:04:05");
    values.set ("notes", "two\r\nlines\tand a tab");

    {
        juce::PropertiesFile earlier (file, options);
        for (const auto& key : values.getAllKeys())
            earlier.setValue (key, values[key]);
        ASSERT_TRUE (earlier.save());
    }
    // The client reads the file JUCE wrote back to exactly the same keys and values.
    EXPECT_EQ (client.getPropertiesFile ("compatible", SettingsClient::allUsers).getAllProperties(), values);

    client.setValue ("added", "by this version", "compatible", SettingsClient::allUsers);
    values.set ("added", "by this version");
    juce::PropertiesFile reread (file, options);
    // After the client has written, JUCE's own reader still finds every earlier value plus the new
    // one.
    EXPECT_EQ (reread.getAllProperties(), values);
    file.deleteFile();
}

namespace
{
const juce::String hostileStore {"hostile"};

struct Expected
{
    const char* key;
    const char* value; ///< nullptr: the key reads as absent
};

struct HostileSettings
{
    const char* name;
    // The exact bytes written as the store's file, zero bytes included.
    std::string bytes;
    std::vector<Expected> expected;
};

void PrintTo (const HostileSettings& c, std::ostream* os)
{
    *os << c.name;
}

std::string repeated (const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

/** A settings file as JUCE's binary form lays it out: "PROP", a count, then each key and
    value as a zero-terminated text. */
std::string binaryForm (const std::string& key, const std::string& value)
{
    // Uses an explicit length because the header holds zero bytes, where the C-string constructor
    // would stop; each text then ends with its own zero byte.
    return std::string ("PROP\x01\x00\x00\x00", 8) + key + '\0' + value + '\0';
}

class SettingsClientHostileFile : public ::testing::TestWithParam<HostileSettings>
{
};

// Another process, a damaged disk or an older version may leave anything in a settings
// file, and a host restore reads the per-user one on the host's thread: no file may crash,
// hang or read past its end, and what cannot be read is absent.
TEST_P (SettingsClientHostileFile, ReadsAsAbsentWithoutHarm)
{
    // Used only to find the file's path; the client that reads the file is made after the bytes
    // are written.
    SettingsClient probe ("Corvanta", "varnoth", 1);
    const auto file = probe.getSettingsFile (hostileStore, SettingsClient::allUsers);
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithData (GetParam().bytes.data(), GetParam().bytes.size()));

    SettingsClient client ("Corvanta", "varnoth", 1);
    // Each key reads as its listed value, or as the default absent when that value is null.
    for (const auto& e : GetParam().expected)
        EXPECT_EQ (client.getValue (e.key, "absent", hostileStore, SettingsClient::allUsers).toString(),
                   e.value != nullptr ? juce::String::fromUTF8 (e.value) : juce::String ("absent"))
            << e.key;

    // The store stays usable: the next write replaces what could not be read.
    client.setValue ("UIWidth", 640, hostileStore, SettingsClient::allUsers);
    SettingsClient reader ("Corvanta", "varnoth", 1);
    // A fresh reader sees 640, so the write replaced the damaged bytes on disk.
    EXPECT_EQ (reader.getValue ("UIWidth", "absent", hostileStore, SettingsClient::allUsers).toString(), "640");
    file.deleteFile();
    // Also removes the copy of the unreadable bytes that the store keeps beside its file, so later
    // runs start clean.
    reader.getPropertiesFile (hostileStore, SettingsClient::allUsers).getUnreadableCopy().deleteFile();
}

// In CutShort and CutMultiByteSequenceAtTheEnd, even keys before the damage read as absent.
// DeeplyNestedElements and ValueHeldAsElements show that other keys can still read.
// ReferenceToNoCharacter is the one damaged value that still reads.
INSTANTIATE_TEST_SUITE_P (
    SettingsClient, SettingsClientHostileFile,
    ::testing::Values (
        HostileSettings {"CutMultiByteSequenceAtTheEnd",
                         "<PROPERTIES><VALUE name=\"lastversion\" val=\"1.5\"/>\xe2\x82",
                         {{"lastversion", nullptr}}},
        HostileSettings {"ProcessingInstructionInText", "<PROPERTIES>a<?x?> b", {{"lastversion", nullptr}}},
        HostileSettings {"DeeplyNestedElements",
                         "<PROPERTIES><VALUE name=\"lastversion\" val=\"1.5\"/><VALUE name=\"x\">" +
                             repeated ("<a>", 100000) + repeated ("</a>", 100000) + "</VALUE></PROPERTIES>",
                         {{"lastversion", "1.5"}, {"x", nullptr}}},
        HostileSettings {"BinaryFormWithInvalidUtf8", binaryForm ("lastversion", "1.\xf0"), {{"lastversion", nullptr}}},
        HostileSettings {"OverlongUtf8",
                         "<PROPERTIES><VALUE name=\"lastversion\" val=\"1\xc0\xae"
                         "5\"/></PROPERTIES>",
                         {{"lastversion", nullptr}}},
        HostileSettings {"EncodedSurrogate",
                         "<PROPERTIES><VALUE name=\"lastversion\" val=\"\xed\xa0\x80\"/></PROPERTIES>",
                         {{"lastversion", nullptr}}},
        HostileSettings {"ReferenceToNoCharacter",
                         "<PROPERTIES><VALUE name=\"lastversion\" val=\"&#0;&#x110000;\"/></PROPERTIES>",
                         {{"lastversion", "\xef\xbf\xbd\xef\xbf\xbd"}}},
        HostileSettings {"HugeReference",
                         "<PROPERTIES><VALUE name=\"lastversion\" val=\"&#99999999999999999999;\"/></PROPERTIES>",
                         {{"lastversion", nullptr}}},
        HostileSettings {"DocumentTypeWithEntities",
                         "<!DOCTYPE p [<!ENTITY e \"1.5\">]><PROPERTIES><VALUE name=\"lastversion\" val=\"&e;\"/>"
                         "</PROPERTIES>",
                         {{"lastversion", nullptr}}},
        HostileSettings {"CutShort",
                         "<PROPERTIES><VALUE name=\"UIWidth\" val=\"900\"/><VALUE name=\"lastversion\" val=\"1.",
                         {{"UIWidth", nullptr}, {"lastversion", nullptr}}},
        HostileSettings {"ZeroByte",
                         std::string ("<PROPERTIES><VALUE name=\"UIWidth\" val=\"9") + '\0' + "\"/></PROPERTIES>",
                         {{"UIWidth", nullptr}}},
        HostileSettings {
            "ValueHeldAsElements",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n  <VALUE name=\"lastversion\">"
            "<b>1.5</b></VALUE>\r\n  <VALUE name=\"UIWidth\" val=\"900\"/>\r\n</PROPERTIES>\r\n",
            {{"lastversion", nullptr}, {"UIWidth", "900"}}}),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

struct StoredText
{
    const char* name;
    const char* text;
};

void PrintTo (const StoredText& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsClientStoredText : public ::testing::TestWithParam<StoredText>
{
};

// Writes with one client and reads with another, so the text must survive the file itself, not
// only memory.
TEST_P (SettingsClientStoredText, ComesBackExactlyAfterAReload)
{
    const auto text = juce::String::fromUTF8 (GetParam().text);
    {
        SettingsClient writer ("Corvanta", "varnoth", 1);
        writer.setValue ("lastversion", text, "roundtrip", SettingsClient::allUsers);
    }
    SettingsClient reader ("Corvanta", "varnoth", 1);
    // Compared exactly: spaces, line breaks, control characters and the empty text must come back
    // unchanged, and empty must not read as the default.
    EXPECT_EQ (reader.getValue ("lastversion", "absent", "roundtrip", SettingsClient::allUsers).toString(), text);
    reader.getSettingsFile ("roundtrip", SettingsClient::allUsers).deleteFile();
}

// Texts that look like markup, entities or XML's end-of-character-data sequence: they must be
// escaped on writing and not interpreted on reading.
INSTANTIATE_TEST_SUITE_P (SettingsClient, SettingsClientStoredText,
                          ::testing::Values (StoredText {"LooksLikeAnOpeningTag", "<2"},
                                             StoredText {"LooksLikeAnElement", "<a/>"},
                                             StoredText {"ElementWithText", "<b>1.5</b>"},
                                             StoredText {"MarkupCharacters", "a & b \"quoted\" 'single' > ]]>"},
                                             StoredText {"EntityLookalikes", "&amp; &#38; &lt;"},
                                             StoredText {"LineBreaksAndTabs", "line\r\nbreak\ttab\n"},
                                             StoredText {"SurroundingSpaces", "  padded  "}, StoredText {"Empty", ""},
                                             StoredText {"ControlCharacters", "\x01\x1f\x7f"},
                                             StoredText {"BeyondAscii", "Schneller \xc3\xbc"
                                                                        "ber \xe6\x96\xb0 \xf0\x9f\x8e\xb5"}),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace
