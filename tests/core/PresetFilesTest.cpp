/*
 * Tests how preset files map to and from names relative to a preset folder, how a folder is chosen
 * from text, and which files count as inside the folder. The naming tests work on paths alone. The
 * two write tests use a fresh folder under the documents folder and delete it afterwards.
 */
#include <FolderWatch.h>
#include <PlatformFolders.h>
#include <PresetFiles.h>

#include <gtest/gtest.h>

using zr::tz::PlatformFolders;
using zr::tz::PresetFiles;
using zr::tz::testing::FolderWatch;

namespace
{
// Never created here: the naming and folder checks work on paths alone.
const juce::File folder ("/presets/Varnoth");

struct NameCase
{
    const char* path;
    const char* name;
};

void PrintTo (const NameCase& c, std::ostream* os)
{
    *os << c.path;
}

class PresetName : public ::testing::TestWithParam<NameCase>
{
};

TEST_P (PresetName, IsThePathFromTheFolderWithoutTheExtensionAndFindsItsFileAgain)
{
    const juce::File file (GetParam().path);
    const auto name = PresetFiles::presetName (file, folder);
    EXPECT_EQ (name, GetParam().name);
    // Only names of files ending in the extension exactly as written must lead back to their file;
    // Loud.ZRP keeps its suffix in its name and Plain has none.
    if (file.getFileName().endsWith (PresetFiles::extension))
    {
        EXPECT_EQ (PresetFiles::fileForName (folder, name), file);
    }
}

// Names keep subfolders, climb out with .., and lose only the last extension: a.b.zrp becomes a.b.
INSTANTIATE_TEST_SUITE_P (PresetFiles, PresetName,
                          ::testing::Values (NameCase {"/presets/Varnoth/Deep.zrp", "Deep"},
                                             NameCase {"/presets/Varnoth/Bass/Deep.zrp", "Bass/Deep"},
                                             NameCase {"/presets/Varnoth/Loud.ZRP", "Loud.ZRP"},
                                             NameCase {"/presets/Varnoth/Plain", "Plain"},
                                             NameCase {"/presets/Varnoth/a.b.zrp", "a.b"},
                                             NameCase {"/presets/Other/Far.zrp", "../Other/Far"},
                                             NameCase {"/elsewhere/Far.zrp", "../../elsewhere/Far"}));

TEST (PresetFiles, ANameFindsItsFileWithEitherSeparator)
{
    const auto expected = juce::File ("/presets/Varnoth/Bass/Deep.zrp");
    EXPECT_EQ (PresetFiles::fileForName (folder, "Bass/Deep"), expected);
    EXPECT_EQ (PresetFiles::fileForName (folder, "Bass\\Deep"), expected);
    // Default Setting is not a file name; it stands for the default preset file.
    EXPECT_EQ (PresetFiles::fileForName (folder, "Default Setting"), PresetFiles::defaultPresetFile (folder));
    EXPECT_EQ (PresetFiles::fileForName (folder, "../Other/Far"), juce::File ("/presets/Other/Far.zrp"));
}

TEST (PresetFiles, FoldersComeFromThePlatformFolders)
{
    EXPECT_EQ (PresetFiles::defaultFolder(),
               PlatformFolders::documents().getChildFile ("Corvanta Audio").getChildFile ("Varnoth"));
    EXPECT_EQ (PresetFiles::folderFromText ("/x/y"), juce::File ("/x/y"));
    // Never a folder relative to wherever the host happens to run.
    EXPECT_EQ (PresetFiles::folderFromText ("x/y"), PresetFiles::defaultFolder());
    // Empty text also gives the default folder.
    EXPECT_EQ (PresetFiles::folderFromText (""), PresetFiles::defaultFolder());
}

TEST (PresetFiles, ASaveIsCurrentOnlyInsideTheFolder)
{
    EXPECT_TRUE (PresetFiles::isInsideFolder (juce::File ("/presets/Varnoth/Deep.zrp"), folder));
    EXPECT_TRUE (PresetFiles::isInsideFolder (juce::File ("/presets/Varnoth/a/b/Deep.zrp"), folder));
    EXPECT_FALSE (PresetFiles::isInsideFolder (juce::File ("/presets/Deep.zrp"), folder));
    // Varnoth2 begins with the folder's name but is a sibling, so the check must compare whole
    // path parts, not text.
    EXPECT_FALSE (PresetFiles::isInsideFolder (juce::File ("/presets/Varnoth2/Deep.zrp"), folder));
}

TEST (PresetFiles, AWriteReplacesTheFileWholeAndLeavesNoTemporaryFile)
{
    const auto dir = PlatformFolders::documents().getNonexistentChildFile ("write", "");
    ASSERT_TRUE (dir.createDirectory());
    const auto file = dir.getChildFile ("State.zrp");
    // Far longer than the tree, so a write that kept the old length would leave trailing bytes and
    // break the check below.
    ASSERT_TRUE (file.replaceWithText (juce::String::repeatedString ("x", 10000)));

    juce::ValueTree tree ("Varnoth");
    tree.setProperty ("a", 1, nullptr);
    ASSERT_TRUE (PresetFiles::writeTree (tree, file));
    juce::MemoryBlock content;
    ASSERT_TRUE (file.loadFileAsData (content));
    EXPECT_TRUE (juce::ValueTree::readFromData (content.getData(), content.getSize()).isEquivalentTo (tree));
    // The first count skips hidden files and the second includes them, so no temporary file of
    // either kind may remain.
    EXPECT_EQ (dir.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 1);
    EXPECT_EQ (dir.findChildFiles (juce::File::findFilesAndDirectories, false).size(), 1);
    dir.deleteRecursively();
}

TEST (PresetFiles, AWriteInProgressLeavesNoOtherFileWithThePresetExtension)
{
    const auto dir = PlatformFolders::documents().getNonexistentChildFile ("write", "");
    ASSERT_TRUE (dir.createDirectory());
    const auto file = dir.getChildFile ("Bass.zrp");
    FolderWatch watch (dir);
    ASSERT_TRUE (watch.isWatching());

    // A new file, then one over it.
    ASSERT_TRUE (PresetFiles::writeTree (juce::ValueTree ("Varnoth"), file));
    ASSERT_TRUE (PresetFiles::writeTree (juce::ValueTree ("Varnoth"), file));

    // Whatever the writes created beside the file while they ran (the file itself arrives
    // by a rename) is what another instance's listing, or a crash, could find there.
    const auto created = watch.takeCreatedNames();
    // At least one creation must be seen, so the loop below cannot pass only because the watch saw
    // nothing.
    EXPECT_FALSE (created.isEmpty());
    for (const auto& name : created)
        EXPECT_FALSE (name.endsWithIgnoreCase (PresetFiles::extension)) << name;
    dir.deleteRecursively();
}
} // namespace
