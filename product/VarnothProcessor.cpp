#include "VarnothProcessor.h"

#include "GainSteps.h"
#include "LinkWatcher.h"
#include "VarnothEditor.h"

#include <ErrorLog.h>
#include <PluginEditor.h>
#include <ProductInfo.h>
#include <StateIds.h>

#include <cmath>
#include <limits>

namespace zr::tz::varnoth::v1
{
namespace
{
constexpr float minusInfinity = -std::numeric_limits<float>::infinity();
constexpr float levelFloorDb = -100.0f;

namespace logText
{
constexpr const char* unableToConstruct = "Unable to construct, invalid static parameters";
constexpr const char* noProcessor = "No processor";
constexpr const char* numChannelsWrong = "NumChannels is wrong";
constexpr const char* unableToUpdate = "Unable to update, invalid dynamic parameters";
constexpr const char* unableToProcess = "Unable to process";
} // namespace logText

// The drive, attack, dynamics, body and colour parameters run from 0 to 100 %.
constexpr float percentToFraction = 0.01f;
constexpr float fullScalePercent = 100.0f;

// Full drive feeds each sub into the saturation path at 3, 5 and 10 times its level: the
// higher a sub sits, the more it takes to make audible harmonics from it.
constexpr float subADrivePerPercent = 0.03f;
constexpr float subBDrivePerPercent = 0.05f;
constexpr float subCDrivePerPercent = 0.1f;

// The saturator's input gain runs from unity at 0 % to 18 times at 100 %.
constexpr float satDrivePerPercent = 0.17f;
constexpr float satDriveAtZero = 1.0f;

/** The settings a new processor starts from: the engine's defaults, with a sample rate and
    channel count no real configuration has, so the first block after construction
    without a preparation still builds an engine. */
SubharmonicEngine::StaticParameters fixedEngineSettings()
{
    SubharmonicEngine::StaticParameters s;
    s.sampleRate = -1;
    s.numChannels = -1;
    return s;
}

std::unique_ptr<juce::AudioParameterFloat> makeParameter (const ParameterDefinition& definition)
{
    const auto range =
        definition.steppedGain ? makeSteppedRange() : juce::NormalisableRange<float> (definition.start, definition.end);
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID {definition.id, 1}, definition.name, range,
                                                        definition.defaultValue);
}
} // namespace

const juce::Identifier VarnothProcessor::stateType {product::name};

VarnothProcessor::VarnothProcessor() : engineSettings (fixedEngineSettings())
{
    clearPublishedMeters();

    for (int index = 0; index < numParameters; ++index)
    {
        auto parameter = makeParameter (parameterDefinitions[static_cast<size_t> (index)]);
        parameterMap[index] = parameter.get();
        valueTreeState.createAndAddParameter (std::move (parameter));
    }

    linkWatcher = std::make_unique<LinkWatcher> (*this);

    replaceState (juce::ValueTree (stateType), true, true);
}

VarnothProcessor::~VarnothProcessor()
{
    linkWatcher.reset();
    parameterMap.clear();
    engine.reset();
}

const juce::String VarnothProcessor::getName() const
{
    return product::name;
}

const juce::String VarnothProcessor::getProgramName (int)
{
    // An unnamed program is rejected by VST3 hosts' conformance checks.
    return ids::defaultPresetName;
}

bool VarnothProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto inputs = layouts.getMainInputChannels();
    return inputs == layouts.getMainOutputChannels() && (inputs == 1 || inputs == 2);
}

void VarnothProcessor::prepareToPlay (double sampleRate, int)
{
    ensureEngine (static_cast<int> (sampleRate), true);
    if (engine != nullptr && engine->getLatencySamples() != getLatencySamples())
        setLatencySamples (engine->getLatencySamples());
}

void VarnothProcessor::releaseResources()
{
    engine.reset();
    clearPublishedMeters();
}

void VarnothProcessor::reset()
{
    if (engine != nullptr)
        engine->reset();
}

bool VarnothProcessor::ensureEngine (int sampleRate, bool force)
{
    auto wanted = engineSettings;
    wanted.sampleRate = sampleRate;
    wanted.numChannels = getMainBusNumInputChannels();

    if (! force)
    {
        if (wanted == engineSettings)
        {
            refusedSettings.reset();
            return true;
        }
        // Trying again would allocate and log on every block; settings that were refused
        // stay refused until the rate or width changes or the host prepares again.
        if (wanted == refusedSettings)
            return false;
    }

    auto fresh = std::make_unique<SubharmonicEngine>();
    if (! fresh->prepare (wanted))
    {
        refusedSettings = wanted;
        // Only the host's preparation forces a build, and it never runs on the audio thread.
        if (force)
            ErrorLog::write (logText::unableToConstruct);
        else
            audioThreadLog.post (logText::unableToConstruct);
        return false;
    }

    std::swap (engine, fresh);
    engineSettings = wanted;
    refusedSettings.reset();
    return true;
}

void VarnothProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processBuffer (buffer, midi, false);
}

void VarnothProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processBuffer (buffer, midi, true);
}

