/*
 * Tests saving the plug-in's state as a host block and restoring it. A block from hostSave,
 * restored into a second instance through restoreStateBlock, must reproduce the values, the soft
 * bypass and the preset-state flags. It must also leave an empty undo history, indicator 0, and a
 * host report for each parameter index. A restore looks up the named preset file to judge whether
 * the state is modified, and falls back to the default name when the file is gone. Empty,
 * truncated, foreign and randomly damaged blocks that the reader refuses must change nothing,
 * which ObservedPluginState checks by comparing the plug-in before and after.
 */
#include "BusyPluginFixture.h"

#include <StateBlockReader.h>

#include <random>
#include <set>
#include <vector>

namespace ids = zr::tz::ids;
using zr::tz::StateBlockReader;

namespace
{
// Records the parameter indices the plug-in reports as changed; the set counts repeated reports of
// one index only once.
struct HostSpy : juce::AudioProcessorListener
{
    std::set<int> changedIndices;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        changedIndices.insert (index);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { }
};

class IPluginHostState : public BusyPluginFixture
{
};

TEST_F (IPluginHostState, SaveThenRestoreInAnotherInstanceReproducesTheState)
{
    plugin->setPlain (0, -24.0f);
    plugin->setPlain (1, 45.0f);
    // Parameter 3 is set with setPlainUnflushed, and the check further down shows that the saved
    // block still carries its 7.5.
    plugin->setPlainUnflushed (3, 7.5f);
    plugin->setSoftBypass (true);
    plugin->setPresetStateProperty ("solo1", true);
    plugin->setPresetStateProperty ("mute3", true);
    plugin->setPresetStateProperty ("link0", true);
    const auto block = hostSave();

    TestPlugin second;
    // The receiving instance starts with a different value for parameter 2, so the restore must
    // replace a value that is already live.
    second.setPlain (2, 0.1f);
    HostSpy host;
    // The listener is attached only around the restore, so it counts the reports sent by the
    // restore itself.
    second.addListener (&host);
    ASSERT_TRUE (second.restoreStateBlock (block.getData(), block.getSize()));
    second.removeListener (&host);

    for (int i = 0; i < TestPlugin::numTestParameters; ++i)
        EXPECT_FLOAT_EQ (second.getPlain (i), plugin->getPlain (i)) << i;
    EXPECT_FLOAT_EQ (second.getPlain (3), 7.5f);
    EXPECT_TRUE (second.getSoftBypass());
    EXPECT_TRUE (static_cast<bool> (second.getPresetStateProperty ("solo1")));
    EXPECT_TRUE (static_cast<bool> (second.getPresetStateProperty ("mute3")));
    EXPECT_TRUE (static_cast<bool> (second.getPresetStateProperty ("link0")));
    EXPECT_FALSE (static_cast<bool> (second.getPresetStateProperty ("mute0")));
    EXPECT_FALSE (second.getUndoManager().canUndo());
    EXPECT_FALSE (second.getUndoManager().canRedo());
    EXPECT_EQ (second.getCompareIndicator(), 0);
    // The set holds each index once, so its size equals the parameter count only if every index
    // was reported.
    EXPECT_EQ (host.changedIndices.size(), static_cast<size_t> (TestPlugin::numTestParameters));
}

TEST_F (IPluginHostState, RestoreFindsItsPresetAndComparesAgainstIt)
{
    const auto file = writePreset ("Bass/Deep.zrp", stateWith (1, 65.0f));
    ASSERT_TRUE (plugin->loadPreset (file.getFullPathName()));
    // Both blocks name the loaded preset: the first matches the file, the second differs from it
    // in the cutoff.
    const auto unchanged = hostSave();
    plugin->setPlain (1, 155.0f);
    const auto edited = hostSave();

    TestPlugin second;
    // modified starts true, so the false reading below can only come from getCurrentPreset.
    bool modified = true;
    ASSERT_TRUE (second.restoreStateBlock (unchanged.getData(), unchanged.getSize()));
    EXPECT_EQ (second.getCurrentPreset (modified), "Bass/Deep");
    EXPECT_FALSE (modified);

    ASSERT_TRUE (second.restoreStateBlock (edited.getData(), edited.getSize()));
    EXPECT_EQ (second.getCurrentPreset (modified), "Bass/Deep");
    EXPECT_TRUE (modified);
    // Setting the cutoff back to the file's 65 makes the live state match the preset again, so
    // modified turns false without another restore.
    second.setPlain (1, 65.0f);
    second.getCurrentPreset (modified);
    EXPECT_FALSE (modified);
}

TEST_F (IPluginHostState, ANameWrittenWithBackslashesStillFindsItsPreset)
{
    writePreset ("Bass/Deep.zrp", stateWith (1, 65.0f));
    auto tree = stateWith (1, 65.0f);
    // The block names the preset with a backslash, while the file lies in a Bass subfolder; the
    // name is returned exactly as given and still matches the file.
    tree.setProperty (ids::presetCurrent, "Bass\\Deep", nullptr);
    const auto block = toBlock (tree);

    ASSERT_TRUE (plugin->restoreStateBlock (block.getData(), block.getSize()));
    bool modified = true;
    EXPECT_EQ (plugin->getCurrentPreset (modified), "Bass\\Deep");
    EXPECT_FALSE (modified);
}

TEST_F (IPluginHostState, AMissingPresetFileFallsBackToTheDefaultName)
{
    const auto file = writePreset ("Gone.zrp", stateWith (1, 65.0f));
    ASSERT_TRUE (plugin->loadPreset (file.getFullPathName()));
    const auto block = hostSave();
    // Deleting the file after the save leaves the block naming a preset that no longer exists.
    ASSERT_TRUE (file.deleteFile());

    ASSERT_TRUE (plugin->restoreStateBlock (block.getData(), block.getSize()));
    bool modified = false;
    // With the file gone, the default name is both reported and written into the state tree.
    EXPECT_EQ (plugin->getCurrentPreset (modified), "Default Setting");
    EXPECT_EQ (plugin->getState()[ids::presetCurrent].toString(), "Default Setting");
}

// A named way to damage or replace a good host block; make receives the real block so the damage
// can be built from it.
struct BadBlock
{
    const char* what;
    std::function<juce::MemoryBlock (const juce::MemoryBlock& real)> make;
};

void PrintTo (const BadBlock& b, std::ostream* os)
{
    *os << b.what;
}

class IPluginRejectedBlock : public IPluginHostState, public ::testing::WithParamInterface<BadBlock>
{
};

TEST_P (IPluginRejectedBlock, ChangesNothingAndReportsFailure)
{
    // The good block is saved before makeBusy and the snapshot is taken after it, so a refused
    // restore is checked against the busy plug-in.
    const auto real = hostSave();
    makeBusy();
    const ObservedPluginState before (*plugin);
    const auto block = GetParam().make (real);
    EXPECT_FALSE (plugin->restoreStateBlock (block.getData(), block.getSize()));
    // setStateInformation reports no result, so the same block is fed to it as well, to show that
    // it also leaves everything as it was.
    plugin->setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    before.expectUnchanged (*plugin, GetParam().what);
}

INSTANTIATE_TEST_SUITE_P (
    IPluginHostState, IPluginRejectedBlock,
    ::testing::Values (BadBlock {"empty", [] (const juce::MemoryBlock&) { return juce::MemoryBlock(); }},
                       BadBlock {"truncated", [] (const juce::MemoryBlock& real)
                                 { return juce::MemoryBlock (real.getData(), real.getSize() - 3); }},
                       BadBlock {"text",
                                 [] (const juce::MemoryBlock&) { return juce::MemoryBlock ("not a state", 11); }},
                       BadBlock {"another tree type",
                                 [] (const juce::MemoryBlock&)
                                 {
                                     // A well-formed value tree whose type is not the plug-in's,
                                     // so it can be refused only for its type.
                                     juce::MemoryBlock block;
                                     // Passing false makes the stream write the block from its
                                     // start instead of appending to it.
                                     juce::MemoryOutputStream stream (block, false);
                                     juce::ValueTree ("Other").writeToStream (stream);
                                     // Flushing before the return makes sure the written bytes are
                                     // in the block.
                                     stream.flush();
                                     return block;
                                 }},
                       BadBlock {"legacy XML nobody loads", [] (const juce::MemoryBlock&)
                                 {
                                     juce::MemoryBlock block;
                                     // copyXmlToBinary produces the binary XML form that the
                                     // plug-in must not load.
                                     juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("OLD"), block);
                                     return block;
                                 }}));

