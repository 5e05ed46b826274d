/*
 * Tests the parser of the factory preset table. One case reads a valid table and checks each
 * preset's path, numeric values and band flags in the order written. A parameterised suite feeds
 * one faulty table per case and checks the exact error message, which names the line, and that the
 * output vector ends up empty. Together the error cases state the grammar: a [path] header opens
 * each preset; paths are relative, portable and unique regardless of case; each line is name =
 * value; numbers are finite and inside the parameter's range; flags are on or off; nothing is set
 * twice.
 */
#include <FactoryPresetTable.h>
#include <ParameterTable.h>

#include <gtest/gtest.h>

namespace
{
using namespace zr::tz::varnoth::v1;

TEST (FactoryPresetTable, ReadsPresetsInOrderWithTheirValuesAndFlags)
{
    // Covers whole-line and trailing comments, blank lines, spacing around and without '=', a
    // leading '+' and both flag words; [Mix/Plain] shows that a preset with no lines is still
    // kept.
    const auto text = "# comment line\n"
                      "\n"
                      "[Drums/Kick]   # a comment after the path\n"
                      "sub_gain_dB_A = -6\n"
                      "  sub_Xover_A=40  \n"
                      "output_gain_dB = +6\n"
                      "mute0 = on\n"
                      "link3 = off\n"
                      "[Mix/Plain]\n";
    std::vector<FactoryPreset> presets;
    const auto result = FactoryPresetTable::parse (text, presets);
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    ASSERT_EQ (presets.size(), 2u);

    EXPECT_EQ (presets[0].path, "Drums/Kick");
    // Values are keyed by the parameter constants and kept in the order written, not sorted.
    const std::vector<std::pair<int, float>> values {{subGainA, -6.0f}, {subXoverA, 40.0f}, {outputGain, 6.0f}};
    EXPECT_EQ (presets[0].values, values);
    // Flags are kept by name with on as true and off as false, also in written order.
    const std::vector<std::pair<juce::Identifier, bool>> flags {{"mute0", true}, {"link3", false}};
    EXPECT_EQ (presets[0].flags, flags);

    EXPECT_EQ (presets[1].path, "Mix/Plain");
    EXPECT_TRUE (presets[1].values.empty());
    EXPECT_TRUE (presets[1].flags.empty());
}

// One failing case: the test's name, the table text and the exact error expected.
struct BadTable
{
    const char* name;
    const char* text;
    const char* error;
};

class FactoryPresetTableErrors : public ::testing::TestWithParam<BadTable>
{
};

TEST_P (FactoryPresetTableErrors, NameTheLineAndGiveNoPresets)
{
    // Starts non-empty, so the test also shows that a failed parse clears earlier contents.
    std::vector<FactoryPreset> presets {FactoryPreset {"left over", {}, {}}};
    const auto result = FactoryPresetTable::parse (GetParam().text, presets);
    ASSERT_TRUE (result.failed());
    EXPECT_EQ (result.getErrorMessage(), GetParam().error);
    EXPECT_TRUE (presets.empty());
}

INSTANTIATE_TEST_SUITE_P (
    Lines, FactoryPresetTableErrors,
    ::testing::Values (
        BadTable {"ValueBeforeAnyPreset", "sub_gain_dB_A = -6", "line 1: a value before the first [preset path]"},
        BadTable {"UnclosedPath", "[Bass/Deep", "line 1: a preset path ends with ']'"},
        BadTable {"PathLeavingTheFolder", "[../Deep]",
                  "line 1: \"../Deep\" is no relative path of portable file names"},
        BadTable {"AbsolutePath", "[/Deep]", "line 1: \"/Deep\" is no relative path of portable file names"},
        BadTable {"EmptyFolderName", "[Bass//Deep]",
                  "line 1: \"Bass//Deep\" is no relative path of portable file names"},
        BadTable {"UnportableCharacter", "[Bass/Deep?]",
                  "line 1: \"Bass/Deep?\" is no relative path of portable file names"},
        BadTable {"EmptyPath", "[]", "line 1: \"\" is no relative path of portable file names"},
        BadTable {"SamePresetTwiceInAnyCase", "[Bass/Deep]\n[bass/deep]",
                  "line 2: a second preset named \"bass/deep\""},
        BadTable {"LineWithoutEquals", "[A]\nsub_gain_dB_A -6",
                  "line 2: expected \"name = value\" or \"[preset path]\""},
        BadTable {"UnknownName", "[A]\nsub_gain = -6", "line 2: \"sub_gain\" is neither a parameter nor a band flag"},
        BadTable {"DryBandHasNoLink", "[A]\nlink4 = on", "line 2: \"link4\" is neither a parameter nor a band flag"},
        BadTable {"NotANumber", "[A]\nsub_gain_dB_A = loud", "line 2: \"loud\" is no number"},
        BadTable {"NumberWithUnit", "[A]\nsub_gain_dB_A = -6dB", "line 2: \"-6dB\" is no number"},
        BadTable {"NotFinite", "[A]\nsat_drive = nan", "line 2: \"nan\" is no number"},
        BadTable {"MissingValue", "[A]\nsat_drive =", "line 2: \"\" is no number"},
        BadTable {"BelowTheRange", "[A]\nsub_Xover_A = 20", "line 2: sub_Xover_A = 20 lies outside 32 to 56"},
        BadTable {"AboveTheRange", "[A]\noutput_gain_dB = 13", "line 2: output_gain_dB = 13 lies outside -100 to 12"},
        BadTable {"MuteParameterSetDirectly", "[A]\nsub_mute_A = 1",
                  "line 2: sub_mute_A follows the band flags: set mute0 to mute4 instead"},
        BadTable {"FlagNeitherOnNorOff", "[A]\nmute0 = yes", "line 2: mute0 is \"on\" or \"off\", not \"yes\""},
        BadTable {"ValueSetTwice", "[A]\nsat_drive = 1\n\nsat_drive = 2", "line 4: sat_drive is set twice in \"A\""},
        BadTable {"FlagSetTwice", "[A]\nsolo1 = on\nsolo1 = off", "line 3: solo1 is set twice in \"A\""}),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace
