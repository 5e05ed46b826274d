/*
 * Checks state round trips of VarnothProcessor. A host block carries every parameter, soft bypass
 * and band flags to another instance without leaving an undo step. Construction and restore are
 * checked not to sleep the thread. Parameterised cases write a preset file whose sub A gain is off
 * the 0.1 dB grid, load it, and check that the gain lands on the grid with tree and parameter
 * agreeing. They also check that a session reload and the file restored as a session both still
 * report the preset unmodified.
 */
#include <PlatformFolders.h>
#include <StateIds.h>
#include <ThreadSleepCounter.h>
#include <VarnothProcessor.h>

#include <gtest/gtest.h>

using namespace zr::tz::varnoth::v1;

namespace
{
TEST (VarnothState, AHostBlockCarriesAllParametersSoftBypassAndBandFlagsToAnotherInstance)
{
    VarnothProcessor first;
    for (int index = 0; index < numParameters; ++index)
    {
        // Spread values over each range; the last ones are left unflushed on purpose.
        const float normalised = 0.1f + 0.8f * static_cast<float> (index) / static_cast<float> (numParameters);
        first.findParameter (index)->setValueNotifyingHost (normalised);
    }
    first.setSoftBypass (true);
    first.setPresetStateProperty ("solo2", true);
    first.setPresetStateProperty ("mute4", true);
    first.setPresetStateProperty ("link3", true);

    juce::MemoryBlock block;
    first.getStateInformation (block);

    VarnothProcessor second;
    second.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    for (int index = 0; index < numParameters; ++index)
    {
        EXPECT_FLOAT_EQ (second.findParameter (index)->get(), first.findParameter (index)->get()) << index;
        const auto& parameter = static_cast<const juce::AudioProcessorParameter&> (*second.findParameter (index));
        // Each restored value must differ from its default; otherwise the equality above would
        // also pass if the restore did nothing.
        EXPECT_NE (parameter.getValue(), parameter.getDefaultValue()) << index;
    }
    EXPECT_TRUE (second.getSoftBypass());
    EXPECT_TRUE (static_cast<bool> (second.getPresetStateProperty ("solo2")));
    EXPECT_TRUE (static_cast<bool> (second.getPresetStateProperty ("mute4")));
    EXPECT_TRUE (static_cast<bool> (second.getPresetStateProperty ("link3")));
    // A flag never set reads false after the round trip.
    EXPECT_FALSE (static_cast<bool> (second.getPresetStateProperty ("mute0")));
    EXPECT_FALSE (second.getUndoManager().canUndo());
    // A restored instance reports no difference from its compare copy.
    EXPECT_EQ (second.getCompareIndicator(), 0);
}

TEST (VarnothState, ConstructionAndAHostRestoreNeverSleepAndLeaveNoUndoStep)
{
    juce::MemoryBlock block;
    {
        VarnothProcessor first;
        first.findParameter (subXoverB)->setValueNotifyingHost (0.8f);
        first.getStateInformation (block);
    }

    const ThreadSleepCounter counter;
    VarnothProcessor second;
    second.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    EXPECT_EQ (counter.sleeps(), 0u);
    second.getValueTreeState().copyState();
    // No undo step is expected even after copyState is called.
    EXPECT_FALSE (second.getUndoManager().canUndo());
}

/** A stepped gain held in a preset file off the 0.1 dB grid (an edited file, another
    version) and where the parameter puts it. */
struct StoredGain
{
    // A label for the case name, the value written into the file, and the dB value the parameter
    // is expected to hold after loading.
    const char* what;
    double stored;
    float landsDb;
};

void PrintTo (const StoredGain& g, std::ostream* os)
{
    *os << g.what;
}

class VarnothStoredGain : public ::testing::TestWithParam<StoredGain>
{
protected:
    void SetUp() override
    {
        // A fresh folder name under documents keeps test runs apart; TearDown deletes it and
        // everything written into it.
        presetFolder = zr::tz::PlatformFolders::documents().getNonexistentChildFile ("stored gain presets", "");
        ASSERT_TRUE (presetFolder.createDirectory());
    }

    void TearDown() override { presetFolder.deleteRecursively(); }

