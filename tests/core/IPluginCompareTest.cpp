/*
 * Tests the plug-in's A/B compare. copyStateToCompare keeps a copy of the live parameter values
 * and preset-state flags, and swapCompareState exchanges the live side with that copy.
 * getCompareIndicator reads 0 while the two sides match and 1 or 2 while they differ. The tests
 * check how the indicator moves with swaps and edits, and how swaps enter the undo history.
 */
#include "PluginFixture.h"

namespace ids = zr::tz::ids;

namespace
{
class IPluginCompare : public PluginFixture
{
protected:
    /** Copy at cutoff 65 Hz with band flag mute1, then edit to 155 Hz with solo2. */
    void copyThenEdit()
    {
        plugin->setPlain (1, 65.0f);
        plugin->setPresetStateProperty ("mute1", true);
        plugin->copyStateToCompare();
        plugin->setPlain (1, 155.0f);
        plugin->setPresetStateProperty ("mute1", false);
        plugin->setPresetStateProperty ("solo2", true);
        // At this point the sides differ in parameter 1 and in both flags, and every test that
        // calls this starts from indicator 1.
        ASSERT_EQ (plugin->getCompareIndicator(), 1);
    }

    bool flag (const char* name) const { return static_cast<bool> (plugin->getPresetStateProperty (name)); }
};

TEST_F (IPluginCompare, SwapRightAfterCopyChangesNothingAndAddsOneStep)
{
    plugin->setPlain (1, 110.0f);
    plugin->copyStateToCompare();
    plugin->setPlain (2, 0.25f);
    plugin->setPlain (2, 0.5f);
    // The indicator is 0 here, so after the two edits to parameter 2 the two sides still match.
    ASSERT_EQ (plugin->getCompareIndicator(), 0);
    // The undo count is read after the edits, so the comparison below isolates what the swap alone
    // adds.
    const int stepsBefore = undoSteps();
    const auto state = plugin->getState();

    plugin->swapCompareState();
    EXPECT_EQ (plugin->getCompareIndicator(), 0);
    EXPECT_EQ (plugin->getState(), state);
    EXPECT_FLOAT_EQ (plugin->getPlain (1), 110.0f);
    // A swap between matching sides still records exactly one undo step.
    EXPECT_EQ (undoSteps(), stepsBefore + 1);
}

TEST_F (IPluginCompare, SwapExchangesValuesAndFlagsAndLeavesOnlyItselfInTheHistory)
{
    copyThenEdit();
    plugin->setSoftBypass (true);
    const auto nameBefore = plugin->getState()[ids::presetCurrent];

    plugin->swapCompareState();
    EXPECT_FLOAT_EQ (plugin->getPlain (1), 65.0f);
    EXPECT_TRUE (flag ("mute1"));
    EXPECT_FALSE (flag ("solo2"));
    EXPECT_EQ (plugin->getCompareIndicator(), 2);
    // Only the swap is left in the history: one step to undo and none to redo.
    EXPECT_EQ (undoSteps(), 1);
    EXPECT_EQ (redoSteps(), 0);
    // The name and the soft bypass belong to the live side.
    EXPECT_TRUE (plugin->getSoftBypass());
    EXPECT_EQ (plugin->getState()[ids::presetCurrent], nameBefore);

    // Undoing the swap brings back the edited side, flags included, and the indicator returns to
    // 1, while the soft bypass stays on.
    ASSERT_TRUE (plugin->getUndoManager().undo());
    EXPECT_FLOAT_EQ (plugin->getPlain (1), 155.0f);
    EXPECT_FALSE (flag ("mute1"));
    EXPECT_TRUE (flag ("solo2"));
    EXPECT_EQ (plugin->getCompareIndicator(), 1);
    EXPECT_EQ (undoSteps(), 0);
    EXPECT_EQ (redoSteps(), 1);
    EXPECT_TRUE (plugin->getSoftBypass());

    ASSERT_TRUE (plugin->getUndoManager().redo());
    EXPECT_FLOAT_EQ (plugin->getPlain (1), 65.0f);
    EXPECT_EQ (plugin->getCompareIndicator(), 2);
    EXPECT_EQ (undoSteps(), 1);
    EXPECT_EQ (redoSteps(), 0);

    // An undo followed by a redo lands on the same side and still leaves a single undo step.
    ASSERT_TRUE (plugin->getUndoManager().undo());
    ASSERT_TRUE (plugin->getUndoManager().redo());
    EXPECT_FLOAT_EQ (plugin->getPlain (1), 65.0f);
    EXPECT_EQ (undoSteps(), 1);
}

TEST_F (IPluginCompare, TenSwapsInARowLeaveOneStep)
{
    copyThenEdit();
    // Ten swaps, an even number, end on the edited side with cutoff 155 and indicator 1, yet all
    // of them together record only one undo step.
    for (int swap = 0; swap < 10; ++swap)
        plugin->swapCompareState();
    EXPECT_EQ (undoSteps(), 1);
    EXPECT_FLOAT_EQ (plugin->getPlain (1), 155.0f);
    EXPECT_EQ (plugin->getCompareIndicator(), 1);
}

TEST_F (IPluginCompare, AnEditOfTheLastMomentsSurvivesASwapAndBack)
{
    plugin->copyStateToCompare();
    // The value is set with setPlainUnflushed after the copy, yet the swap still moves 7.5 out to
    // the compare side and brings it back, while the copied side holds 2.0.
    plugin->setPlainUnflushed (3, 7.5f);
    plugin->swapCompareState();
    EXPECT_FLOAT_EQ (plugin->getPlain (3), 2.0f);
    plugin->swapCompareState();
    EXPECT_FLOAT_EQ (plugin->getPlain (3), 7.5f);
}

TEST_F (IPluginCompare, TheIndicatorFollowsTheDifferenceFromEitherSide)
{
    copyThenEdit();
    plugin->swapCompareState();
    ASSERT_EQ (plugin->getCompareIndicator(), 2);
    // Removing the differences one by one keeps the indicator at 2 until the last one, solo2, is
    // gone; then it reads 0, and a new cutoff difference reads 1.
    plugin->setPlain (1, 155.0f);
    plugin->setPresetStateProperty ("mute1", false);
    EXPECT_EQ (plugin->getCompareIndicator(), 2);
    plugin->setPresetStateProperty ("solo2", true);
    EXPECT_EQ (plugin->getCompareIndicator(), 0);
    plugin->setPlain (1, 110.0f);
    EXPECT_EQ (plugin->getCompareIndicator(), 1);
}
} // namespace
