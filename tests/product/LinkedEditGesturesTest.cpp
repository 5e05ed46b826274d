/*
 * Drags the first sub gain slider on the panel with a chosen set of link buttons on, then checks
 * three things: which gain parameters the recording host saw gestures on, that each of those
 * gestures began and ended exactly once, and where every gain landed. The fixture sets four gains
 * to distinct levels, opens the editor window and attaches a GestureRecorder. Each case then
 * clicks its links, presses, drags, optionally automates the held gain from another thread, and
 * either releases the mouse or closes the window before the checks run.
 */
#include "GestureRecorder.h"
#include "PanelTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace zr::tz::varnoth::v1;
using namespace zr::tz::varnoth::v1::testing;

namespace
{
// Position g in this row is link group g; the test indexes startDb and expectedDb by group and
// maps a group to its parameter index through this array.
constexpr std::array<int, 4> gainRow {subGainA, subGainB, subGainC, satGain};
// Distinct start levels make a follower that moved by the wrong amount, or not at all, show up in
// the final comparison.
constexpr std::array<float, 4> startDb {-24.0f, -48.0f, -60.0f, -30.0f};
/** Gains are snapped to 0.1 dB steps; a follower lands within one step of the master's move. */
constexpr float toleranceDb = 0.1f;

// One case. groupsWritten serves twice: as the set of gains expected to see a gesture, and as the
// groups expected to move by the master's amount.
struct LinkedEditCase
{
    const char* name;
    std::vector<int> linkedGroups;
    /** A host in read mode writes the held gain from the audio thread during the drag. */
    bool automateWhileHeld;
    /** The window closes while the mouse still holds the control. */
    bool closeMidDrag;
    /** The groups whose gain saw a gesture, and moved. */
    std::set<int> groupsWritten;
};

// gtest prints a parameter through PrintTo, so failures show the case name instead of raw bytes.
void PrintTo (const LinkedEditCase& c, std::ostream* os)
{
    *os << c.name;
}

class LinkedEditGestures : public ::testing::TestWithParam<LinkedEditCase>
{
protected:
    LinkedEditGestures()
    {
        for (size_t g = 0; g < gainRow.size(); ++g)
            setPlainValue (processor, gainRow[g], startDb[g]);
        // Runs anything the start-level writes queued for the message thread, so the panel shows
        // these levels before the drag.
        zr::tz::testing::pumpMessages();
    }

    VarnothProcessor processor;
    std::unique_ptr<zr::tz::PluginEditor> window {openWindow (processor)};
    GestureRecorder host {processor};
};

TEST_P (LinkedEditGestures, OnlyTheLanesTheEditWritesSeeGesturesAndEveryGestureEnds)
{
    const auto& c = GetParam();
    auto& panel = panelOf (*window);
    for (const int group : c.linkedGroups)
        click (panel.getLinkButton (group));

    auto& subA = *panel.getLevelSlider (subGainA);
    // An eighth of the drag sensitivity, rounded to whole pixels; the bands test traces this
    // travel as moving -24 dB to -12 dB.
    const auto travel = static_cast<float> (juce::roundToInt (subA.getMouseDragSensitivity() / 8.0));
    PanelMouse mouse (panel, subA);
    const juce::Point<float> start (20.0f, 100.0f);
    mouse.press (start);
    mouse.dragTo (start.translated (0.0f, -travel));
    // The move is measured, not assumed, so expectations follow whatever step snapping did; a move
    // of 1 dB or less stops the case, because unmoved gains would trivially match their starts.
    const float movedDb = processor.getParameterValue (subGainA) - startDb[0];
    ASSERT_GT (movedDb, 1.0f);

    // For OneLink with a move m, the expected levels are -24+m, -48+m, -60 and -30.
    std::array<float, 4> expectedDb = startDb;
    for (const int group : c.groupsWritten)
        expectedDb[static_cast<size_t> (group)] += movedDb;

    if (c.automateWhileHeld)
    {
        constexpr float automatedDb = -3.0f;
        // The write happens while the mouse still holds the slider, and it is joined before
        // anything is checked; only the held gain's expectation changes, so followers must stay at
        // start plus m.
        std::thread audio ([this] { setPlainValue (processor, subGainA, automatedDb); });
        audio.join();
        expectedDb[0] = automatedDb;
    }

    // Closing the window with the mouse down still requires stillOpen to be empty, so teardown
    // must end any open gesture.
    if (c.closeMidDrag)
        window.reset();
    else
        mouse.release (start.translated (0.0f, -travel));

    // The recorder reports parameter indices, so expected groups are converted through gainRow.
    std::set<int> expectedGestures;
    for (const int group : c.groupsWritten)
        expectedGestures.insert (gainRow[static_cast<size_t> (group)]);
    EXPECT_EQ (host.touched(), expectedGestures);
    EXPECT_EQ (host.stillOpen(), std::set<int> {});
    EXPECT_EQ (host.mismatches, 0);
    for (const int index : expectedGestures)
    {
        EXPECT_EQ (host.begins[static_cast<size_t> (index)], 1) << index;
        EXPECT_EQ (host.ends[static_cast<size_t> (index)], 1) << index;
    }
    for (size_t g = 0; g < gainRow.size(); ++g)
        EXPECT_NEAR (processor.getParameterValue (gainRow[g]), expectedDb[g], toleranceDb) << "group " << g;
}

INSTANTIATE_TEST_SUITE_P (
    LinkedEdit, LinkedEditGestures,
    ::testing::Values (LinkedEditCase {"NoLinkOn", {}, false, false, {0}},
                       LinkedEditCase {"OnlyTheDraggedGroupLinked", {0}, false, false, {0}},
                       LinkedEditCase {"OtherGroupsLinkedButNotTheDraggedOne", {1, 2}, false, false, {0}},
                       LinkedEditCase {"OneLink", {0, 1}, false, false, {0, 1}},
                       LinkedEditCase {"AllLinks", {0, 1, 2, 3}, false, false, {0, 1, 2, 3}},
                       LinkedEditCase {"AutomationOfTheHeldGainMovesNoFollower", {0, 1}, true, false, {0, 1}},
                       LinkedEditCase {"WindowClosedMidDrag", {0, 1, 2}, false, true, {0, 1, 2}},
                       LinkedEditCase {"WindowClosedMidDragWithNoLink", {}, false, true, {0}}),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace
