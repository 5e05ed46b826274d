/*
 * Checks that a ProvisionalFolder creates its folder, with any missing parents, for as long as it
 * lives, and that on destruction it removes only the folders it made that are still empty. Folders
 * that existed before, or that now hold a file, are kept. Each parameterised case prepares some
 * folders below a fresh test root, holds a ProvisionalFolder for root/a/b, may put a file
 * somewhere, and then compares a sorted listing of what remains. A separate test checks that a
 * folder blocked by a regular file is simply not made, and that neither an error nor a change to
 * the blocker follows.
 */
#include <PlatformFolders.h>
#include <ProvisionalFolder.h>

#include <gtest/gtest.h>

#include <ostream>

namespace
{
using zr::tz::ProvisionalFolder;

struct FolderCase
{
    const char* name;
    /** Folders below the test folder that exist before. */
    const char* existing;
    /** A file put below the test folder while the folder is provisional; nullptr: none. */
    const char* filePut;
    /** What is left below the test folder afterwards, sorted, "/"-separated, "|" between. */
    const char* left;
};

void PrintTo (const FolderCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProvisionalFolderTest : public ::testing::TestWithParam<FolderCase>
{
protected:
    void SetUp() override
    {
        // A uniquely named root in the documents folder, so no case sees another case's leftovers.
        root = zr::tz::PlatformFolders::documents().getNonexistentChildFile ("provisional", "");
        ASSERT_TRUE (root.createDirectory());
    }

    void TearDown() override { root.deleteRecursively(); }

    juce::String leftBelowRoot() const
    {
        juce::StringArray paths;
        // This is a recursive listing relative to root, sorted with case counted and joined with
        // "|". For example, a file at a/b/x.zrp yields "a|a/b|a/b/x.zrp".
        for (const auto& f : root.findChildFiles (juce::File::findFilesAndDirectories, true))
            paths.add (f.getRelativePathFrom (root));
        paths.sort (false);
        return paths.joinIntoString ("|");
    }

    juce::File root;
};

TEST_P (ProvisionalFolderTest, ExistsWhileHeldAndLeavesOnlyWhatWasThereOrHoldsAFile)
{
    const auto& param = GetParam();
    // An empty string means the case prepares no folder.
    if (juce::String (param.existing).isNotEmpty())
    {
        ASSERT_TRUE (root.getChildFile (param.existing).createDirectory());
    }
    const auto folder = root.getChildFile ("a/b");
    {
        // The inner scope ends the provisional folder's life before the listing below is taken.
        const ProvisionalFolder provisional (folder);
        EXPECT_TRUE (folder.isDirectory());
        if (param.filePut != nullptr)
        {
            ASSERT_TRUE (root.getChildFile (param.filePut).replaceWithText ("kept"));
        }
    }
    EXPECT_EQ (leftBelowRoot(), param.left);
}

INSTANTIATE_TEST_SUITE_P (Cases, ProvisionalFolderTest,
                          ::testing::Values (FolderCase {"NothingPutThere", "", nullptr, ""},
                                             FolderCase {"AFileInTheFolder", "", "a/b/x.zrp", "a|a/b|a/b/x.zrp"},
                                             FolderCase {"AFileBesideIt", "", "a/x.zrp", "a|a/x.zrp"},
                                             FolderCase {"ItsParentExistedBefore", "a", nullptr, "a"},
                                             FolderCase {"ItExistedBefore", "a/b", nullptr, "a|a/b"}),
                          [] (const ::testing::TestParamInfo<FolderCase>& caseInfo)
                          { return std::string (caseInfo.param.name); });

TEST (ProvisionalFolder, AFolderThatCannotBeMadeIsNoError)
{
    // Created first so that the blocker file can be written into it.
    ASSERT_TRUE (zr::tz::PlatformFolders::documents().createDirectory());
    const auto blocker = zr::tz::PlatformFolders::documents().getNonexistentChildFile ("blocker", "");
    ASSERT_TRUE (blocker.replaceWithText ("a file, not a folder"));
    {
        // Asks for a folder below a regular file, which cannot be made. Constructing and
        // destroying the holder must not fail, and the file must survive.
        const ProvisionalFolder provisional (blocker.getChildFile ("a"));
        EXPECT_FALSE (blocker.getChildFile ("a").exists());
    }
    EXPECT_TRUE (blocker.existsAsFile());
    blocker.deleteFile();
}
} // namespace
