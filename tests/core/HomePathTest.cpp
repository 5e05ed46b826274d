/*
 * Checks how HomePath splits a text path into drive letter, root and components, and how toString
 * prints it back. It also covers joining two paths, the home folder and separator normalisation.
 * One parameterised test runs every parse case. The cases cover mixed and repeated separators, a
 * drive-relative path, a bare drive root, a trailing slash, a lone dot and a null text.
 */
#include <HomePath.h>
#include <PlatformFolders.h>

#include <gtest/gtest.h>

#include <ostream>

using zr::tz::HomePath;

struct ParseCase
{
    const char* text;
    std::string drive;
    std::string root;
    std::vector<std::string> parts;
    std::string asText;
};

// Gives googletest a readable label for each case; the null check keeps the null-text case from
// streaming a null pointer.
void PrintTo (const ParseCase& c, std::ostream* os)
{
    if (c.text == nullptr)
        *os << "no text";
    else
        *os << "text \"" << c.text << "\"";
}

class HomePathParsing : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P (HomePathParsing, SplitsDriveRootAndComponents)
{
    const auto& c = GetParam();
    const HomePath path (c.text);
    EXPECT_EQ (path.drive, c.drive);
    EXPECT_EQ (path.root, c.root);
    EXPECT_EQ (path.parts, c.parts);
    EXPECT_EQ (path.toString(), c.asText);
}

INSTANTIATE_TEST_SUITE_P (
    Cases, HomePathParsing,
    ::testing::Values (ParseCase {"a//b\\c", "", "", {"a", "b", "c"}, "a/b/c"},
                       ParseCase {"C:foo", "C", "", {"foo"}, "C:/foo"},
                       ParseCase {"C:\\Users\\name", "C", "/", {"Users", "name"}, "C:/Users/name"},
                       ParseCase {"D:\\", "D", "/", {}, "D:/"},
                       ParseCase {"/home/user/", "", "/", {"home", "user"}, "/home/user"},
                       ParseCase {"./", "", "", {"."}, "."}, ParseCase {nullptr, "", "", {}, ""}));

TEST (HomePath, JoinKeepsTheFirstDriveAndRoot)
{
    // The second path's drive E and its root are dropped, so the result takes D and its root and
    // appends only the components x and the file name.
    const auto joined = HomePath::join (HomePath ("D:\\"), HomePath ("E:/x/corvanta.error.log"));
    EXPECT_EQ (joined.toString(), "D:/x/corvanta.error.log");
    EXPECT_EQ (HomePath::join (HomePath ("./"), HomePath ("corvanta.error.log")).toString(), "./corvanta.error.log");
}

TEST (HomePath, HomeIsTheUsersHomeFolder)
{
    EXPECT_EQ (HomePath::home().toString(), zr::tz::PlatformFolders::home().getFullPathName().toStdString());
}

TEST (HomePath, NormaliseSeparatorsOnlyTurnsBackslashes)
{
    // Only backslashes change, and each one maps to one slash, so the doubled trailing backslash
    // becomes two slashes rather than one.
    EXPECT_EQ (HomePath::normaliseSeparators ("a\\b/c\\\\"), "a/b/c//");
}
