/*
 * Exercises VarnothProcessor as a host would. It covers the fixed answers to host queries, the
 * supported bus layouts, and latency and engine settings after preparing at supported and refused
 * rates. It checks pass-through and log lines when no engine exists or the channel count is wrong,
 * rebuilding when blocks arrive at a new rate, and finite output on noise. A parameterised table
 * checks that makeControls turns each parameter's own units into engine units, including gain
 * floors and mute thresholds. The last tests cover soft bypass, the fresh state tree, the compare
 * indicator, non-undoable band flags and replaceState.
 */
#include "ErrorLogLines.h"

#include <StateIds.h>
#include <VarnothProcessor.h>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>

using namespace zr::tz::varnoth::v1;
namespace ids = zr::tz::ids;

namespace
{
// With the default seed of 7, two calls with the same shape give identical buffers; other seeds
// give other blocks.
juce::AudioBuffer<float> noise (int channels, int samples, unsigned seed = 7)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, dist (random));
    return buffer;
}

// Compares bit patterns with memcmp, so NaN samples or a sign change on zero count as differences;
// a mismatched shape fails before any sample is read.
bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c),
                         sizeof (float) * static_cast<size_t> (a.getNumSamples())) != 0)
            return false;
    return true;
}

class VarnothProcessorTest : public ::testing::Test
{
protected:
    void prepare (double rate)
    {
        // The rate is set on the processor before prepareToPlay, with a 512-sample block each
        // time.
        processor.setRateAndBufferSizeDetails (rate, 512);
        processor.prepareToPlay (rate, 512);
    }

    // Takes a value in the parameter's own units and converts it to the normalised 0..1 range
    // before notifying the host, so setParameter(satLowpass, 500) means 500 in that parameter's
    // units.
    void setParameter (int index, float value)
    {
        auto* p = processor.findParameter (index);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    /** The log lines this test wrote; the log is shared by every test of the process. */
    juce::StringArray newLogLines() const
    {
        auto lines = flushedErrorLogLines();
        lines.removeRange (0, logLinesBefore);
        return lines;
    }

    // Declared before processor, so members initialise in this order and lines logged while the
    // processor is constructed count as new.
    const int logLinesBefore = flushedErrorLogLines().size();
    VarnothProcessor processor;
    juce::MidiBuffer midi;
};

// Counts each kind of listener callback, so a test can tell how many times replacement was
// announced.
struct CountingListener : zr::tz::IPlugin::Listener
{
    int changed = 0;
    int replaced = 0;
    void pluginStateChanged() override { ++changed; }
    void pluginStateReplaced() override { ++replaced; }
};
} // namespace

TEST_F (VarnothProcessorTest, AnswersTheHostsFixedQuestions)
{
    EXPECT_EQ (processor.getName(), "Varnoth");
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 0.1);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    // The requested program is ignored: there is one program, so the current index stays 0, and
    // any index returns the same name.
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (5), "Default Setting");
    EXPECT_EQ (processor.getLatencySamples(), 0);
    // No engine exists until prepareToPlay runs.
    EXPECT_FALSE (processor.hasEngine());
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
}

TEST_F (VarnothProcessorTest, AcceptsEqualMonoOrStereoLayoutsOnly)
{
    const auto layout = [] (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    };
    using Set = juce::AudioChannelSet;
    EXPECT_TRUE (processor.isBusesLayoutSupported (layout (Set::mono(), Set::mono())));
    EXPECT_TRUE (processor.isBusesLayoutSupported (layout (Set::stereo(), Set::stereo())));
    EXPECT_FALSE (processor.isBusesLayoutSupported (layout (Set::mono(), Set::stereo())));
    EXPECT_FALSE (processor.isBusesLayoutSupported (layout (Set::stereo(), Set::mono())));
    // Only matching mono or stereo pairs pass; disabled, surround and an empty layout are all
    // refused.
    EXPECT_FALSE (processor.isBusesLayoutSupported (layout (Set::disabled(), Set::disabled())));
    EXPECT_FALSE (processor.isBusesLayoutSupported (layout (Set::create5point1(), Set::create5point1())));
    EXPECT_FALSE (processor.isBusesLayoutSupported (juce::AudioProcessor::BusesLayout {}));
}

