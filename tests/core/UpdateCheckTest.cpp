/*
 * Tests the update check against a local HTTP server. UpdateCheck fetches a JSON document, reads
 * this product's "linux" entry and compares its version with the installed "1.4". It keeps the
 * latest version, the notes as Base64 and the local time of the answer in an all-users settings
 * store. Version, decodeBase64Text, jsonToValueTree and parseLocalTime get their own tables. Most
 * failure tests first store a due answer of 1.6 and snapshot the store: without a usable reply,
 * checkOnline must return true from that stored answer, flag the connection as failed and leave
 * the snapshot unchanged.
 */
#include "LocalHttpServer.h"
#include "StalledNameLookup.h"

#include <SettingsClient.h>
#include <UpdateCheck.h>

#include <gtest/gtest.h>

#include <regex>
#include <thread>

using zr::tz::SettingsClient;
using zr::tz::UpdateCheck;
using zr::tz::Version;

namespace
{
// Path the server answers on; the request-line test expects exactly a GET for it.
const juce::String documentPath {"/corvantaaudio-eb/corvantaaudioplugins.json"};
// One hour in seconds, used to place stored check times on either side of the twenty-hour limit.
constexpr std::time_t hourSeconds = 60 * 60;
/** Ample for an answer from this machine, short enough to keep a stalled case quick. */
constexpr int shortDeadlineMs = 1000;

/** Notes with a line-break marker, accents, a non-Latin script and a character outside the
    basic multilingual plane: every one must survive the store. */
const juce::String notesWithMarkup =
    juce::String::fromUTF8 ("Schneller \xc3\xbc"
                            "ber alles<br>\xe6\x96\xb0\xe3\x81\x97\xe3\x81\x84 \xf0\x9f\x8e\xb5 \"quoted\"");

/** The document as a JSON writer that escapes everything outside ASCII sends it: each such
    character becomes a "\\u" escape, one beyond the basic plane a surrogate pair of them. */
juce::String documentFor (const juce::String& version, const juce::String& notes)
{
    // The entry carries a "windows" version of 9.9 that must be ignored, since the tests expect
    // the "linux" value to be stored. An empty object for another product sits beside it, so the
    // check has to pick its own entry by name.
    auto* entry = new juce::DynamicObject();
    entry->setProperty ("linux", version);
    entry->setProperty ("windows", "9.9");
    entry->setProperty ("releasenotes", notes);
    auto* top = new juce::DynamicObject();
    // juce::var holds a DynamicObject by reference count, so the objects built with new are
    // released together with the var.
    top->setProperty ("otherproduct1plugin", juce::var (new juce::DynamicObject()));
    top->setProperty ("varnoth1plugin", juce::var (entry));
    return juce::JSON::toString (juce::var (top));
}

/** Text holding exactly these bytes, valid UTF-8 or not. */
juce::String rawText (const std::string& bytes)
{
    return juce::String::fromUTF8 (bytes.data(), static_cast<int> (bytes.size()));
}

/** A document whose entry names a newer version and also holds the given JSON value: read
    at all, it would report the update. */
juce::String withEntry (const juce::String& value)
{
    // value goes in unquoted as the JSON value of "extra", so it can be any JSON text, broken or
    // not. The entry's "linux" version 9.0 is newer than the installed 1.4.
    return R"({"varnoth1plugin":{"linux":"9.0","extra":)" + value + "}}";
}

juce::String withEntry (const char* value)
{
    // Byte strings go through rawText, so their bytes, including invalid ones, reach the document
    // as UTF-8 with their full length.
    return withEntry (rawText (value));
}

class UpdateCheckTest : public ::testing::Test
{
protected:
    // The store is a settings file that outlives a single test, so each test starts by emptying
    // it.
    void SetUp() override { store().clear(); }

    // The check writes the keys "lastversion", "releasenotes" and "lastupdatecheck" here.
    zr::tz::SettingsFile& store() { return settings.getPropertiesFile ("settings", SettingsClient::allUsers); }

    // Every check claims the installed version "1.4", so 1.5 and up count as newer and 1.4 itself
    // does not.
    UpdateCheck checkAgainst (const juce::URL& url) { return UpdateCheck (url, "1.4", &settings); }
    UpdateCheck checkAgainstServer() { return checkAgainst (server.urlFor (documentPath)); }

    // storeResult writes the version and notes as a real answer would. The check time is then set
    // directly, so each test decides whether that answer counts as recent. With
    // UpdateCheck::neverChecked, the next check asks the server.
    void storeAnswer (const juce::String& version, const juce::String& notes, const juce::String& checkedAt)
    {
        checkAgainstServer().storeResult (version, notes);
        store().setValue ("lastupdatecheck", checkedAt);
    }

