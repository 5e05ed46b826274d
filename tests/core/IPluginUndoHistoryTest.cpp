#include "PluginFixture.h"

#include <ThreadSleepCounter.h>

#include <functional>

namespace
{
constexpr int cutoff = 1;
constexpr int mix = 2;
constexpr int drive = 3;

class IPluginUndoHistory;

/** An operation that installs values from elsewhere and must start a fresh undo history,
    with the values the plug-in holds afterwards. */
struct FreshHistoryCase
{
    const char* what;
    std::function<void (IPluginUndoHistory&)> run;
    float cutoffAfter;
    float driveAfter;
};

void PrintTo (const FreshHistoryCase& c, std::ostream* os)
{
    *os << c.what;
}

class IPluginUndoHistory : public PluginFixture, public ::testing::WithParamInterface<FreshHistoryCase>
{
public:
    void hostRestore()
    {
        const auto block = toBlock (incoming);
        plugin->setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    }

    void loadPreset()
    {
        const auto file = writePreset ("Loaded.zrp", incoming);
        ASSERT_TRUE (plugin->loadPreset (file.getFullPathName()));
    }

    void copyToCompare() { plugin->copyStateToCompare(); }
    void constructAnother() { plugin = std::make_unique<TestPlugin>(); }

protected:
    /** The state a restore or a preset load brings: cutoff 65 Hz, the other values default. */
    juce::ValueTree incoming;
};

/** The value-tree state's own flush, as its timer makes it. */
void flushParameterValues (TestPlugin& plugin)
{
    plugin.getValueTreeState().copyState();
}

// Every case starts with an undoable edit in the history and an edit of the last moments
// (drive 7.5) that the tree has not received yet.
TEST_P (IPluginUndoHistory, StartsAFreshHistoryWithoutSleepingThatTheNextFlushLeavesEmpty)
{
    incoming = stateWith (cutoff, 65.0f);
    plugin->setPlain (mix, 0.9f);
    plugin->setPlainUnflushed (drive, 7.5f);
    ASSERT_EQ (undoSteps(), 1);

    {
        const ThreadSleepCounter counter;
        GetParam().run (*this);
        EXPECT_EQ (counter.sleeps(), 0u) << "the calling thread slept";
    }
    EXPECT_EQ (undoSteps(), 0);

    flushParameterValues (*plugin);
    EXPECT_EQ (undoSteps(), 0);
    EXPECT_EQ (redoSteps(), 0);
    EXPECT_FLOAT_EQ (plugin->getPlain (cutoff), GetParam().cutoffAfter);
    EXPECT_FLOAT_EQ (plugin->getPlain (drive), GetParam().driveAfter);

    // What happens afterwards is undoable as always, back to the installed values.
    const float mixAfter = plugin->getPlain (mix);
    plugin->setPlain (mix, 0.1f);
    ASSERT_EQ (undoSteps(), 1);
    plugin->undo();
    EXPECT_FLOAT_EQ (plugin->getPlain (mix), mixAfter);
    EXPECT_FLOAT_EQ (plugin->getPlain (cutoff), GetParam().cutoffAfter);
    EXPECT_FLOAT_EQ (plugin->getPlain (drive), GetParam().driveAfter);
}

INSTANTIATE_TEST_SUITE_P (
    IPluginUndoHistory, IPluginUndoHistory,
    ::testing::Values (
        FreshHistoryCase {"host restore", [] (IPluginUndoHistory& f) { f.hostRestore(); }, 65.0f, 2.0f},
        FreshHistoryCase {"preset load", [] (IPluginUndoHistory& f) { f.loadPreset(); }, 65.0f, 2.0f},
        FreshHistoryCase {"copy to the compare slot", [] (IPluginUndoHistory& f) { f.copyToCompare(); }, 80.0f, 7.5f},
        FreshHistoryCase {"construction", [] (IPluginUndoHistory& f) { f.constructAnother(); }, 80.0f, 2.0f}));

TEST_F (IPluginUndoHistory, ACopyComparesEqualToTheValuesOfTheLastMoments)
{
    plugin->setPlainUnflushed (drive, 7.5f);
    plugin->copyStateToCompare();
    flushParameterValues (*plugin);
    EXPECT_EQ (plugin->getCompareIndicator(), 0);

    plugin->setPlain (drive, 3.0f);
    plugin->swapCompareState();
    EXPECT_FLOAT_EQ (plugin->getPlain (drive), 7.5f);
}
} // namespace
