// One processor used by three threads at once, as a host and an open editor use it: the
// host's thread saves and restores the state in a loop, the message thread does what the
// editor does, and a third thread automates parameters and processes audio as a host's
// audio thread does. Built with ThreadSanitizer it reports any unguarded access; the
// plain and AddressSanitizer builds show the crashes and hangs such accesses cause.
#include <BandFlags.h>
#include <LinkWatcher.h>
#include <PlatformFolders.h>
#include <StateIds.h>
#include <VarnothProcessor.h>
#include <WidgetTesting.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>

using namespace zr::tz::varnoth::v1;

namespace
{
/** Rounds of the host's and the editor's loops; VARNOTH_STRESS_ITERATIONS asks for more. */
int stressIterations()
{
    constexpr int defaultIterations = 40;
    const auto* text = std::getenv ("VARNOTH_STRESS_ITERATIONS");
    const int wanted = text != nullptr ? std::atoi (text) : 0;
    return wanted > 0 ? wanted : defaultIterations;
}

/** Listens as the menu bar does: on the message thread it reads what the bar shows at
    once, from any other thread it posts an update. */
class MenuBarStandIn : public zr::tz::IPlugin::Listener, private juce::AsyncUpdater
{
public:
    explicit MenuBarStandIn (VarnothProcessor& p) : plugin (p) { plugin.addListener (this); }
    ~MenuBarStandIn() override { plugin.removeListener (this); }

    void pluginStateChanged() override
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            readDisplay();
        else
            triggerAsyncUpdate();
    }

    void pluginStateReplaced() override { triggerAsyncUpdate(); }

private:
    void handleAsyncUpdate() override { readDisplay(); }

    void readDisplay()
    {
        bool modified = false;
        juce::ignoreUnused (plugin.getCurrentPreset (modified), plugin.getCompareIndicator(), plugin.canUndo(),
                            plugin.canRedo());
    }

    VarnothProcessor& plugin;
};

class StateThreadsStress : public ::testing::Test
{
protected:
    void SetUp() override
    {
        presetFolder = zr::tz::PlatformFolders::documents().getNonexistentChildFile ("stress presets", "");
        ASSERT_TRUE (presetFolder.createDirectory());
        processor.setPresetFolder (presetFolder.getFullPathName());
        processor.prepareToPlay (sampleRate, blockSize);
        ASSERT_TRUE (processor.hasEngine());
    }

    void TearDown() override { presetFolder.deleteRecursively(); }

    /** A host's thread: saves, and restores this save or the first one, in turn. */
    void runHost (int rounds)
    {
        juce::MemoryBlock first;
        processor.getStateInformation (first);
        for (int round = 0; round < rounds; ++round)
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            const auto& restored = round % 2 == 0 ? block : first;
            processor.setStateInformation (restored.getData(), static_cast<int> (restored.getSize()));
        }
    }

    /** A host's audio thread: automation as a format wrapper delivers it, then a block. */
    void runAudio (const std::atomic<bool>& stop)
    {
        juce::Random random (7);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            for (int change = 0; change < 4; ++change)
            {
                juce::AudioProcessorParameter& parameter = *processor.findParameter (random.nextInt (numParameters));
                const auto value = random.nextFloat();
                parameter.setValue (value);
                parameter.sendValueChangedMessageToListeners (value);
            }
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int sample = 0; sample < blockSize; ++sample)
                    buffer.setSample (channel, sample, random.nextFloat() - 0.5f);
            processor.processBlock (buffer, midi);
        }
    }

    /** One round of what the editor does on the message thread. */
    void runEditorRound (juce::Random& random)
    {
        const auto menuBar = std::make_unique<MenuBarStandIn> (processor);

        const int band = random.nextInt (numBands);
        processor.setPresetStateProperty (BandFlags::soloFlag (band), random.nextBool());
        processor.setPresetStateProperty (BandFlags::muteFlag (band), random.nextBool());
        processor.setMuteWithoutNotification (
            band, static_cast<bool> (processor.getPresetStateProperty (BandFlags::muteFlag (band))));
        processor.setSoftBypass (random.nextBool());

        auto& watcher = processor.getLinkWatcher();
        const int group = random.nextInt (VarnothProcessor::LinkWatcher::numGroups);
        watcher.setLinked (group, true);
        watcher.setLinked ((group + 1) % VarnothProcessor::LinkWatcher::numGroups, random.nextBool());
        dragLinked (group, random);
        drag (*processor.findParameter (satDrive), random);
        zr::tz::testing::pumpMessages();

        processor.undo();
        processor.redo();
        if (random.nextBool())
            processor.swapCompareState();
        else
            processor.copyStateToCompare();
        processor.undo();

        const auto preset = presetFolder.getChildFile ("Stress " + juce::String (random.nextInt (3)) + ".zrp");
        EXPECT_TRUE (processor.savePreset (preset.getFullPathName(), random.nextBool()));
        EXPECT_TRUE (processor.loadPreset (preset.getFullPathName()));
        zr::tz::testing::pumpMessages();
    }

    void drag (juce::AudioProcessorParameter& parameter, juce::Random& random)
    {
        parameter.beginChangeGesture();
        for (int step = 0; step < 8; ++step)
            parameter.setValueNotifyingHost (random.nextFloat());
        parameter.endChangeGesture();
    }

    /** A drag on a sub's gain: the panel starts a linked edit once the slider's gesture began. */
    void dragLinked (int group, juce::Random& random)
    {
        const int gains[] = {subGainA, subGainB, subGainC, satGain};
        auto& gain = *processor.findParameter (gains[group]);
        auto& watcher = processor.getLinkWatcher();
        gain.beginChangeGesture();
        watcher.beginLinkedEdit (group);
        for (int step = 0; step < 8; ++step)
            gain.setValueNotifyingHost (random.nextFloat());
        gain.endChangeGesture();
        watcher.endLinkedEdit();
    }

    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;

    VarnothProcessor processor;
    juce::File presetFolder;
};

TEST_F (StateThreadsStress, HostSavesAndRestoresWhileTheEditorEditsAndTheAudioThreadAutomates)
{
    const int rounds = stressIterations();
    std::atomic<bool> stopAudio {false};

    std::thread audio ([this, &stopAudio] { runAudio (stopAudio); });
    std::thread host ([this, rounds] { runHost (rounds); });

    juce::Random random (11);
    for (int round = 0; round < rounds; ++round)
        runEditorRound (random);

    // Under the state lock nothing waits for the message thread, so the host's thread
    // finishes on its own while this thread waits.
    host.join();
    stopAudio = true;
    audio.join();
    zr::tz::testing::pumpMessages();

    for (int index = 0; index < numParameters; ++index)
    {
        const auto& parameter = *processor.findParameter (index);
        const auto value = parameter.get();
        EXPECT_TRUE (std::isfinite (value)) << index;
        EXPECT_GE (value, parameter.range.start) << index;
        EXPECT_LE (value, parameter.range.end) << index;
    }

    // What the host saves last restores, in a fresh instance, to the same state.
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    VarnothProcessor reopened;
    reopened.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    EXPECT_TRUE (reopened.getState().isEquivalentTo (processor.getValueTreeState().copyState()));
    EXPECT_EQ (reopened.getState().getNumChildren(), processor.getState().getNumChildren());
}
} // namespace
