/*
 * Tests one settings file shared by clients, threads and forked processes and guarded by a lock on
 * a sibling file. Each write merges with what the disk holds, so a store opened before another
 * writer's change keeps that change. A write that cannot get the lock within its bound, or cannot
 * be written whole, is reported as failed and leaves disk and view unchanged. Children report
 * failures through their exit status. The last cases check that an unreadable entry costs only its
 * own key and that the file's bytes are kept aside.
 */
#include "FileSizeLimit.h"

#include <PlatformFolders.h>
#include <SettingsClient.h>

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using zr::tz::SettingsClient;
using zr::tz::SettingsFile;

namespace
{
// A store used only by these tests.
const juce::String store {"merge"};

/** Two plug-in instances' clients over a store of their own, empty at the start. */
class SettingsFileTest : public ::testing::Test
{
protected:
    void SetUp() override { file().deleteFile(); }
    void TearDown() override
    {
        file().deleteFile();
        // A test with unreadable bytes leaves a kept-aside copy, which is removed too.
        firstStore().getUnreadableCopy().deleteFile();
    }

    // Both clients share product and version, so they resolve to the same file; first's path
    // stands for both.
    juce::File file() const { return first.getSettingsFile (store, SettingsClient::allUsers); }
    SettingsFile& firstStore() { return first.getPropertiesFile (store, SettingsClient::allUsers); }
    SettingsFile& secondStore() { return second.getPropertiesFile (store, SettingsClient::allUsers); }

    // The store's file name with .lock added; holdLock locks this file, and the waiting tests
    // expect the store to use the same lock.
    juce::File lockFile() const { return file().getSiblingFile (file().getFileName() + ".lock"); }