/** Random, truncated and bit-flipped host blocks that the reader refuses must leave the
    whole plug-in as it was. */
TEST_F (IPluginHostState, FuzzedBlocksThatAreRefusedChangeNothing)
{
    const auto real = hostSave();
    makeBusy();
    const ObservedPluginState before (*plugin);
    const auto* realBytes = static_cast<const uint8_t*> (real.getData());
    // Well-formedness is judged for the product's tree type, the same type that the live state
    // keeps below.
    const juce::Identifier type {zr::tz::product::name};
    // The fixed seed 77 makes every run damage the blocks in the same way.
    std::mt19937 random (77);
    int refused = 0;
    std::vector<std::vector<uint8_t>> wellFormed;
    for (int round = 0; round < 3000; ++round)
    {
        std::vector<uint8_t> bytes (realBytes, realBytes + real.getSize());
        // Even rounds cut the block to a random shorter length, possibly zero; odd rounds flip one
        // to three random bits.
        if (round % 2 == 0)
            bytes.resize (random() % bytes.size());
        else
            for (int flips = 1 + static_cast<int> (random() % 3); --flips >= 0;)
                bytes[random() % bytes.size()] ^= static_cast<uint8_t> (1u << (random() % 8));
        // A flip inside a value can leave a well-formed state, which is rightly installed.
        if (StateBlockReader::isWellFormed (bytes.data(), bytes.size(), type))
        {
            // At most 20 well-formed blocks are kept for the second pass; the rest are skipped.
            if (wellFormed.size() < 20)
                wellFormed.push_back (bytes);
            continue;
        }
        ++refused;
        // Every block the reader refuses must also be refused by restoreStateBlock, and the round
        // number identifies the one that was not.
        ASSERT_FALSE (plugin->restoreStateBlock (bytes.data(), bytes.size())) << round;
    }
    // More than 1000 of the 3000 rounds must reach the refusal path, or the check above would
    // prove little.
    EXPECT_GT (refused, 1000);
    before.expectUnchanged (*plugin, "after fuzzing");

    // Damaged but well-formed blocks are installed, or refused for a non-finite value; an
    // installed one never leaves a value outside its range and saves back readably.
    for (size_t i = 0; i < wellFormed.size(); ++i)
    {
        const auto& bytes = wellFormed[i];
        const auto what = "well-formed block " + std::to_string (i);
        if (plugin->restoreStateBlock (bytes.data(), bytes.size()))
            expectSavesBackToTheSameState (*plugin, what);
        // Whether the block was taken or not, the state still has the product's tree type.
        ASSERT_TRUE (plugin->getState().hasType (type));
        expectValuesFiniteAndInRange (*plugin, what);
    }
}
} // namespace