    /** A preset file whose sub A gain holds the case's stored value. */
    juce::File writePreset (VarnothProcessor& processor) const
    {
        // Starts from the processor's current tree, sets the preset name to "Edited" and replaces
        // sub A's value with the case's stored double before writing the tree as a binary stream.
        auto tree = processor.getValueTreeState().copyState();
        tree.setProperty (zr::tz::ids::presetCurrent, "Edited", nullptr);
        tree.getChildWithProperty (zr::tz::ids::id, gainId)
            .setProperty (zr::tz::ids::value, GetParam().stored, nullptr);
        auto file = presetFolder.getChildFile ("Edited.zrp");
        juce::FileOutputStream stream (file);
        EXPECT_TRUE (stream.openedOk());
        tree.writeToStream (stream);
        stream.flush();
        return file;
    }

    /** The tree holds exactly the value the parameter holds. */
    static void expectTreeHoldsTheParameterValue (VarnothProcessor& processor, const char* what)
    {
        // Both sides are compared as doubles, so a tree value that differs from the parameter even
        // by float rounding fails.
        const auto stored = processor.getState().getChildWithProperty (zr::tz::ids::id, gainId)[zr::tz::ids::value];
        EXPECT_EQ (static_cast<double> (stored), static_cast<double> (processor.findParameter (subGainA)->get()))
            << what;
    }

    static constexpr const char* gainId = parameterDefinitions[static_cast<size_t> (subGainA)].id;
    // The grid is counted in float steps of 0.1 dB from -100: a tenth lands within float rounding.
    static constexpr float gridRoundingDb = 1e-4f;

    juce::File presetFolder;
};

TEST_P (VarnothStoredGain, LandsOnTheGridAndTheReloadedSessionStillMatchesItsPreset)
{
    VarnothProcessor first;
    first.setPresetFolder (presetFolder.getFullPathName());
    const auto file = writePreset (first);
    ASSERT_TRUE (first.loadPreset (file.getFullPathName()));
    EXPECT_NEAR (first.findParameter (subGainA)->get(), GetParam().landsDb, gridRoundingDb);
    expectTreeHoldsTheParameterValue (first, "after the load");

    juce::MemoryBlock session;
    first.getStateInformation (session);
    VarnothProcessor reopened;
    reopened.setStateInformation (session.getData(), static_cast<int> (session.getSize()));
    bool modified = true;
    // The session must still match its preset by name and report no modification, which needs the
    // tree to hold the same on-grid value as the parameter.
    EXPECT_EQ (reopened.getCurrentPreset (modified), "Edited");
    EXPECT_FALSE (modified);
    expectTreeHoldsTheParameterValue (reopened, "after the session reload");

    // The file's own tree as a host block (a session saved by another version).
    juce::MemoryBlock fileBlock;
    ASSERT_TRUE (file.loadFileAsData (fileBlock));
    VarnothProcessor older;
    // The preset file's raw tree is fed in as a host block, so it goes through the host-restore
    // path instead of loadPreset.
    older.setStateInformation (fileBlock.getData(), static_cast<int> (fileBlock.getSize()));
    EXPECT_NEAR (older.findParameter (subGainA)->get(), GetParam().landsDb, gridRoundingDb);
    expectTreeHoldsTheParameterValue (older, "after restoring the file as a session");
    EXPECT_EQ (older.getCurrentPreset (modified), "Edited");
    EXPECT_FALSE (modified);
}

// Worked cases: -12.49 and -12.51 both land on -12.5, and 3.14 lands on 3.1. Out-of-range values
// clamp: -120 goes to -100 and 30 goes to 12.
INSTANTIATE_TEST_SUITE_P (
    VarnothState, VarnothStoredGain,
    ::testing::Values (StoredGain {"just above a tenth", -12.49, -12.5f},
                       StoredGain {"just below a tenth", -12.51, -12.5f},
                       StoredGain {"beside a step of the list", -47.96, -48.0f},
                       StoredGain {"beside the floor", -99.97, -100.0f}, StoredGain {"beside the top", 11.96, 12.0f},
                       StoredGain {"inside a step", 3.14, 3.1f}, StoredGain {"below the range", -120.0, -100.0f},
                       StoredGain {"above the range", 30.0, 12.0f}, StoredGain {"on the grid", -24.0, -24.0f}));
} // namespace
