#pragma once

#include "ParameterTable.h"

#include <AudioThreadLog.h>
#include <IPlugin.h>
#include <SubharmonicEngine.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <optional>

namespace zr::tz::varnoth::v1
{
/** The product's audio processor: the 30 parameters, the bus layouts, the engine's life
    cycle and the per-block hand-off of host audio to the engine. The engine is built when
    the host prepares the processor and rebuilt at the start of a block whose sample rate
    or input width differs from the last build. */
class VarnothProcessor : public IPlugin
{
public:
    class LinkWatcher;

    VarnothProcessor();
    ~VarnothProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    using IPlugin::processBlock;
    using IPlugin::processBlockBypassed;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override { return 0.1; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override { }
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override { }
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    /** Builds an engine for the rate and the main input width unless (when not forced) the
        last successful build had the same settings. A refused build keeps the engine in use,
        and unforced calls do not try the refused settings again until they change. Forced
        calls come from the host's preparation; the others run on the audio thread. */
    bool ensureEngine (int sampleRate, bool force);

    void processBuffer (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool hostBypassed);

    /** The parameters as the engine's per-block setting. */
    SubharmonicEngine::DynamicParameters makeControls (bool bypass) const;

    float getParameterValue (int index) const;
    juce::AudioParameterFloat* findParameter (int index) const;

    static float applyLevelFloor (float levelDb);
    static void applyLevelFloorToSubs (SubharmonicEngine::Controls& controls);

    /** The engine's latest meter readings, safe to read from any thread at any time;
        minus infinity while there is no engine. */
    MeterValues getMeterReadings() const;

    /** The settings the current engine was built with. */
    const SubharmonicEngine::StaticParameters& getEngineSettings() const noexcept { return engineSettings; }
    bool hasEngine() const noexcept { return engine != nullptr; }

    /** Sets a band's mute parameter (band 0 to 4: sub A, sub B, sub C, saturation, dry)
        without telling the host or any parameter listener, and keeps the state's copy of
        the value in step, without an undo step, so it is saved with the state. Takes the
        state lock. */
    void setMuteWithoutNotification (int band, bool muted);

    /** Moves linked parameter groups together during the editor's edit gestures. */
    LinkWatcher& getLinkWatcher() noexcept { return *linkWatcher; }

    /** The product's state tree type and name. */
    static const juce::Identifier stateType;

protected:
    void stateReplaced (juce::ValueTree tree) override;

private:
    void publishMeters();
    void clearPublishedMeters();

    SubharmonicEngine::StaticParameters engineSettings;
    /** The settings of the last refused build, until a build succeeds or the settings change. */
    std::optional<SubharmonicEngine::StaticParameters> refusedSettings;
    std::unique_ptr<SubharmonicEngine> engine;
    std::map<int, juce::AudioParameterFloat*> parameterMap;
    std::unique_ptr<LinkWatcher> linkWatcher;
    std::array<std::atomic<float>, MeterValues::kCount> publishedMeters;
    /** The audio thread's lines for the error log. */
    AudioThreadLog audioThreadLog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VarnothProcessor)
};
} // namespace zr::tz::varnoth::v1
