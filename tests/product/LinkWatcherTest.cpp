/*
 * Checks the processor's LinkWatcher, through which a drag on one sub band's control also moves
 * the same control in the other linked groups. The fixture holds a processor, its watcher and a
 * GestureRecorder standing in for the host. Its helpers replay what the panel does for a drag:
 * open the control's gesture and the linked edit, write values with no gesture of their own, then
 * close the gesture and the edit. The tests check the followers' values, which gestures the host
 * sees, that automation never propagates, and that link flags live in the preset state and come
 * back from a state chunk.
 */
#include "GestureRecorder.h"

#include <LinkWatcher.h>

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <thread>
#include <vector>

using namespace zr::tz::varnoth::v1;
using LinkWatcher = VarnothProcessor::LinkWatcher;
using zr::tz::varnoth::v1::testing::GestureRecorder;

namespace
{
constexpr float toleranceDb = 1.0e-3f; // values are snapped to 0.1 dB; this only absorbs float rounding
// The gain parameter of groups 0 to 3 (sub A, B, C and saturation), so a group number indexes this
// array directly.
constexpr std::array<int, 4> gainRow {subGainA, subGainB, subGainC, satGain};

class LinkWatcherTest : public ::testing::Test
{
protected:
    // index is a parameter index such as subGainA; get() on the result gives the plain value,
    // while normalised() reads the 0-to-1 one.
    juce::AudioParameterFloat& parameter (int index) { return *processor.findParameter (index); }
    float value (int index) { return parameter (index).get(); }
    float normalised (int index)
    {
        const juce::AudioProcessorParameter& base = parameter (index);
        return base.getValue();
    }

    /** A write outside any gesture, as host automation does it. */
    void automate (int index, float plainValue)
    {
        // Converts the plain value to 0 to 1 and writes it with no gesture opened here, as host
        // automation does.
        parameter (index).setValueNotifyingHost (parameter (index).convertTo0to1 (plainValue));
    }

    void link (std::initializer_list<int> groups)
    {
        for (const int group : groups)
            watcher.setLinked (group, true);
    }

    /** What the panel does for a drag: the control's gesture and, for a linked group, the
        linked edit begin on mouse-down; mouse-up ends the control's gesture, then the edit. */
    void beginDrag (int index, bool linkedEditFirst = false)
    {
        // The linked edit starts only for a linked group. linkedEditFirst swaps its order with the
        // control's gesture, and a drag must come out the same in either order.
        const int group = LinkWatcher::groupOf (index);
        const bool linked = watcher.isLinked (group);
        if (linked && linkedEditFirst)
            watcher.beginLinkedEdit (group);
        parameter (index).beginChangeGesture();
        if (linked && ! linkedEditFirst)
            watcher.beginLinkedEdit (group);
    }

    // A drag step makes exactly the same write as automation; it differs only in happening on the
    // test thread while the drag's gesture and edit are open.
    void dragTo (int index, float plainValue) { automate (index, plainValue); }

    void endDrag (int index)
    {
        // The control's gesture closes before the linked edit, the same order as a mouse-up.
        parameter (index).endChangeGesture();
        watcher.endLinkedEdit();
    }

    std::array<float, 4> gains() { return {value (subGainA), value (subGainB), value (subGainC), value (satGain)}; }

    VarnothProcessor processor;
    // The watcher reference and the recorder both use processor; members initialise in declaration
    // order, so processor must stay declared first.
    LinkWatcher& watcher {processor.getLinkWatcher()};
    GestureRecorder host {processor};
};

// Compares the four gains in gainRow order within toleranceDb and names the group and the moment
// on failure.
void expectGains (const std::array<float, 4>& actual, const std::array<float, 4>& expected, const std::string& when)
{
    for (size_t g = 0; g < 4; ++g)
        EXPECT_NEAR (actual[g], expected[g], toleranceDb) << "group " << g << " " << when;
}
} // namespace

//==============================================================================
struct GainDragCase
{
    const char* name;
    // Groups linked before the drag starts.
    std::vector<int> linkedGroups;
    std::array<float, 4> startDb; ///< sub A, sub B, sub C, saturation
    // An index into gainRow, not a parameter index.
    int draggedGroup;
    // True opens the linked edit before the control's gesture.
    bool linkedEditFirst;
    /** The groups whose gain the host saw a gesture on: the dragged one and the followers
        the edit moved. */
    std::set<int> gestureGroups;
    /** Each position of the dragged gain and the four gains expected after it. */
    std::vector<std::pair<float, std::array<float, 4>>> steps;
};

