#include <GainSteps.h>
#include <ParameterTable.h>
#include <PlatformFolders.h>
#include <SilentProcessorAnswers.h>
#include <StateIds.h>
#include <VarnothProcessor.h>

#include <benchmark/benchmark.h>

#include <memory>

/* What a host waits for when it opens a session: building a processor and restoring its
   state, each timed in wall-clock time (a wait costs no CPU time) beside the same work
   done by JUCE alone, its floor.

   BM_Construct builds the product's processor; BM_ConstructJuceOnly builds a bare JUCE
   processor with a value-tree state and an undo manager over the same 30 parameters.
   Destruction is left out of both: the last processor of a process also stops the error
   log's shared writer thread, a join of a few milliseconds that a host pays when it closes
   the session, not while it opens one. BM_Restore hands the processor a real session block (every
   parameter moved from its default, soft bypass, band and link flags, and the name of a
   preset that lies in the preset folder, which the restore reads to compare against);
   BM_RestoreJuceOnly installs the same block in the bare processor as JUCE's own value-tree
   state does (readFromStream and replaceState). The difference between a row and its
   floor is the product's own cost. Every folder the processor touches lies below a
   temporary folder. */

namespace
{
using namespace zr::tz::varnoth::v1;

/** JUCE's processor and value-tree state with the product's parameters, nothing more. */
class JuceOnlyProcessor : public zr::tz::testing::SilentProcessorAnswers<juce::AudioProcessor>
{
public:
    JuceOnlyProcessor()
    {
        for (const auto& definition : parameterDefinitions)
        {
            const auto range = definition.steppedGain
                                   ? makeSteppedRange()
                                   : juce::NormalisableRange<float> (definition.start, definition.end);
            valueTreeState.createAndAddParameter (std::make_unique<juce::AudioParameterFloat> (
                juce::ParameterID {definition.id, 1}, definition.name, range, definition.defaultValue));
        }
        valueTreeState.state = juce::ValueTree (VarnothProcessor::stateType);
    }

    const juce::String getName() const override { return "JUCE only"; }
    void getStateInformation (juce::MemoryBlock&) override { }
    void setStateInformation (const void* data, int sizeInBytes) override
    {
        valueTreeState.replaceState (juce::ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes)));
    }

private:
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState valueTreeState {*this, &undoManager};
};

/** A session as a host stores it, naming a preset that exists in the preset folder. */
juce::MemoryBlock makeSession()
{
    const auto presetFolder = zr::tz::PlatformFolders::documents().getChildFile ("bench presets");
    presetFolder.createDirectory();

    VarnothProcessor processor;
    processor.setPresetFolder (presetFolder.getFullPathName());
    for (int index = 0; index < numParameters; ++index)
    {
        const float normalised = 0.1f + 0.8f * static_cast<float> (index) / static_cast<float> (numParameters);
        processor.findParameter (index)->setValueNotifyingHost (normalised);
    }
    processor.setSoftBypass (true);
    processor.setPresetStateProperty ("solo1", true);
    processor.setPresetStateProperty ("link0", true);
    processor.savePreset (presetFolder.getChildFile ("Bench.zrp").getFullPathName(), true);

    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

const juce::MemoryBlock& session()
{
    static const juce::MemoryBlock block = makeSession();
    return block;
}

template <typename Processor> void construct (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto processor = std::make_unique<Processor>();
        benchmark::DoNotOptimize (processor.get());
        state.PauseTiming();
        processor.reset();
        state.ResumeTiming();
    }
}

template <typename Processor> void restore (benchmark::State& state)
{
    const auto& block = session();
    Processor processor;
    for (auto _ : state)
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

void BM_Construct (benchmark::State& state)
{
    construct<VarnothProcessor> (state);
}

void BM_ConstructJuceOnly (benchmark::State& state)
{
    construct<JuceOnlyProcessor> (state);
}

void BM_Restore (benchmark::State& state)
{
    restore<VarnothProcessor> (state);
}

void BM_RestoreJuceOnly (benchmark::State& state)
{
    restore<JuceOnlyProcessor> (state);
}

BENCHMARK (BM_Construct)->UseRealTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ConstructJuceOnly)->UseRealTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Restore)->UseRealTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RestoreJuceOnly)->UseRealTime()->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::TemporaryFile root;
    root.getFile().createDirectory();
    zr::tz::PlatformFolders::setRootForTesting (root.getFile());
    zr::tz::PlatformFolders::home().createDirectory();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    root.getFile().deleteRecursively();
    return 0;
}