TEST_F (VarnothProcessorTest, ReportsFourHopsOfLatencyWhenPrepared)
{
    // Latency follows the prepared rate: 4096 samples at 44.1 kHz and 8192 at 96 kHz.
    prepare (44100.0);
    EXPECT_EQ (processor.getLatencySamples(), 4096);
    prepare (96000.0);
    EXPECT_EQ (processor.getLatencySamples(), 8192);
    EXPECT_EQ (processor.getEngineSettings().sampleRate, 96000);
    EXPECT_EQ (processor.getEngineSettings().numChannels, 2);
}

TEST_F (VarnothProcessorTest, UnsupportedRateKeepsTheEngineAndLatencyAndLogs)
{
    prepare (48000.0);
    // The refused 32 kHz preparation leaves the 48 kHz engine, its settings and its 4096-sample
    // latency in place.
    prepare (32000.0);
    EXPECT_EQ (processor.getLatencySamples(), 4096);
    EXPECT_TRUE (processor.hasEngine());
    EXPECT_EQ (processor.getEngineSettings().sampleRate, 48000);
    EXPECT_TRUE (newLogLines().contains ("Unable to construct, invalid static parameters"));
}

TEST_F (VarnothProcessorTest, UnsupportedRateWithoutEnginePassesAudioThrough)
{
    // With no engine ever built the reported latency is 0, and blocks pass through bit for bit.
    prepare (32000.0);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_FALSE (processor.hasEngine());
    auto buffer = noise (2, 256);
    const auto original = buffer;
    processor.processBlock (buffer, midi);
    EXPECT_TRUE (sameSamples (buffer, original));
    EXPECT_EQ (newLogLines(), juce::StringArray ({"Unable to construct, invalid static parameters", "No processor"}));
}

TEST_F (VarnothProcessorTest, AfterReleaseABlockPassesUnchangedAndLogsNoProcessor)
{
    prepare (44100.0);
    processor.releaseResources();
    EXPECT_FALSE (processor.hasEngine());
    auto buffer = noise (2, 512);
    const auto original = buffer;
    processor.processBlock (buffer, midi);
    EXPECT_TRUE (sameSamples (buffer, original));
    EXPECT_EQ (newLogLines(), juce::StringArray ({"No processor"}));
    // With no engine every meter reads negative infinity.
    for (float v : processor.getMeterReadings().values)
        EXPECT_TRUE (std::isinf (v) && v < 0);
}

TEST_F (VarnothProcessorTest, WrongChannelCountLeavesTheBlockAlone)
{
    prepare (44100.0);
    // Six channels against a stereo preparation, so the block is left as it is and logged.
    auto buffer = noise (6, 128);
    const auto original = buffer;
    processor.processBlock (buffer, midi);
    EXPECT_TRUE (sameSamples (buffer, original));
    EXPECT_EQ (newLogLines(), juce::StringArray ({"NumChannels is wrong"}));
}

TEST_F (VarnothProcessorTest, ABlockAtANewRateRebuildsWithoutReportingLatency)
{
    prepare (48000.0);
    // The rebuild happens in processBlock and does not change the reported latency: it stays at
    // the 48 kHz value of 4096, not the 8192 that preparing at 96 kHz reports.
    processor.setRateAndBufferSizeDetails (96000.0, 512);
    auto buffer = noise (2, 512);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.getEngineSettings().sampleRate, 96000);
    EXPECT_EQ (processor.getLatencySamples(), 4096);
    // A fractional rate of 44100.9 gives an engine rate of 44100, so the fraction is dropped
    // rather than rounded up.
    processor.setRateAndBufferSizeDetails (44100.9, 512);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.getEngineSettings().sampleRate, 44100);
}

TEST_F (VarnothProcessorTest, ProcessedNoiseStaysFinite)
{
    prepare (44100.0);
    for (int block = 0; block < 20; ++block)
    {
        // Seeds 0 to 19 give each block different noise; ASSERT stops at the first non-finite
        // sample instead of flooding the output.
        auto buffer = noise (2, 512, static_cast<unsigned> (block));
        processor.processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));
    }
    EXPECT_TRUE (newLogLines().isEmpty());
}

// A table row: a parameter index, a value in that parameter's units, an accessor for the engine
// field and the value expected there.
struct ControlCase
{
    const char* name;
    int parameter;
    float value;
    std::function<float (const SubharmonicEngine::DynamicParameters&)> field;
    float expected;
};

void PrintTo (const ControlCase& c, std::ostream* os)
{
    *os << c.name;
}

class VarnothProcessorControls : public ::testing::TestWithParam<ControlCase>
{
};