    SettingsClient settings {"Corvanta", "varnoth", 1};
    // Each test sets the server's reply before running the check.
    LocalHttpServer server;
};
} // namespace

//==============================================================================
struct VersionCase
{
    const char* candidate;
    const char* reference;
    bool newer;
};

void PrintTo (const VersionCase& c, std::ostream* os)
{
    *os << '"' << c.candidate << "\" against \"" << c.reference << '"';
}

class VersionComparison : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P (VersionComparison, ComparesMajorAndMinorAsNumbersAndTheRestAsText)
{
    const auto& c = GetParam();
    EXPECT_EQ (Version (c.candidate).isNewerThan (Version (c.reference)), c.newer)
        << c.candidate << " against " << c.reference;
}

// Worked cases: "1.10" beats "1.9" because minor parts compare as numbers (10 > 9). "1.4.10" loses
// to "1.4.9" because the rest compares as text, and "1" sorts before "9". A rest beats no rest,
// equal versions are not newer, a text or empty major is never newer, and a major beyond any
// integer type still counts as newer.
INSTANTIATE_TEST_SUITE_P (Version, VersionComparison,
                          ::testing::Values (VersionCase {"1.10", "1.9", true}, VersionCase {"1.9", "1.10", false},
                                             VersionCase {"1.4.10", "1.4.9", false},
                                             VersionCase {"1.4.9", "1.4.10", true}, VersionCase {"1.4.1", "1.4", true},
                                             VersionCase {"1.4", "1.4.1", false}, VersionCase {"1.4", "1.4", false},
                                             VersionCase {"2", "1.9", true}, VersionCase {"1.5", "1.4", true},
                                             VersionCase {"0.9", "1.4", false}, VersionCase {"beta", "1.4", false},
                                             VersionCase {"", "1.4", false},
                                             VersionCase {"99999999999999999999.0", "1.4", true}));

TEST (Version, InvalidUtf8InAStoredTextReadsAsReplacementCharacters)
{
    // Bytes as a damaged settings file or a hostile server could leave them: the last
    // sequence is cut short right before the end of the text.
    const Version version (juce::String::fromUTF8 ("1.5.\xf0", 5));
    // Only the rest holds the cut byte, as one U+FFFD, and 1.5 beats 1.4 on the minor part alone.
    EXPECT_EQ (version.major, "1");
    EXPECT_EQ (version.minor, "5");
    EXPECT_EQ (version.rest, juce::String::charToString (0xfffd));
    EXPECT_TRUE (version.isNewerThan (Version ("1.4")));
}

TEST (Version, SplitsAtTheFirstTwoDots)
{
    // Everything after the second dot, later dots included, becomes the rest.
    const Version full ("1.4.2.7");
    EXPECT_EQ (full.major, "1");
    EXPECT_EQ (full.minor, "4");
    EXPECT_EQ (full.rest, "2.7");

    // Missing parts come back as empty text.
    const Version majorOnly ("2");
    EXPECT_EQ (majorOnly.major, "2");
    EXPECT_EQ (majorOnly.minor, "");
    EXPECT_EQ (majorOnly.rest, "");
}

TEST (Base64Text, DecodesUtf8AndStopsAtTheFirstCharacterOutsideTheAlphabet)
{
    // A round trip through Base64 of the notes' UTF-8 bytes must give back the same text.
    EXPECT_EQ (zr::tz::decodeBase64Text (
                   juce::Base64::toBase64 (notesWithMarkup.toRawUTF8(), notesWithMarkup.getNumBytesAsUTF8())),
               notesWithMarkup);
    // Per these expectations, decoding stops at '!' and drops the part after it, padding is
    // accepted, and empty input gives empty text.
    EXPECT_EQ (zr::tz::decodeBase64Text ("QUJD!REVG"), "ABC");
    EXPECT_EQ (zr::tz::decodeBase64Text ("QUI="), "AB");
    EXPECT_EQ (zr::tz::decodeBase64Text (""), "");
    // A cut inside a multi-byte character still gives text, never a read past the data.
    EXPECT_FALSE (zr::tz::decodeBase64Text ("4pyT4p").isEmpty());
}