void PrintTo (const GainDragCase& c, std::ostream* os)
{
    *os << c.name;
}

class LinkedGainDrag : public LinkWatcherTest, public ::testing::WithParamInterface<GainDragCase>
{
};

TEST_P (LinkedGainDrag, MovesLinkedGainsByEqualDecibelsAndLeavesTheRestAlone)
{
    const auto& c = GetParam();
    // Starting gains are written as automation before any link is set, so they stay exactly where
    // they are put.
    for (size_t g = 0; g < 4; ++g)
        automate (gainRow[g], c.startDb[g]);
    for (const int group : c.linkedGroups)
        watcher.setLinked (group, true);

    const int dragged = gainRow[static_cast<size_t> (c.draggedGroup)];
    beginDrag (dragged, c.linkedEditFirst);
    for (const auto& [positionDb, expected] : c.steps)
    {
        dragTo (dragged, positionDb);
        expectGains (gains(), expected, "after moving to " + std::to_string (positionDb));
    }
    endDrag (dragged);

    // The host saw one gesture on each gain the edit wrote, and nothing else.
    std::set<int> expectedGestures;
    for (const int group : c.gestureGroups)
        expectedGestures.insert (gainRow[static_cast<size_t> (group)]);
    // touched() must equal the expected set exactly, so a gesture on any other gain also fails the
    // test.
    EXPECT_EQ (host.touched(), expectedGestures);
    for (const int index : expectedGestures)
    {
        EXPECT_EQ (host.begins[static_cast<size_t> (index)], 1) << index;
        EXPECT_EQ (host.ends[static_cast<size_t> (index)], 1) << index;
    }
    EXPECT_EQ (host.mismatches, 0);
}

