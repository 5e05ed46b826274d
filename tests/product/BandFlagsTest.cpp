/*
 * Checks BandFlags, which holds the solo and mute flags of each band, and applyBandClick, which
 * updates a row of buttons after a click. BandFlagsRule runs a table of solo and mute rows through
 * isSilenced and alpha for every band. In the table, a muted band is always silenced, and while
 * any band is soloed the bands that are not soloed are silenced too. Other tests read the flags
 * from a preset ValueTree and check the property names built from a band number. BandClick writes
 * rows as strings of 0 and 1 and compares them before and after a click.
 */
#include <BandFlags.h>

#include <gtest/gtest.h>

using namespace zr::tz::varnoth::v1;

namespace
{
// Builds the flags straight from two rows, without going through a preset state.
BandFlags makeFlags (std::array<bool, numBands> soloed, std::array<bool, numBands> muted)
{
    BandFlags flags;
    flags.soloed = soloed;
    flags.muted = muted;
    return flags;
}

// One table row: the solo and mute flags going in, then for each band whether it must be silenced
// and the alpha expected. An empty brace row means every flag is false.
struct FlagCase
{
    const char* name;
    std::array<bool, numBands> soloed;
    std::array<bool, numBands> muted;
    std::array<bool, numBands> silenced;
    std::array<float, numBands> alpha;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo (const FlagCase& c, std::ostream* os)
{
    *os << c.name;
}

class BandFlagsRule : public ::testing::TestWithParam<FlagCase>
{
};

TEST_P (BandFlagsRule, SilencesAndDimsTheBands)
{
    const auto& c = GetParam();
    const auto flags = makeFlags (c.soloed, c.muted);
    // Checks each band in turn, and the band number tags any failure.
    for (int band = 0; band < numBands; ++band)
    {
        const auto index = static_cast<size_t> (band);
        EXPECT_EQ (flags.isSilenced (band), c.silenced[index]) << "band " << band;
        EXPECT_FLOAT_EQ (flags.alpha (band), c.alpha[index]) << "band " << band;
    }
}

// In SubBSoloedSubCMuted only band 1 is soloed. Bands 0 and 3 and the dry band are silenced at
// alpha 0.7, muted band 2 is silenced at 0.5, and band 1 plays at 1.0. When a band is both muted
// and soloed, the mute wins: it sits at 0.5 while the others fall to 0.7.
INSTANTIATE_TEST_SUITE_P (Cases, BandFlagsRule,
                          ::testing::Values (FlagCase {"NothingSet", {}, {}, {}, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f}},
                                             FlagCase {"SubBSoloedSubCMuted",
                                                       {false, true, false, false, false},
                                                       {false, false, true, false, false},
                                                       {true, false, true, true, true},
                                                       {0.7f, 1.0f, 0.5f, 0.7f, 0.7f}},
                                             FlagCase {"MutedAndSoloedBandStaysMuted",
                                                       {true, false, false, false, false},
                                                       {true, false, false, false, false},
                                                       {true, true, true, true, true},
                                                       {0.5f, 0.7f, 0.7f, 0.7f, 0.7f}},
                                             FlagCase {"DryMutedAlone",
                                                       {},
                                                       {false, false, false, false, true},
                                                       {false, false, false, false, true},
                                                       {1.0f, 1.0f, 1.0f, 1.0f, 0.5f}},
                                             // The dry band's solo flag has no button, but a stored one still counts.
                                             FlagCase {"DrySoloFlagKeepsDryPlaying",
                                                       {false, false, false, false, true},
                                                       {},
                                                       {true, true, true, true, false},
                                                       {0.7f, 0.7f, 0.7f, 0.7f, 0.7f}}),
                          [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });

// Only the properties present count. solo1 set to true and mute3 set to 1 both read as on, mute4
// set to false reads as off, and every absent flag reads as false.
TEST (BandFlags, ReadsMissingFlagsAsFalse)
{
    juce::ValueTree presetState ("preset_state");
    presetState.setProperty ("solo1", true, nullptr);
    presetState.setProperty ("mute3", 1, nullptr);
    presetState.setProperty ("mute4", false, nullptr);

    const auto flags = BandFlags::fromPresetState (presetState);
    EXPECT_EQ (flags.soloed, (std::array<bool, numBands> {false, true, false, false, false}));
    EXPECT_EQ (flags.muted, (std::array<bool, numBands> {false, false, false, true, false}));

    // An invalid ValueTree gives all-false flags, so nothing is soloed and the dry band plays.
    const auto none = BandFlags::fromPresetState (juce::ValueTree());
    EXPECT_FALSE (none.anySolo());
    EXPECT_FALSE (none.isSilenced (bandDry));
}

TEST (BandFlags, NamesFlagsByBandNumber)
{
    // Each name is the flag's word followed by the band number as given, counting from 0.
    EXPECT_EQ (BandFlags::soloFlag (0).toString(), "solo0");
    EXPECT_EQ (BandFlags::muteFlag (3).toString(), "mute3");
    EXPECT_EQ (BandFlags::linkFlag (4).toString(), "link4");
}

/** A row of five buttons written as on (1) and off (0), band 0 first. */
std::array<bool, numBands> row (const char* bits)
{
    // Reads one character per band, so the string must hold at least that many characters; any
    // character other than '1' counts as off.
    std::array<bool, numBands> states {};
    for (size_t band = 0; band < states.size(); ++band)
        states[band] = bits[band] == '1';
    return states;
}

// before and after are rows in the form row() reads; clicked is a band index and may lie outside
// the row.
struct ClickCase
{
    const char* name;
    const char* before;
    int clicked;
    juce::ModifierKeys modifiers;
    const char* after;
};

void PrintTo (const ClickCase& c, std::ostream* os)
{
    *os << c.name;
}

class BandClick : public ::testing::TestWithParam<ClickCase>
{
};

TEST_P (BandClick, ChangesTheRowOfButtons)
{
    const auto& c = GetParam();
    auto states = row (c.before);
    applyBandClick (states, c.clicked, c.modifiers);
    EXPECT_EQ (states, row (c.after));
}

const juce::ModifierKeys shift {juce::ModifierKeys::shiftModifier};
const juce::ModifierKeys alt {juce::ModifierKeys::altModifier};
// Holding alt together with shift acts as alt alone, as the AltWinsOverShift case shows.
const juce::ModifierKeys shiftAlt {juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier};

// A plain click toggles only the clicked band. Shift leaves the clicked band on alone, even if it
// was already the only one on. Alt clears every band, the clicked one included. Band 7 lies past
// the row and changes nothing.
INSTANTIATE_TEST_SUITE_P (Cases, BandClick,
                          ::testing::Values (ClickCase {"PlainClickTurnsOn", "00000", 2, {}, "00100"},
                                             ClickCase {"PlainClickTurnsOff", "01100", 2, {}, "01000"},
                                             ClickCase {"ShiftMakesExclusive", "01001", 0, shift, "10000"},
                                             ClickCase {"ShiftOnTheOnlyOneKeepsItOn", "10000", 0, shift, "10000"},
                                             ClickCase {"AltClearsAllAlsoTheClicked", "11000", 3, alt, "00000"},
                                             ClickCase {"AltWinsOverShift", "01000", 0, shiftAlt, "00000"},
                                             ClickCase {"NoBandChangesNothing", "01000", 7, {}, "01000"}),
                          [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });
} // namespace