TEST (JsonToValueTree, ObjectsBecomeChildrenAndEverythingElseProperties)
{
    juce::ValueTree tree ("UpdateCheck");
    // Key "a" holds an object and so becomes child "a". Inside it, the number 1.5 and the array
    // become properties and the object "inner" a grandchild, while the top-level text "b" becomes
    // a property of tree itself.
    zr::tz::jsonToValueTree (juce::JSON::parse (R"({"a":{"linux":1.5,"list":[1,2],"inner":{"x":true}},"b":"text"})"),
                             tree);
    ASSERT_EQ (tree.getNumChildren(), 1);
    const auto a = tree.getChildWithName ("a");
    EXPECT_EQ (a["linux"].toString(), "1.5");
    EXPECT_TRUE (a["list"].isArray());
    EXPECT_TRUE (static_cast<bool> (a.getChildWithName ("inner")["x"]));
    EXPECT_EQ (tree["b"].toString(), "text");

    juce::ValueTree untouched ("UpdateCheck");
    // A top-level array and a void var add nothing, neither children nor properties.
    zr::tz::jsonToValueTree (juce::JSON::parse ("[1,2]"), untouched);
    zr::tz::jsonToValueTree (juce::var(), untouched);
    EXPECT_EQ (untouched.getNumChildren(), 0);
    EXPECT_EQ (untouched.getNumProperties(), 0);
}

//==============================================================================
TEST_F (UpdateCheckTest, ANewerVersionIsStoredAndReportedWithItsNotes)
{
    server.reply (200, documentFor ("1.5", notesWithMarkup));
    auto check = checkAgainstServer();

    EXPECT_TRUE (check.checkOnline());
    EXPECT_FALSE (check.hasConnectionFailed());
    // The check sends a plain HTTP/1.1 GET for the document path.
    EXPECT_EQ (server.getLastRequestLine(), "GET " + documentPath + " HTTP/1.1");
    EXPECT_EQ (check.getStoredLatestVersion(), "1.5");
    EXPECT_EQ (check.getStoredReleaseNotes(), notesWithMarkup);
    // The notes are stored as Base64 of their UTF-8 bytes and read back as the same text.
    EXPECT_EQ (store().getValue ("releasenotes"),
               juce::Base64::toBase64 (notesWithMarkup.toRawUTF8(), notesWithMarkup.getNumBytesAsUTF8()));
}

TEST_F (UpdateCheckTest, NotesSentAsPlainUtf8SurviveTheStore)
{
    // Here the notes travel as raw UTF-8 inside the JSON rather than as escapes; only the double
    // quotes are escaped so the text stays a valid JSON string.
    server.reply (200, "{\"varnoth1plugin\": {\"linux\": \"1.5\", \"releasenotes\": \"" +
                           notesWithMarkup.replace ("\"", "\\\"") + "\"}}");
    auto check = checkAgainstServer();
    EXPECT_TRUE (check.checkOnline());
    EXPECT_EQ (check.getStoredReleaseNotes(), notesWithMarkup);
}