void VarnothProcessor::processBuffer (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, bool hostBypassed)
{
    audioThreadLog.beginBlock();
    ensureEngine (static_cast<int> (getSampleRate()), false);

    if (engine == nullptr)
    {
        audioThreadLog.post (logText::noProcessor);
        return;
    }

    const int channels = buffer.getNumChannels();
    if (channels != 1 && channels != 2)
    {
        audioThreadLog.post (logText::numChannelsWrong);
        return;
    }

    AudioBufferView view;
    for (int c = 0; c < channels; ++c)
        view.channels[static_cast<size_t> (c)] = buffer.getWritePointer (c);
    view.numChannels = static_cast<std::uint32_t> (channels);
    view.numSamples = static_cast<std::uint64_t> (buffer.getNumSamples());

    const bool bypass = hostBypassed || getSoftBypass();
    if (! engine->update (makeControls (bypass)))
        audioThreadLog.post (logText::unableToUpdate);

    if (! engine->process (view))
        audioThreadLog.post (logText::unableToProcess);

    publishMeters();
}

float VarnothProcessor::applyLevelFloor (float levelDb)
{
    return levelDb <= levelFloorDb ? minusInfinity : levelDb;
}

void VarnothProcessor::applyLevelFloorToSubs (SubharmonicEngine::Controls& controls)
{
    for (auto& gain : controls.subGainDb)
        gain = applyLevelFloor (gain);
}

SubharmonicEngine::DynamicParameters VarnothProcessor::makeControls (bool bypass) const
{
    const auto value = [this] (int index) { return getParameterValue (index); };
    const auto muted = [&] (int index) { return value (index) != 0.0f; };

    SubharmonicEngine::Controls c;
    c.bypass = bypass;
    c.bandEdgesHz = {value (subLowestFreq), value (subXoverA), value (subXoverB), value (subXoverC)};
    c.subGainDb = {value (subGainA), value (subGainB), value (subGainC)};
    applyLevelFloorToSubs (c);
    c.subDrive = {value (subDriveA) * subADrivePerPercent, value (subDriveB) * subBDrivePerPercent,
                  value (subDriveC) * subCDrivePerPercent};
    c.subAttack = {value (subAttackA) * percentToFraction, value (subAttackB) * percentToFraction,
                   value (subAttackC) * percentToFraction};
    c.subDynamics = {value (subDynamicsA) * percentToFraction, value (subDynamicsB) * percentToFraction,
                     value (subDynamicsC) * percentToFraction};
    c.subBody = {value (subBodyA) * percentToFraction, value (subBodyB) * percentToFraction,
                 value (subBodyC) * percentToFraction};
    c.subMute = {muted (subMuteA), muted (subMuteB), muted (subMuteC)};
    c.satGainDb = applyLevelFloor (value (satGain));
    c.satDrive = value (satDrive) * satDrivePerPercent + satDriveAtZero;
    c.satColor = value (satColor) / fullScalePercent;
    c.satLowpassHz = value (satLowpass);
    c.satMute = muted (satMute);
    c.originalGainDb = applyLevelFloor (value (originalGain));
    c.dryMute = muted (dryMute);
    c.outputGainDb = applyLevelFloor (value (outputGain));
    return SubharmonicEngine::makeDynamicParameters (c);
}

float VarnothProcessor::getParameterValue (int index) const
{
    return parameterMap.at (index)->get();
}

juce::AudioParameterFloat* VarnothProcessor::findParameter (int index) const
{
    const auto found = parameterMap.find (index);
    return found != parameterMap.end() ? found->second : nullptr;
}

void VarnothProcessor::publishMeters()
{
    const auto& values = *engine->getMeterValues();
    for (size_t i = 0; i < MeterValues::kCount; ++i)
        publishedMeters[i].store (values[i], std::memory_order_relaxed);
}

void VarnothProcessor::clearPublishedMeters()
{
    for (auto& value : publishedMeters)
        value.store (minusInfinity, std::memory_order_relaxed);
}

MeterValues VarnothProcessor::getMeterReadings() const
{
    MeterValues readings;
    for (size_t i = 0; i < MeterValues::kCount; ++i)
        readings[i] = publishedMeters[i].load (std::memory_order_relaxed);
    return readings;
}

juce::AudioProcessorEditor* VarnothProcessor::createEditor()
{
    auto* editor = new PluginEditor (*this);
    editor->setMainComponent (std::make_unique<VarnothEditor> (*this));
    // After the panel is built: what the panel copies from the look and feel while it is
    // built keeps the look and feel's own colours.
    PluginEditor::overrideDefaultColours();
    return editor;
}

void VarnothProcessor::stateReplaced (juce::ValueTree)
{
    sendChangeMessage();
}

void VarnothProcessor::setMuteWithoutNotification (int band, bool muted)
{
    const auto index = subMuteA + band;
    auto* parameter = findParameter (index);
    if (parameter == nullptr)
        return;

    const auto plain = muted ? 1.0f : 0.0f;
    const juce::ScopedLock lock (stateLock);
    static_cast<juce::AudioProcessorParameter&> (*parameter).setValue (parameter->convertTo0to1 (plain));

    // The value-tree state copies parameter values into the state only from listener
    // callbacks, which the plain setter skips; without the copy below a saved session or
    // preset would bring the band back. Its own record of the value is set first, so the
    // tree change is not taken for a new value and sent to the host.
    const auto* id = parameterDefinitions[static_cast<size_t> (index)].id;
    if (auto* recorded = valueTreeState.getRawParameterValue (id))
        recorded->store (plain);
    auto stored = valueTreeState.state.getChildWithProperty (ids::id, id);
    if (stored.isValid())
        stored.setProperty (ids::value, plain, nullptr);
}
} // namespace zr::tz::varnoth::v1