// In FollowerKeepsItsDistanceAtTheTop, sub B starts 30 dB above sub A. Dragging A from -24 to -18
// lifts B from 6 to 12, the top of the range. Moving on to -12 leaves B pinned there. Coming back
// to -24 returns B to 6, so the follower keeps its offset from where the drag started, not from
// where it clipped. In SaturationLeadsTwoSubsAndAnUnlinkedSubStays, moving saturation from -6 to
// -10 lowers subs A and B by 4 dB while unlinked sub C stays at -40.
INSTANTIATE_TEST_SUITE_P (
    LinkWatcher, LinkedGainDrag,
    ::testing::Values (
        GainDragCase {
            "TwoLinkedMoveTogether", {0, 1}, {-24, -48, -60, -30}, 0, false, {0, 1}, {{-12, {-12, -36, -60, -30}}}},
        GainDragCase {"EditMayBeginBeforeTheGesture",
                      {0, 1},
                      {-24, -48, -60, -30},
                      0,
                      true,
                      {0, 1},
                      {{-12, {-12, -36, -60, -30}}}},
        GainDragCase {"FollowerKeepsItsDistanceAtTheTop",
                      {0, 1},
                      {-24, 6, -100, -100},
                      0,
                      false,
                      {0, 1},
                      {{-18, {-18, 12, -100, -100}},
                       {-12, {-12, 12, -100, -100}},
                       {-18, {-18, 12, -100, -100}},
                       {-24, {-24, 6, -100, -100}}}},
        GainDragCase {"FollowerKeepsItsDistanceAtTheBottom",
                      {1, 2},
                      {0, -90, -95, 0},
                      1,
                      false,
                      {1, 2},
                      {{-97, {0, -97, -100, 0}}, {-90, {0, -90, -95, 0}}, {-80, {0, -80, -85, 0}}}},
        GainDragCase {"SaturationLeadsTwoSubsAndAnUnlinkedSubStays",
                      {0, 1, 3},
                      {-24, -30, -40, -6},
                      3,
                      false,
                      {0, 1, 3},
                      {{-10, {-28, -34, -40, -10}}, {0, {-18, -24, -40, 0}}}},
        GainDragCase {
            "AnUnlinkedDragMovesNothingElse", {1, 2}, {-24, -30, -40, -6}, 0, false, {0}, {{-12, {-12, -30, -40, -6}}}},
        GainDragCase {
            "ALoneLinkedGroupMovesNothingElse", {2}, {-24, -30, -40, -6}, 2, false, {2}, {{-20, {-24, -30, -20, -6}}}}),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
TEST_F (LinkWatcherTest, ADriveDragMovesLinkedDrivesAndNeverTouchesSaturationDrive)
{
    // Drives start at 10, 50, 20 and 40, and groups 0, 1 and 3 are linked.
    automate (subDriveA, 10);
    automate (subDriveB, 50);
    automate (subDriveC, 20);
    automate (satDrive, 40);
    link ({0, 1, 3});

    beginDrag (subDriveA);
    dragTo (subDriveA, 30);
    endDrag (subDriveA);

    // Raising drive A by 20 lifts linked drive B from 50 to 70. Unlinked sub C stays at 20, and
    // the saturation drive stays at 40 even though group 3 is linked. The host sees gestures only
    // on the two moved drives.
    EXPECT_NEAR (value (subDriveA), 30, 1e-4);
    EXPECT_NEAR (value (subDriveB), 70, 1e-4);
    EXPECT_NEAR (value (subDriveC), 20, 1e-4);
    EXPECT_NEAR (value (satDrive), 40, 1e-4);
    EXPECT_EQ (host.touched(), (std::set<int> {subDriveA, subDriveB}));
    EXPECT_EQ (host.mismatches, 0);
}

TEST_F (LinkWatcherTest, HostAutomationNeverPropagates)
{
    link ({0, 1});
    // A finished linked edit leaves the master set; automation must still stay local.
    beginDrag (subBodyA);
    dragTo (subBodyA, 10);
    endDrag (subBodyA);
    // Sub B's body followed the drag to 10, which shows the link is live before the automation
    // below.
    ASSERT_NEAR (value (subBodyB), 10, 1e-4);

    // Outside a drag, every write stays on its own parameter, whether gain, body or attack; sub
    // B's gain stays at -100 dB, where it started.
    automate (subBodyA, 60);
    automate (subGainA, -6);
    automate (subAttackA, 80);

    EXPECT_NEAR (value (subBodyB), 10, 1e-4);
    EXPECT_NEAR (value (subGainB), -100, toleranceDb);
    EXPECT_NEAR (value (subAttackB), 0, 1e-4);
}

TEST_F (LinkWatcherTest, AutomationFromAnotherThreadDuringADragStaysLocal)
{
    link ({0, 1});
    beginDrag (subBodyA);
    dragTo (subBodyA, 10);
    ASSERT_NEAR (value (subBodyB), 10, 1e-4);

    // The host's audio thread automates the dragged parameter while the button is held.
    std::thread audio ([this] { automate (subBodyA, 60); });
    audio.join();

    EXPECT_NEAR (value (subBodyB), 10, 1e-4);
    endDrag (subBodyA);
}

TEST_F (LinkWatcherTest, LinkFlagsFollowEveryNewStateAndDirectWrites)
{
    // A flag written straight into the preset state is seen by the watcher at once.
    processor.setPresetStateProperty ("link1", true);
    EXPECT_TRUE (watcher.isLinked (1));

    // The compare copy keeps group 1 linked. Swapping back to it shows the link again, and undo
    // returns to the unlinked state.
    processor.copyStateToCompare();
    watcher.setLinked (1, false);
    processor.swapCompareState();
    EXPECT_TRUE (watcher.isLinked (1));
    processor.undo();
    EXPECT_FALSE (watcher.isLinked (1));
}

TEST_F (LinkWatcherTest, UnlinkingTheDraggedGroupStopsPropagationAtOnce)
{
    automate (subGainA, -24);
    automate (subGainB, -48);
    link ({0, 1});

    beginDrag (subGainA);
    dragTo (subGainA, -18);
    // A 6 dB move of sub A carried sub B from -48 to -42 dB.
    ASSERT_NEAR (value (subGainB), -42, toleranceDb);

    // Unlinking the dragged group clears the master group at once, so the next step moves only sub
    // A and sub B stays at -42.
    watcher.setLinked (0, false);
    EXPECT_EQ (watcher.getMasterGroup(), LinkWatcher::noGroup);
    dragTo (subGainA, -6);
    endDrag (subGainA);

    EXPECT_NEAR (value (subGainA), -6, toleranceDb);
    EXPECT_NEAR (value (subGainB), -42, toleranceDb);
    EXPECT_EQ (host.mismatches, 0);
}

TEST_F (LinkWatcherTest, TheDryLinkFlagIsStoredButChangesNothing)
{
    link ({0});
    // The normalised value of every parameter, taken after group 0 is linked but before the dry
    // flag is set.
    std::array<float, numParameters> before {};
    for (int i = 0; i < numParameters; ++i)
        before[static_cast<size_t> (i)] = normalised (i);

    // Setting group 4 only stores link4 in the preset state. The drag below still changes nothing
    // but sub A's gain, and group 0 stays the master group after the drag has ended.
    watcher.setLinked (4, true);
    EXPECT_TRUE (static_cast<bool> (processor.getPresetStateProperty ("link4")));

    beginDrag (subGainA);
    dragTo (subGainA, -12);
    endDrag (subGainA);

    for (int i = 0; i < numParameters; ++i)
    {
        if (i != subGainA)
        {
            EXPECT_EQ (normalised (i), before[static_cast<size_t> (i)]) << i;
        }
    }
    EXPECT_EQ (watcher.getMasterGroup(), 0);
}

TEST_F (LinkWatcherTest, ConsecutiveDragsOpenAndCloseEachGestureOnce)
{
    // The first gain drag lifts both linked gains from -100 to -24 dB, and the last moves B to -12
    // with A following. Each of those drags opens and closes one gesture on both gains.
    link ({0, 1});
    beginDrag (subGainA);
    dragTo (subGainA, -24);
    endDrag (subGainA);
    // An unlinked group's drag opens its own gesture only.
    beginDrag (subBodyC);
    dragTo (subBodyC, 50);
    endDrag (subBodyC);
    beginDrag (subGainB);
    dragTo (subGainB, -12);
    endDrag (subGainB);

    for (const int index : {subGainA, subGainB})
    {
        EXPECT_EQ (host.begins[static_cast<size_t> (index)], 2) << index;
        EXPECT_EQ (host.ends[static_cast<size_t> (index)], 2) << index;
    }
    EXPECT_EQ (host.touched(), (std::set<int> {subGainA, subGainB, subBodyC}));
    EXPECT_EQ (host.begins[static_cast<size_t> (subBodyC)], 1);
    EXPECT_EQ (host.mismatches, 0);
    // Sub A's body stays at 0, because only sub C's body was dragged and C is not linked.
    EXPECT_NEAR (value (subBodyA), 0, 1e-4);
    EXPECT_NEAR (value (subGainA), -12, toleranceDb);
}

TEST_F (LinkWatcherTest, AFollowersGestureEndsWithTheUsersGestureWithoutAMouseUp)
{
    // Arrow keys and the mouse wheel open and close a control's gesture with no mouse-up.
    link ({0, 1});
    beginDrag (subGainA);
    dragTo (subGainA, -90);
    // Closing the user's gesture alone must also close the follower's gesture. The linked edit
    // ends afterwards and must not close that gesture a second time.
    parameter (subGainA).endChangeGesture();

    EXPECT_EQ (host.begins[static_cast<size_t> (subGainB)], 1);
    EXPECT_EQ (host.ends[static_cast<size_t> (subGainB)], 1);
    EXPECT_FALSE (host.isOpen[static_cast<size_t> (subGainB)]);
    watcher.endLinkedEdit();
    EXPECT_EQ (host.mismatches, 0);
}

TEST_F (LinkWatcherTest, LinksLiveInTheStateAndReadFalseWhenAbsent)
{
    EXPECT_FALSE (watcher.isLinked (2));
    watcher.setLinked (2, true);
    EXPECT_TRUE (watcher.isLinked (2));
    // The flag is stored as a property named link2 on the preset_state child of the processor's
    // state.
    EXPECT_TRUE (static_cast<bool> (processor.getState().getChildWithName ("preset_state")["link2"]));

    // A fresh processor restored from the chunk gets the link back, and a flag that was never set
    // still reads false.
    VarnothProcessor restored;
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    restored.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
    EXPECT_TRUE (restored.getLinkWatcher().isLinked (2));
    EXPECT_FALSE (restored.getLinkWatcher().isLinked (0));
}

TEST (LinkWatcherGroups, MapsEachRowParameterToItsColumn)
{
    // The gain, drive, dynamics, body and attack of each sub form that sub's group, and satGain
    // alone forms group 3. Crossovers, the other saturation controls, output, mutes and indices
    // out of range such as 69, 70 and -1 belong to no group.
    for (const int index : {subGainA, subDriveA, subDynamicsA, subBodyA, subAttackA})
        EXPECT_EQ (LinkWatcher::groupOf (index), 0) << index;
    for (const int index : {subGainB, subDriveB, subDynamicsB, subBodyB, subAttackB})
        EXPECT_EQ (LinkWatcher::groupOf (index), 1) << index;
    for (const int index : {subGainC, subDriveC, subDynamicsC, subBodyC, subAttackC})
        EXPECT_EQ (LinkWatcher::groupOf (index), 2) << index;
    EXPECT_EQ (LinkWatcher::groupOf (satGain), 3);
    for (const int index :
         std::initializer_list<int> {subXoverA, satDrive, satColor, outputGain, subMuteA, subLowestFreq, 69, 70, -1})
        EXPECT_EQ (LinkWatcher::groupOf (index), LinkWatcher::noGroup) << index;
}