TEST_F (UpdateCheckTest, TheTimeOfTheAnswerIsStoredAsLocalTime)
{
    // The server reports the installed version, so checkOnline returns false, yet the time of the
    // answer is stored all the same.
    server.reply (200, documentFor ("1.4", {}));
    const auto before = std::time (nullptr);
    auto check = checkAgainstServer();
    EXPECT_FALSE (check.checkOnline());

    const auto stamp = store().getValue ("lastupdatecheck");
    // The stored form has a four-digit year and two digits for every other field, as in 2030-01-02
    // 03:04:05.
    EXPECT_TRUE (std::regex_match (stamp.toStdString(), std::regex (R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")))
        << stamp;
    // The parsed time must fall between the clock readings taken before and after the check.
    const auto parsed = UpdateCheck::parseLocalTime (stamp);
    ASSERT_TRUE (parsed.has_value());
    EXPECT_GE (*parsed, before);
    EXPECT_LE (*parsed, std::time (nullptr));
    EXPECT_TRUE (check.wasCheckedRecently());
}

TEST_F (UpdateCheckTest, WorksFromABackgroundThread)
{
    server.reply (200, documentFor ("2.0", "notes"));
    auto check = checkAgainstServer();
    bool newer = false;
    // worker.join() makes newer and the stored version visible to this thread before the asserts
    // read them.
    std::thread worker ([&] { newer = check.checkOnline(); });
    worker.join();
    EXPECT_TRUE (newer);
    EXPECT_EQ (check.getStoredLatestVersion(), "2.0");
}

struct UnreadableAnswer
{
    const char* name;
    juce::String body;
};

void PrintTo (const UnreadableAnswer& c, std::ostream* os)
{
    *os << c.name;
}

class UpdateCheckUnreadableAnswer : public UpdateCheckTest, public ::testing::WithParamInterface<UnreadableAnswer>
{
};

// An HTTP 200 whose body yields no usable entry still counts as an answer. The earlier 1.6 is not
// reported, the stored version and notes are cleared to empty with the "lastversion" key kept, and
// the check time is renewed.
TEST_P (UpdateCheckUnreadableAnswer, CountsAsAnAnswerAndStoresNothingUseful)
{
    storeAnswer ("1.6", "old notes", UpdateCheck::neverChecked);
    server.reply (200, GetParam().body);
    auto check = checkAgainstServer();

    EXPECT_FALSE (check.checkOnline());
    EXPECT_FALSE (check.hasConnectionFailed());
    EXPECT_EQ (check.getStoredLatestVersion(), "");
    EXPECT_EQ (check.getStoredReleaseNotes(), "");
    EXPECT_TRUE (store().containsKey ("lastversion"));
    EXPECT_TRUE (check.wasCheckedRecently());
}

// Each body must end as unreadable. The bodies are: 200000 open brackets; the same nesting after a
// double quote inside a single-quoted text; twenty-digit integers and an exponent past any number
// type; a sign before a non-digit; an overlong UTF-8 form in a text; and notes of 1 << 20 =
// 1048576 characters.
INSTANTIATE_TEST_SUITE_P (
    UpdateCheck, UpdateCheckUnreadableAnswer,
    ::testing::Values (UnreadableAnswer {"NotJson", "<html>Service moved</html>"},
                       UnreadableAnswer {"NoProductEntry", R"({"otherproduct1plugin":{"linux":"9.0"}})"},
                       UnreadableAnswer {"OnlyOtherPlatforms", R"({"varnoth1plugin":{"windows":"9.0"}})"},
                       UnreadableAnswer {"EntryIsNotAnObject", R"({"varnoth1plugin":"9.0"})"},
                       UnreadableAnswer {"DeeplyNested", juce::String::repeatedString ("[", 200000)},
                       UnreadableAnswer {"DeeplyNestedBehindAQuoteInASingleQuotedText",
                                         withEntry ("['\"'," + juce::String::repeatedString ("[", 200000) +
                                                    juce::String::repeatedString ("]", 200000) + "]")},
                       UnreadableAnswer {"LongInteger", withEntry ("11111111111111111111")},
                       UnreadableAnswer {"LongNegativeInteger", withEntry ("- 11111111111111111111")},
                       UnreadableAnswer {"LongExponent", withEntry ("1e9999999999")},
                       UnreadableAnswer {"SignBeforeANonDigit", withEntry ("-\xf4\x8f\xbf\xbf"
                                                                           "1111111111111")},
                       UnreadableAnswer {"OverlongUtf8InAText", withEntry ("\"\xc0\xae\"")},
                       UnreadableAnswer {"TooLarge", "{\"varnoth1plugin\":{\"linux\":\"9.0\",\"releasenotes\":\"" +
                                                         juce::String::repeatedString ("x", 1 << 20) + "\"}}"}),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (UpdateCheckTest, AnEntryWithOnlyAVersionStoresEmptyNotes)
{
    storeAnswer ("1.3", "old notes", UpdateCheck::neverChecked);
    // The version is a JSON number here and is still stored as "1.5". With no notes in the entry,
    // the old notes are replaced by empty ones.
    server.reply (200, R"({"varnoth1plugin":{"linux":1.5}})");
    auto check = checkAgainstServer();
    EXPECT_TRUE (check.checkOnline());
    EXPECT_EQ (check.getStoredLatestVersion(), "1.5");
    EXPECT_EQ (check.getStoredReleaseNotes(), "");
}

//==============================================================================
struct NoReply
{
    const char* name;
    int statusCode;
    juce::String body;
    // False points the check at a port with no listener instead of at the server.
    bool serverListens;
    // The server accepts the request and never answers.
    bool quiet;
    // Number of reply bytes the server leaves unsent, so the body ends early.
    int missingBytes = 0;
};

void PrintTo (const NoReply& c, std::ostream* os)
{
    *os << c.name;
}

class UpdateCheckNoReply : public UpdateCheckTest, public ::testing::WithParamInterface<NoReply>
{
};

TEST_P (UpdateCheckNoReply, CountsAsNoConnectionAndChangesNothingStored)
{
    const auto& c = GetParam();
    // The due 1.6 answer makes the check go online. The snapshot taken next must survive every
    // case unchanged, check time included.
    storeAnswer ("1.6", notesWithMarkup, UpdateCheck::neverChecked);
    const auto before = store().getAllProperties();

    if (c.quiet)
        server.stayQuiet();
    else
        server.reply (c.statusCode, c.body, c.missingBytes);
    auto check = c.serverListens
                     ? checkAgainstServer()
                     : checkAgainst (juce::URL ("http://127.0.0.1:" + juce::String (LocalHttpServer::findClosedPort()) +
                                                documentPath));
    // The short deadline ends the quiet-server case quickly.
    check.setDeadlineMs (shortDeadlineMs);

    // Without a reply the stored answer (1.6) decides.
    EXPECT_TRUE (check.checkOnline());
    EXPECT_TRUE (check.hasConnectionFailed());
    EXPECT_EQ (store().getAllProperties(), before);
}

// A 404 carrying a valid newer document still counts as no reply, since a body is taken only with
// status 200. CutShort sends a document of more than 1 << 18 = 262144 note characters with its
// last 100 bytes missing.
INSTANTIATE_TEST_SUITE_P (UpdateCheck, UpdateCheckNoReply,
                          ::testing::Values (NoReply {"ClosedPort", 200, {}, false, false},
                                             NoReply {"TimeOut", 200, {}, true, true},
                                             NoReply {"EmptyBody", 200, {}, true, false},
                                             NoReply {"NotFound", 404, documentFor ("9.0", "x"), true, false},
                                             NoReply {"ServerError", 500, "oops", true, false},
                                             NoReply {"CutShort", 200,
                                                      documentFor ("9.0", juce::String::repeatedString ("x", 1 << 18)),
                                                      true, false, 100}),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
struct StatusLineCase
{
    const char* name;
    const char* line;
    bool isDocument;
};

void PrintTo (const StatusLineCase& c, std::ostream* os)
{
    *os << c.name;
}

class UpdateCheckStatusLine : public UpdateCheckTest, public ::testing::WithParamInterface<StatusLineCase>
{
};

TEST_P (UpdateCheckStatusLine, TakesTheBodyOnlyFromAWellFormedStatusLineWithCode200)
{
    const auto& c = GetParam();
    storeAnswer ("1.3", "old notes", UpdateCheck::neverChecked);
    const auto before = store().getAllProperties();
    // The server sends the given status line followed by a valid document for 1.5.
    server.replyWithStatusLine (c.line, documentFor ("1.5", "notes"));
    auto check = checkAgainstServer();
    check.setDeadlineMs (shortDeadlineMs);

    // Accepted lines store 1.5 and report it. Rejected ones count as no connection and, since the
    // stored 1.3 is not newer than 1.4, return false.
    EXPECT_EQ (check.checkOnline(), c.isDocument) << c.line;
    EXPECT_EQ (check.hasConnectionFailed(), ! c.isDocument) << c.line;
    if (c.isDocument)
        EXPECT_EQ (check.getStoredLatestVersion(), "1.5") << c.line;
    else
        EXPECT_EQ (store().getAllProperties(), before) << c.line;
}

// The name must be upper case with a number on both sides of the dot. It must be followed by
// exactly one space, then three digits, then the end of the line or a space. Only code 200 counts,
// so 203 and 206 are rejected although HTTP counts both as success.
INSTANTIATE_TEST_SUITE_P (UpdateCheck, UpdateCheckStatusLine,
                          ::testing::Values (StatusLineCase {"Http11", "HTTP/1.1 200 OK", true},
                                             StatusLineCase {"Http10", "HTTP/1.0 200 OK", true},
                                             StatusLineCase {"NoReason", "HTTP/1.1 200", true},
                                             StatusLineCase {"EmptyReason", "HTTP/1.1 200 ", true},
                                             StatusLineCase {"VersionIsNotANumber", "HTTP/x", false},
                                             StatusLineCase {"VersionIsNotANumberWithCode", "HTTP/x 200 OK", false},
                                             StatusLineCase {"NoVersion", "HTTP/ 200 OK", false},
                                             StatusLineCase {"CutMinorVersion", "HTTP/1. 200 OK", false},
                                             StatusLineCase {"LowerCaseName", "http/1.1 200 OK", false},
                                             StatusLineCase {"OtherProtocol", "ICY 200 OK", false},
                                             StatusLineCase {"NoCode", "HTTP/1.1", false},
                                             StatusLineCase {"TwoSpaces", "HTTP/1.1  200 OK", false},
                                             StatusLineCase {"CodeRunsIntoReason", "HTTP/1.1 200OK", false},
                                             StatusLineCase {"FourDigitCode", "HTTP/1.1 2000 OK", false},
                                             StatusLineCase {"TwoDigitCode", "HTTP/1.1 20 OK", false},
                                             StatusLineCase {"CodeIsNotANumber", "HTTP/1.1 abc OK", false},
                                             StatusLineCase {"OtherSuccess",
                                                             "HTTP/1.1 203 Non-Authoritative Information", false},
                                             StatusLineCase {"PartialContent", "HTTP/1.1 206 Partial Content", false}),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
struct LastCheck
{
    const char* name;
    std::time_t offsetSeconds; ///< from now; negative is in the past
    const char* fixedText;     ///< used instead of the offset when set
    // True when the stored time is too old, in the future or unreadable, so the check must ask the
    // server.
    bool asksServer;
};

void PrintTo (const LastCheck& c, std::ostream* os)
{
    *os << c.name;
}

class UpdateCheckRecentAnswer : public UpdateCheckTest, public ::testing::WithParamInterface<LastCheck>
{
};

TEST_P (UpdateCheckRecentAnswer, AsksTheServerOnlyWhenTheLastAnswerIsOlderThanTwentyHours)
{
    const auto& c = GetParam();
    // Offsets go through formatLocalTime, the same format the check writes itself.
    const auto stamp = c.fixedText != nullptr ? juce::String (c.fixedText)
                                              : UpdateCheck::formatLocalTime (std::time (nullptr) + c.offsetSeconds);
    storeAnswer ("1.6", {}, stamp);
    server.reply (200, documentFor ("1.4", {}));

    auto check = checkAgainstServer();
    // The stored 1.6 is newer and the served 1.4 is not, so the result shows which one decided:
    // true means the stored answer, false means the server's.
    EXPECT_EQ (check.isUpdateAvailable(), ! c.asksServer);
    EXPECT_EQ (server.getRequestCount(), c.asksServer ? 1 : 0);
}

// A time 19 hours ago is recent and asks nothing. A time 21 hours ago, a time in the future, the
// never-checked marker, unreadable text and a year at the integer limit each lead to one request.
INSTANTIATE_TEST_SUITE_P (UpdateCheck, UpdateCheckRecentAnswer,
                          ::testing::Values (LastCheck {"NineteenHoursAgo", -19 * hourSeconds, nullptr, false},
                                             LastCheck {"TwentyOneHoursAgo", -21 * hourSeconds, nullptr, true},
                                             LastCheck {"InTheFuture", 5 * hourSeconds, nullptr, true},
                                             LastCheck {"Never", 0, UpdateCheck::neverChecked, true},
                                             LastCheck {"Damaged", 0, "yesterday", true},
                                             LastCheck {"YearAtTheIntegerLimit", 0, "-2147483648-01-01 00:00:00",
                                                        true}),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

struct StoredTime
{
    const char* name;
    const char* text;
    bool namesATime;
};

void PrintTo (const StoredTime& c, std::ostream* os)
{
    *os << c.name;
}

class UpdateCheckStoredTime : public ::testing::TestWithParam<StoredTime>
{
};

TEST_P (UpdateCheckStoredTime, NamesATimeOnlyForARealDateAndTime)
{
    EXPECT_EQ (UpdateCheck::parseLocalTime (GetParam().text).has_value(), GetParam().namesATime);
}

// Single-digit fields are accepted. Years at or past the 32-bit integer limits, month 13, a
// missing seconds field and words are rejected.
INSTANTIATE_TEST_SUITE_P (
    UpdateCheck, UpdateCheckStoredTime,
    ::testing::Values (StoredTime {"AsWritten", "2030-01-02 03:04:05", true},
                       StoredTime {"ShortFields", "2030-1-2 3:4:5", true},
                       StoredTime {"YearAtTheIntegerMaximum", "2147483647-01-01 00:00:00", false},
                       StoredTime {"YearAtTheIntegerMinimum", "-2147483648-01-01 00:00:00", false},
                       StoredTime {"YearPastTheIntegerRange", "99999999999999999999-01-01 00:00:00", false},
                       StoredTime {"MonthOutOfRange", "2030-13-01 00:00:00", false},
                       StoredTime {"MissingField", "2030-01-02 03:04", false},
                       StoredTime {"Words", "yesterday", false}),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (UpdateCheckTest, AStoredNewerVersionIsReportedByTheNextCheckWithoutTheNetwork)
{
    server.reply (200, documentFor ("1.5", "notes"));
    // The first check goes online and stores 1.5 together with the current time.
    ASSERT_TRUE (checkAgainstServer().checkOnline());

    // A later instance reads the stored answer; its server would refuse the connection.
    auto later = checkAgainst (
        juce::URL ("http://127.0.0.1:" + juce::String (LocalHttpServer::findClosedPort()) + documentPath));
    // The stored time is recent, so the later instance answers from the store and never tries its
    // closed port. It reports no failed connection, and the server saw only the first request.
    EXPECT_TRUE (later.isUpdateAvailable());
    EXPECT_FALSE (later.hasConnectionFailed());
    EXPECT_EQ (server.getRequestCount(), 1);
}

TEST_F (UpdateCheckTest, ACancelWithoutACheckInProgressLeavesTheNextCheckAlone)
{
    auto check = checkAgainstServer();
    // Cancelling with no request running must not leave behind a cancel that ends the next check.
    check.cancelPendingRequest();

    server.reply (200, documentFor ("1.5", "notes"));
    EXPECT_TRUE (check.checkOnline());
    EXPECT_FALSE (check.hasConnectionFailed());
    EXPECT_EQ (check.getStoredLatestVersion(), "1.5");
}

//==============================================================================
enum class Stall
{
    silent,
    trickling
};

// Lets gtest print the parameter by name.
void PrintTo (Stall stall, std::ostream* os)
{
    *os << (stall == Stall::silent ? "Silent" : "Trickling");
}

/** A server that accepts the request and then stalls for a minute, with a deadline longer
    than that: without a cancel the check would last until the server gives up. */
class UpdateCheckStalledServer : public UpdateCheckTest, public ::testing::WithParamInterface<Stall>
{
protected:
    // The stall mode is set before the test body runs, so the server already stalls when the check
    // connects.
    void SetUp() override
    {
        UpdateCheckTest::SetUp();
        if (GetParam() == Stall::silent)
            server.stayQuiet();
        else
            server.trickle();
    }
};

TEST_P (UpdateCheckStalledServer, ACancelFromAnotherThreadEndsTheCheckAsNoConnectionStoringNothing)
{
    storeAnswer ("1.6", notesWithMarkup, UpdateCheck::neverChecked);
    const auto before = store().getAllProperties();
    auto check = checkAgainstServer();
    // The deadline is twice the stall, so only the cancel can end the check before the server
    // gives up.
    check.setDeadlineMs (2 * LocalHttpServer::stallMs);

    bool newer = false;
    std::thread worker ([&] { newer = check.checkOnline(); });
    // The cancel comes only once the server has the request, so it lands while the exchange is
    // under way.
    EXPECT_TRUE (server.waitForRequest (LocalHttpServer::stallMs));
    check.cancelPendingRequest();
    worker.join();

    EXPECT_FALSE (server.hasGivenUp()) << "the check lasted until the server hung up";
    // Without a reply the stored answer (1.6) decides.
    EXPECT_TRUE (newer);
    EXPECT_TRUE (check.hasConnectionFailed());
    EXPECT_EQ (store().getAllProperties(), before);
}

INSTANTIATE_TEST_SUITE_P (UpdateCheck, UpdateCheckStalledServer, ::testing::Values (Stall::silent, Stall::trickling),
                          [] (const auto& testCase)
                          { return std::string (testCase.param == Stall::silent ? "Silent" : "Trickling"); });

//==============================================================================
struct SlowServer
{
    const char* name;
    int trickleBytesPerSecond; ///< 0: never answers
};

void PrintTo (const SlowServer& c, std::ostream* os)
{
    *os << c.name;
}

class UpdateCheckDeadline : public UpdateCheckTest, public ::testing::WithParamInterface<SlowServer>
{
};

TEST_P (UpdateCheckDeadline, EndsTheWholeExchangeAsNoConnectionStoringNothing)
{
    const auto& c = GetParam();
    storeAnswer ("1.6", notesWithMarkup, UpdateCheck::neverChecked);
    const auto before = store().getAllProperties();
    // Silent never answers; a trickle sends slowly at the given rate in bytes per second.
    if (c.trickleBytesPerSecond == 0)
        server.stayQuiet();
    else
        server.trickle (c.trickleBytesPerSecond);
    auto check = checkAgainstServer();
    check.setDeadlineMs (shortDeadlineMs);

    // Without a reply the stored answer (1.6) decides.
    EXPECT_TRUE (check.checkOnline());
    // The deadline has to end the exchange even while bytes keep arriving, before the server hangs
    // up.
    EXPECT_FALSE (server.hasGivenUp()) << "the check lasted until the server hung up";
    EXPECT_TRUE (check.hasConnectionFailed());
    EXPECT_EQ (store().getAllProperties(), before);
}

// A steady trickle of a hundred bytes a second or more keeps a plain low-speed limit content.
INSTANTIATE_TEST_SUITE_P (UpdateCheck, UpdateCheckDeadline,
                          ::testing::Values (SlowServer {"Silent", 0}, SlowServer {"TwoHundredBytesASecond", 200},
                                             SlowServer {"TwoKilobytesASecond", 2000}),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (UpdateCheckTest, NoTimeLeftMeansNoConnectionWithoutAsking)
{
    server.reply (200, documentFor ("1.5", "notes"));
    auto check = checkAgainstServer();
    // A zero budget sends no request. With nothing stored after SetUp, the result is false.
    EXPECT_FALSE (check.checkOnlineWithin (0));
    EXPECT_TRUE (check.hasConnectionFailed());
    EXPECT_EQ (server.getRequestCount(), 0);
}

struct RedirectTarget
{
    const char* name;
    const char* scheme;
};

void PrintTo (const RedirectTarget& c, std::ostream* os)
{
    *os << c.name;
}

class UpdateCheckRedirect : public UpdateCheckTest, public ::testing::WithParamInterface<RedirectTarget>
{
};

TEST_P (UpdateCheckRedirect, ARedirectAwayFromHttpsIsNotFollowed)
{
    // The target serves a newer version: following the redirect would store it.
    const juce::String movedPath {"/moved.json"};
    server.reply (200, documentFor ("1.5", "notes"));
    // The document path answers with a redirect to the moved path on the same server, which serves
    // the newer 1.5.
    server.redirect (documentPath,
                     juce::String (GetParam().scheme) + "://127.0.0.1:" + juce::String (server.getPort()) + movedPath);
    auto check = checkAgainstServer();

    EXPECT_FALSE (check.checkOnline());
    EXPECT_TRUE (check.hasConnectionFailed());
    // A single request means the moved path was never fetched, and neither a version nor a check
    // time was stored.
    EXPECT_EQ (server.getRequestCount(), 1);
    EXPECT_FALSE (store().containsKey ("lastversion"));
    EXPECT_FALSE (store().containsKey ("lastupdatecheck"));
}

INSTANTIATE_TEST_SUITE_P (UpdateCheck, UpdateCheckRedirect,
                          ::testing::Values (RedirectTarget {"PlainHttp", "http"}, RedirectTarget {"Ftp", "ftp"}),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
/** The document's host name is one whose lookup stalls for a minute, as it does when name
    servers do not answer: without a bound of its own the check would last until then. */
class UpdateCheckStalledLookup : public UpdateCheckTest
{
protected:
    void SetUp() override
    {
        UpdateCheckTest::SetUp();
        // The same due 1.6 answer as in the other no-reply tests, with a snapshot of the store
        // taken right after.
        storeAnswer ("1.6", notesWithMarkup, UpdateCheck::neverChecked);
        before = store().getAllProperties();
    }

    /** The check ended as no connection, left the stored answer alone and did not wait for
        the lookup, which is still running on the network library's thread. */
    void expectEndedWithoutWaitingForTheLookup (UpdateCheck& check, bool newer)
    {
        EXPECT_FALSE (lookup.hasGivenUp()) << "the check lasted until the lookup gave up";
        EXPECT_EQ (lookup.getLookupsInProgress(), 1) << "the check waited for the lookup to end";
        // Without a reply the stored answer (1.6) decides.
        EXPECT_TRUE (newer);
        EXPECT_TRUE (check.hasConnectionFailed());
        EXPECT_EQ (store().getAllProperties(), before);
    }

    StalledNameLookup lookup;
    juce::StringPairArray before;
};

TEST_F (UpdateCheckStalledLookup, TheDeadlineHoldsWhileTheNameLookupStalls)
{
    // urlFor gives a URL on the host whose lookup stalls.
    auto check = checkAgainst (StalledNameLookup::urlFor (documentPath));
    check.setDeadlineMs (shortDeadlineMs);

    const auto newer = check.checkOnline();
    expectEndedWithoutWaitingForTheLookup (check, newer);
}

TEST_F (UpdateCheckStalledLookup, ACancelEndsTheCheckWhileTheNameLookupStalls)
{
    auto check = checkAgainst (StalledNameLookup::urlFor (documentPath));
    // The deadline is twice the stall, so only the cancel can end the check early.
    check.setDeadlineMs (2 * StalledNameLookup::stallMs);

    bool newer = false;
    std::thread worker ([&] { newer = check.checkOnline(); });
    // The cancel comes only once the lookup has begun.
    EXPECT_TRUE (lookup.waitForLookup (StalledNameLookup::stallMs));
    check.cancelPendingRequest();
    worker.join();

    expectEndedWithoutWaitingForTheLookup (check, newer);
}

TEST_F (UpdateCheckTest, ANewerVersionIsReportedEvenWhenItsAnswerCannotBeStored)
{
    // A regular file where the settings folder belongs: no account can write the store.
    SettingsClient blockedSettings {"Corvanta Blocked", "varnoth", 1};
    const auto folder = blockedSettings.getSettingsFile ("settings", SettingsClient::allUsers).getParentDirectory();
    ASSERT_TRUE (folder.deleteRecursively());
    ASSERT_TRUE (folder.replaceWithText ("in the way"));
    // The guard deletes the blocking file when the test ends, whatever the outcome, so later runs
    // find the folder free.
    const juce::ScopeGuard removeBlock {[folder] { folder.deleteFile(); }};

    server.reply (200, documentFor ("1.5", "notes"));
    UpdateCheck check (server.urlFor (documentPath), "1.4", &blockedSettings);

    // A failed write does not turn the answer into a failure: the newer version is still reported
    // and the connection counts as working.
    EXPECT_TRUE (check.checkOnline());
    EXPECT_FALSE (check.hasConnectionFailed());
}