TEST_P (VarnothProcessorControls, ConvertsParametersToEngineUnits)
{
    VarnothProcessor processor;
    auto* p = processor.findParameter (GetParam().parameter);
    p->setValueNotifyingHost (p->convertTo0to1 (GetParam().value));
    const auto d = processor.makeControls (false);
    const float actual = GetParam().field (d);
    // Infinite results are compared exactly because EXPECT_NEAR subtracts the two values and inf
    // minus inf is NaN, which would fail.
    if (std::isinf (GetParam().expected))
        EXPECT_EQ (actual, GetParam().expected);
    else
        EXPECT_NEAR (actual, GetParam().expected, 1e-5f);
}

// Worked rows: full drive gives 3, 5 and 10 for sub bands A, B and C. Saturation drive runs from 1
// to 18. A gain of -100 becomes -infinity while -99.9 stays -99.9. Mute values of 0.5 and even
// 0.01 count as on. Dynamics 25 becomes compression 0.75, and crossover C at 196 gives a
// saturation highpass of 176.
INSTANTIATE_TEST_SUITE_P (
    Table, VarnothProcessorControls,
    ::testing::Values (
        ControlCase {"SubDriveA", subDriveA, 100, [] (const auto& d) { return d.subDrive[0]; }, 3.0f},
        ControlCase {"SubDriveB", subDriveB, 100, [] (const auto& d) { return d.subDrive[1]; }, 5.0f},
        ControlCase {"SubDriveC", subDriveC, 100, [] (const auto& d) { return d.subDrive[2]; }, 10.0f},
        ControlCase {"SatDriveMin", satDrive, 0, [] (const auto& d) { return d.satDrive; }, 1.0f},
        ControlCase {"SatDriveMax", satDrive, 100, [] (const auto& d) { return d.satDrive; }, 18.0f},
        ControlCase {"SatColor", satColor, 100, [] (const auto& d) { return d.satColor; }, 1.0f},
        ControlCase {"SubGainFloor", subGainB, -100, [] (const auto& d) { return d.subGainDb[1]; }, -INFINITY},
        ControlCase {"SubGainAboveFloor", subGainB, -99.9f, [] (const auto& d) { return d.subGainDb[1]; }, -99.9f},
        ControlCase {"SatGainFloor", satGain, -100, [] (const auto& d) { return d.satGainDb; }, -INFINITY},
        ControlCase {"OriginalGainFloor", originalGain, -100, [] (const auto& d) { return d.originalGainDb; },
                     -INFINITY},
        ControlCase {"OutputGainFloor", outputGain, -100, [] (const auto& d) { return d.outputGainDb; }, -INFINITY},
        ControlCase {"OutputGain", outputGain, 6, [] (const auto& d) { return d.outputGainDb; }, 6.0f},
        ControlCase {"MuteHalf", subMuteC, 0.5f, [] (const auto& d) { return d.subMute[2] ? 1.0f : 0.0f; }, 1.0f},
        ControlCase {"MuteZero", subMuteC, 0.0f, [] (const auto& d) { return d.subMute[2] ? 1.0f : 0.0f; }, 0.0f},
        ControlCase {"SatMute", satMute, 1.0f, [] (const auto& d) { return d.satMute ? 1.0f : 0.0f; }, 1.0f},
        ControlCase {"DryMuteSmall", dryMute, 0.01f, [] (const auto& d) { return d.dryMute ? 1.0f : 0.0f; }, 1.0f},
        ControlCase {"Attack", subAttackB, 50, [] (const auto& d) { return d.subAttack[1]; }, 0.5f},
        ControlCase {"Dynamics", subDynamicsA, 25, [] (const auto& d) { return d.subCompression[0]; }, 0.75f},
        ControlCase {"Body", subBodyC, 40, [] (const auto& d) { return d.subBodyBalance[2]; }, 0.4f},
        ControlCase {"LowestFreq", subLowestFreq, 20, [] (const auto& d) { return d.bandEdgesHz[0]; }, 20.0f},
        ControlCase {"CrossoverC", subXoverC, 196, [] (const auto& d) { return d.satHighpassHz; }, 176.0f},
        ControlCase {"SatLowpass", satLowpass, 700, [] (const auto& d) { return d.satLowpassHz; }, 700.0f}),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_F (VarnothProcessorTest, HostOrSoftBypassReachesTheEngine)
{
    // Sub A gain is set to 0 dB; a host bypass passed as true drives it to -infinity, while false
    // leaves 0.
    setParameter (subGainA, 0.0f);
    EXPECT_EQ (processor.makeControls (true).subGainDb[0], -INFINITY);
    EXPECT_EQ (processor.makeControls (false).subGainDb[0], 0.0f);
    processor.setSoftBypass (true);
    EXPECT_TRUE (processor.getSoftBypass());
    processor.setSoftBypass (false);
    EXPECT_FALSE (processor.getSoftBypass());
}

TEST_F (VarnothProcessorTest, FreshStateHasEveryParameterAndSoftBypassZero)
{
    const auto state = processor.getState();
    EXPECT_TRUE (state.hasType ("Varnoth"));
    int params = 0;
    // Only children of type param are counted, 30 in all.
    for (const auto& child : state)
        params += child.hasType (ids::param) ? 1 : 0;
    EXPECT_EQ (params, 30);
    ASSERT_TRUE (state.hasProperty (ids::softBypass));
    // softBypass is stored as an int, not a bool, and starts at 0.
    EXPECT_TRUE (state[ids::softBypass].isInt());
    EXPECT_EQ (static_cast<int> (state[ids::softBypass]), 0);
    EXPECT_EQ (processor.getPresetCurrent(), "Default Setting");
    // The compare copy was taken before soft_bypass was added.
    EXPECT_EQ (processor.getCompareIndicator(), 1);
    EXPECT_TRUE (processor.isModified());
    EXPECT_FALSE (processor.getUndoManager().canUndo());
    EXPECT_FALSE (processor.getSoftBypass());
}

// The indicator compares content, not history: 500 differs from the compare copy, and returning to
// 300 matches it again.
TEST_F (VarnothProcessorTest, CompareIndicatorFollowsTheDifference)
{
    processor.copyStateToCompare();
    EXPECT_EQ (processor.getCompareIndicator(), 0);
    setParameter (satLowpass, 500.0f);
    processor.getValueTreeState().copyState();
    EXPECT_EQ (processor.getCompareIndicator(), 1);
    setParameter (satLowpass, 300.0f);
    processor.getValueTreeState().copyState();
    EXPECT_EQ (processor.getCompareIndicator(), 0);
}

TEST_F (VarnothProcessorTest, BandFlagsAreNotUndoable)
{
    // Unset band flags read as void, and the presetState child exists from construction.
    EXPECT_TRUE (processor.getPresetStateProperty ("mute3").isVoid());
    EXPECT_TRUE (processor.getState().getChildWithName (ids::presetState).isValid());
    processor.setPresetStateProperty ("mute3", true);
    processor.setPresetStateProperty ("solo0", true);
    EXPECT_TRUE (static_cast<bool> (processor.getPresetStateProperty ("mute3")));
    // Setting band flags must leave the undo history empty.
    EXPECT_FALSE (processor.getUndoManager().canUndo());
}

TEST_F (VarnothProcessorTest, ReplaceStateRebindsNotifiesAndClearsUndo)
{
    CountingListener listener;
    processor.addListener (&listener);
    // The listener is added twice, yet one replacement is counted, so a repeated add does not
    // double the callbacks.
    processor.addListener (&listener);

    auto* parameter = processor.findParameter (outputGain);
    struct ParameterSpy : juce::AudioProcessorParameter::Listener
    {
        float last = -1.0f;
        // Records the last normalised value the parameter reports to its listeners.
        void parameterValueChanged (int, float v) override { last = v; }
        void parameterGestureChanged (int, bool) override { }
    } spy;
    parameter->addListener (&spy);

    juce::ValueTree tree ("Varnoth");
    tree.setProperty (ids::presetCurrent, "Bass/Deep", nullptr);
    juce::ValueTree param (ids::param);
    param.setProperty (ids::id, "output_gain_dB", nullptr);
    param.setProperty (ids::value, -6.0f, nullptr);
    // The replacement tree holds only the preset name and one param; it has no softBypass
    // property.
    tree.appendChild (param, nullptr);

    processor.replaceState (tree, false, true);

    EXPECT_EQ (listener.replaced, 1);
    EXPECT_FLOAT_EQ (parameter->get(), -6.0f);
    // The listener hears the new value in normalised form: 0.5 for -6 dB.
    EXPECT_NEAR (spy.last, 0.5f, 1e-6f);
    EXPECT_EQ (processor.getPresetCurrent(), "Bass/Deep");
    // The missing softBypass is filled in as the int 0.
    EXPECT_EQ (static_cast<int> (processor.getState()[ids::softBypass]), 0);
    EXPECT_FALSE (processor.getUndoManager().canUndo());
    parameter->removeListener (&spy);
    processor.removeListener (&listener);
}