    /** Holds the store's lock as another process would, on a descriptor of its own. */
    int holdLock() const
    {
        file().getParentDirectory().createDirectory();
        // Created if absent. O_CLOEXEC keeps the descriptor out of any program this process later
        // runs, but forked children still inherit it.
        const int descriptor = ::open (lockFile().getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        EXPECT_GE (descriptor, 0);
        // Blocks until the exclusive lock is held; while this descriptor stays open, every write
        // to the store must wait.
        EXPECT_EQ (::flock (descriptor, LOCK_EX), 0);
        return descriptor;
    }

    /** What a client opened now reads. */
    juce::StringPairArray onDisk() const
    {
        // A new client, so the values come from the file, not from either fixture client's view.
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
    // second never saw this key, yet its removal takes it off the disk, so the removal acts on the
    // disk's current keys.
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
    // 40 keys from each process plus UIWidth give the 81 entries checked below.
    constexpr int keysPerProcess = 40;
    EXPECT_EQ (firstStore().getValue ("UIWidth", "absent"), "absent");

    // The child writes its keys while this process writes its own, both through stores
    // opened before the other wrote anything.
    const pid_t child = ::fork();
    // The child writes through a client of its own and ends with _exit, which skips destructors,
    // atexit handlers and the test framework's end of run.
    if (child == 0)
    {
        SettingsClient childClient ("Corvanta", "varnoth", 1);
        auto& childStore = childClient.getPropertiesFile (store, SettingsClient::allUsers);
        bool allStored = true;
        // setValue is called first in the expression, so later keys are still written after a
        // failure.
        for (int i = 0; i < keysPerProcess; ++i)
            allStored = childStore.setValue ("child" + juce::String (i), i) && allStored;
        ::_exit (allStored ? 0 : 1);
    }
    ASSERT_GT (child, 0);
    for (int i = 0; i < keysPerProcess; ++i)
        EXPECT_TRUE (firstStore().setValue ("parent" + juce::String (i), i));
    int status = 0;
    // Requires a normal exit with status 0, meaning each of the child's writes reported success.
    ASSERT_EQ (::waitpid (child, &status, 0), child);
    ASSERT_TRUE (WIFEXITED (status));
    EXPECT_EQ (WEXITSTATUS (status), 0);
    // A write after the child has finished must not bring back this process's old view.
    EXPECT_TRUE (firstStore().setValue ("UIWidth", 900));

    const auto stored = onDisk();
    // 2 * 40 + 1 = 81: no key from either process was lost to the other's older view.
    EXPECT_EQ (stored.size(), 2 * keysPerProcess + 1);
    for (int i = 0; i < keysPerProcess; ++i)
    {
        EXPECT_EQ (stored["child" + juce::String (i)], juce::String (i));
        EXPECT_EQ (stored["parent" + juce::String (i)], juce::String (i));
    }
}

TEST_F (SettingsFileTest, AWriteCutShortIsReportedAndTheStoreKeepsWhatTheDiskHolds)
{
    // The most the file may grow to during the write; the 4 * 1024 = 4096 bytes of notes below
    // cannot fit.
    constexpr rlim_t diskSpaceBytes = 1024;
    ASSERT_TRUE (firstStore().setValue ("releasenotes", "short"));
    const auto earlier = file().loadFileAsString();
    const auto notes = juce::String::repeatedString ("n", 4 * diskSpaceBytes);

    // The function packs two checks into its result: 1 if the write reported success, 2 if the
    // store still reads short.
    const int result = runWithFileSizeLimit (diskSpaceBytes,
                                             [&]
                                             {
                                                 const bool stored = firstStore().setValue ("releasenotes", notes);
                                                 const bool seen = firstStore().getValue ("releasenotes") == "short";
                                                 return (stored ? 1 : 0) + (seen ? 2 : 0);
                                             });
    // Only 2 passes: the write failed, and the store reads short, as the disk does.
    EXPECT_EQ (result, 2) << "1: reported as stored, 2: the instance reads what the disk holds";
    // The file keeps exactly the bytes it held before the attempt.
    EXPECT_EQ (file().loadFileAsString(), earlier);
    // No temporary file is left beside the store after the failed write.
    EXPECT_TRUE (file().getParentDirectory().findChildFiles (juce::File::findFiles, false, "*_temp*").isEmpty());
}

TEST_F (SettingsFileTest, AWriteWaitsForTheLockAndIsReportedWhenItsHolderNeverLetsGo)
{
    // Stored before the lock is taken, so disk and store must still hold it after the failed
    // write.
    ASSERT_TRUE (firstStore().setValue ("preset_folder", "/chosen/before"));
    const int held = holdLock();

    // An injected bound stands in for the real one, which only a stopped holder reaches.
    constexpr std::chrono::milliseconds bound {200};
    // A second object over the same file, with a 200 ms lock bound instead of the default.
    SettingsFile waiting (file(), bound);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE (waiting.setValue ("preset_folder", "/chosen/now"));
    // Far above the bound, and below the real one.
    EXPECT_LT (std::chrono::steady_clock::now() - started, std::chrono::seconds (5)) << "the bound was not kept";
    // The waiting object reads the disk's value, not the value it failed to write.
    EXPECT_EQ (waiting.getValue ("preset_folder"), "/chosen/before");
    EXPECT_EQ (onDisk()["preset_folder"], "/chosen/before");

    // A holder that lets go while a write waits hands it the lock.
    std::thread holder (
        [held]
        {
            // Lets go after 100 ms, while the write below is already waiting.
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
            ::close (held);
        });
    // firstStore has the default bound, which the test expects to outlast the 100 ms hold, so the
    // write succeeds once the lock is free.
    EXPECT_TRUE (firstStore().setValue ("preset_folder", "/chosen/now"));
    holder.join();
    EXPECT_EQ (onDisk()["preset_folder"], "/chosen/now");
}

TEST_F (SettingsFileTest, ManyWritersInManyProcessesLoseNothingAndNeverFail)
{
    // 32 processes × 2 threads × 2 keys give 128 keys, each written over 5 rounds with the round
    // number.
    constexpr int processes = 32;
    constexpr int threadsPerProcess = 2;
    constexpr int keysPerThread = 2;
    constexpr int rounds = 5;
    // Every writer starts while another process holds the lock for a while (a slow network
    // disk, a busy machine) and then all of them contend for it at once.
    constexpr std::chrono::milliseconds holdTime {2500};
    // Gives every writer's key its own name, such as p3t1k0 for process 3, thread 1, key 0.
    const auto keyName = [] (int p, int t, int k)
    { return "p" + juce::String (p) + "t" + juce::String (t) + "k" + juce::String (k); };

    // Taken before forking, so every child starts while the lock is held.
    const int held = holdLock();
    std::vector<pid_t> children;
    children.reserve (processes);
    for (int p = 0; p < processes; ++p)
    {
        const pid_t child = ::fork();
        // A flock lock belongs to the open file description, which fork shares. If a child kept
        // its copy, the lock would stay held after the parent's close, and the child's own writes
        // would wait on it.
        if (child == 0)
        {
            ::close (held); // the lock stays with the parent's descriptor
            SettingsClient client ("Corvanta", "varnoth", 1);
            // Both threads of a child share this one store object.
            auto& shared = client.getPropertiesFile (store, SettingsClient::allUsers);
            std::atomic<int> failed {0};
            std::vector<std::thread> writers;
            writers.reserve (threadsPerProcess);
            for (int t = 0; t < threadsPerProcess; ++t)
                writers.emplace_back (
                    [&, t]
                    {
                        for (int r = 0; r < rounds; ++r)
                            for (int k = 0; k < keysPerThread; ++k)
                                if (! shared.setValue (keyName (p, t, k), r))
                                    ++failed;
                    });
            // The failure count is capped at 255 because an exit status keeps only 8 bits.
            for (auto& w : writers)
                w.join();
            ::_exit (std::min (failed.load(), 255));
        }
        children.push_back (child);
    }
    // Keeps the lock 2500 ms while the children start and queue up, then frees it so all of them
    // contend at once.
    std::this_thread::sleep_for (holdTime);
    ::close (held);

    for (const auto child : children)
    {
        ASSERT_GT (child, 0);
        int status = 0;
        ASSERT_EQ (::waitpid (child, &status, 0), child);
        ASSERT_TRUE (WIFEXITED (status));
        EXPECT_EQ (WEXITSTATUS (status), 0) << "writes that failed in one process";
    }
    const auto stored = onDisk();
    // Exactly 128 keys: nothing lost and nothing extra.
    EXPECT_EQ (stored.size(), processes * threadsPerProcess * keysPerThread);
    // Every key ends at 4, the last round's value, so no older write landed after a newer one.
    for (int p = 0; p < processes; ++p)
        for (int t = 0; t < threadsPerProcess; ++t)
            for (int k = 0; k < keysPerThread; ++k)
                EXPECT_EQ (stored[keyName (p, t, k)], juce::String (rounds - 1)) << keyName (p, t, k);
}

TEST_F (SettingsFileTest, ProcessesThatMakeTheFolderAtOnceAllStoreTheirKeys)
{
    constexpr int processes = 32;
    const auto top = file().getParentDirectory().getChildFile ("fresh");
    // Four missing folder levels under top, which is deleted first so every child finds them
    // missing.
    const auto nested = top.getChildFile ("a/b/c/settings");
    top.deleteRecursively();

    // Every child waits on the pipe until the parent closes it, so all of them find the
    // folders missing and make them at the same moment.
    int start[2] = {-1, -1};
    // No byte is ever written to the pipe; a child's read returns end of file only once every
    // write end is closed.
    ASSERT_EQ (::pipe (start), 0);
    std::vector<pid_t> children;
    children.reserve (processes);
    for (int p = 0; p < processes; ++p)
    {
        const pid_t child = ::fork();
        if (child == 0)
        {
            ::close (start[1]);
            char ignored = 0;
            // The child closed its own write end just before, or this read would wait on itself;
            // the result is ignored because only the wake-up matters.
            static_cast<void> (::read (start[0], &ignored, 1));
            // Made straight on the nested path with no client, so the missing folders must be made
            // during the write.
            SettingsFile settings (nested);
            ::_exit (settings.setValue ("p" + juce::String (p), p) ? 0 : 1);
        }
        children.push_back (child);
    }
    ::close (start[0]);
    ::close (start[1]);

    // Each child exits 1 on a failed write, so the sum counts failures.
    int failed = 0;
    for (const auto child : children)
    {
        ASSERT_GT (child, 0);
        int status = 0;
        ASSERT_EQ (::waitpid (child, &status, 0), child);
        ASSERT_TRUE (WIFEXITED (status));
        failed += WEXITSTATUS (status);
    }
    EXPECT_EQ (failed, 0);
    // 32 keys, one per child, so no child's folder making or write undid another's.
    EXPECT_EQ (SettingsFile (nested).getAllProperties().size(), processes);
    top.deleteRecursively();
}

TEST_F (SettingsFileTest, ClearRemovesEveryKey)
{
    ASSERT_TRUE (firstStore().setValue ("a", 1));
    ASSERT_TRUE (secondStore().setValue ("b", 2));
    // Clearing through first also removes the key second wrote, since the clear acts on the disk's
    // keys.
    ASSERT_TRUE (firstStore().clear());
    EXPECT_EQ (onDisk().size(), 0);
    // second sees the cleared store without being reopened.
    EXPECT_EQ (secondStore().getAllProperties().size(), 0);
}
} // namespace

// JUCE's own PropertiesFile writes a lone surrogate as a character reference; the store reads it
// as replacement text and keeps every key when it writes.
TEST_F (SettingsFileTest, AFileJuceWroteWithALoneSurrogateKeepsEveryKey)
{
    // A text holding a lone surrogate, as a path decoded from UTF-16 can.
    const juce::juce_wchar loneSurrogate[] = {'a', 0xd800, 'b', 0};
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = -1;
    {
        juce::PropertiesFile written (file(), options);
        written.setValue ("preset_folder", "/home/user/Presets");
        written.setValue ("notes", juce::String (juce::CharPointer_UTF32 (loneSurrogate)));
        ASSERT_TRUE (written.save());
    }
    // 0xd800 is 55296, so this confirms the file holds the case under test.
    ASSERT_TRUE (file().loadFileAsString().contains ("&#55296;"));

    EXPECT_EQ (firstStore().getValue ("notes"), juce::String::fromUTF8 ("a\xef\xbf\xbd"
                                                                        "b"));
    // A write after that read keeps both keys JUCE wrote, the notes key as it was read.
    ASSERT_TRUE (firstStore().setValue ("UIWidth", 900));
    const auto stored = onDisk();
    EXPECT_EQ (stored["preset_folder"], "/home/user/Presets");
    EXPECT_EQ (stored["notes"], juce::String::fromUTF8 ("a\xef\xbf\xbd"
                                                        "b"));
    EXPECT_EQ (stored["UIWidth"], "900");
}

namespace
{
struct StoredFile
{
    const char* name;
    std::string bytes;
    // Key and value pairs, as UTF-8, that the store must read; no other key may appear.
    std::vector<std::pair<const char*, const char*>> read;
    /** Whether a write must keep the file's bytes aside: it held something unreadable. */
    bool keptAside;
};

void PrintTo (const StoredFile& c, std::ostream* os)
{
    *os << c.name;
}

// Wraps entries in an XML declaration and a PROPERTIES element with CRLF line ends, so the cases
// differ only in their entries.
std::string asJuceWritesIt (const std::string& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n" + entries + "</PROPERTIES>\r\n";
}

// A readable entry; some cases place the damaged entry before it to show that one bad entry does
// not stop the entries after it.
const std::string presetFolderEntry = "  <VALUE name=\"preset_folder\" val=\"/home/user/Presets\"/>\r\n";

class SettingsFileEntries : public SettingsFileTest, public ::testing::WithParamInterface<StoredFile>
{
};

// One value that cannot be read costs at most its own key: the others are read, a write
// keeps them, and whatever could not be read is kept beside the file.
TEST_P (SettingsFileEntries, AValueThatCannotBeReadCostsNoOtherKey)
{
    const auto& bytes = GetParam().bytes;
    ASSERT_TRUE (file().getParentDirectory().createDirectory());
    ASSERT_TRUE (file().replaceWithData (bytes.data(), bytes.size()));

    juce::StringPairArray expected (false);
    for (const auto& [key, value] : GetParam().read)
        expected.set (key, juce::String::fromUTF8 (value));
    // Read straight from the stored bytes: exactly the readable keys.
    EXPECT_EQ (firstStore().getAllProperties(), expected);

    ASSERT_TRUE (firstStore().setValue ("UIWidth", 900));
    expected.set ("UIWidth", "900");
    // The write keeps the readable keys, leaves out what could not be read and adds the new key,
    // as a fresh client finds.
    EXPECT_EQ (onDisk(), expected);

    const auto copy = firstStore().getUnreadableCopy();
    // A copy exists only when the file held something unreadable; replacement text for surrogates
    // and out-of-range references counts as readable.
    EXPECT_EQ (copy.existsAsFile(), GetParam().keptAside);
    if (GetParam().keptAside)
    {
        juce::MemoryBlock kept;
        ASSERT_TRUE (copy.loadFileAsData (kept));
        // The copy holds the file's original bytes unchanged.
        EXPECT_EQ (kept.toString().toStdString(), bytes);
    }
}

// An unknown entity, a reference without digits, an entry without a name and a value held as
// elements each cost only their entry, and the bytes are kept aside. A file that is cut off loses
// every key.
INSTANTIATE_TEST_SUITE_P (
    SettingsFile, SettingsFileEntries,
    ::testing::Values (
        StoredFile {
            "EveryEntryReadable", asJuceWritesIt (presetFolderEntry), {{"preset_folder", "/home/user/Presets"}}, false},
        StoredFile {"LoneHighSurrogate",
                    asJuceWritesIt (presetFolderEntry + "  <VALUE name=\"notes\" val=\"a&#55296;b\"/>\r\n"),
                    {{"preset_folder", "/home/user/Presets"},
                     {"notes", "a\xef\xbf\xbd"
                               "b"}},
                    false},
        StoredFile {"SurrogatePairAsTwoReferences",
                    asJuceWritesIt (presetFolderEntry + "  <VALUE name=\"notes\" val=\"&#xD83D;&#xDE00;\"/>\r\n"),
                    {{"preset_folder", "/home/user/Presets"}, {"notes", "\xef\xbf\xbd\xef\xbf\xbd"}},
                    false},
        StoredFile {"BeyondTheLastCodePoint",
                    asJuceWritesIt (presetFolderEntry + "  <VALUE name=\"notes\" val=\"&#1114112;\"/>\r\n"),
                    {{"preset_folder", "/home/user/Presets"}, {"notes", "\xef\xbf\xbd"}},
                    false},
        StoredFile {"ValueHeldAsElements",
                    asJuceWritesIt ("  <VALUE name=\"notes\"><b>1.5</b></VALUE>\r\n" + presetFolderEntry),
                    {{"preset_folder", "/home/user/Presets"}},
                    true},
        StoredFile {"UnknownEntity",
                    asJuceWritesIt (presetFolderEntry + "  <VALUE name=\"notes\" val=\"a&nbsp;b\"/>\r\n"),
                    {{"preset_folder", "/home/user/Presets"}},
                    true},
        StoredFile {"ReferenceWithoutDigits",
                    asJuceWritesIt ("  <VALUE name=\"notes\" val=\"&#;\"/>\r\n" + presetFolderEntry),
                    {{"preset_folder", "/home/user/Presets"}},
                    true},
        StoredFile {"EntryWithoutAName",
                    asJuceWritesIt (presetFolderEntry + "  <VALUE val=\"1.5\"/>\r\n"),
                    {{"preset_folder", "/home/user/Presets"}},
                    true},
        StoredFile {"CutShort", "<PROPERTIES>" + presetFolderEntry + "<VALUE name=\"notes\" val=\"1.", {}, true}),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace
