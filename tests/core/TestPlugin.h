#pragma once

#include <IPlugin.h>
#include <StateIds.h>

#include <ProductInfo.h>
#include <SilentProcessorAnswers.h>

/** The smallest concrete IPlugin: four float parameters and the product's state type, so
    the framework's state, preset and compare operations can be tested on their own. */
class TestPlugin : public zr::tz::testing::SilentProcessorAnswers<zr::tz::IPlugin>
{
public:
    static constexpr int numTestParameters = 4;

    TestPlugin()
    {
        addFloat ("gain_dB", -100.0f, 12.0f, 0.0f);
        addFloat ("cutoff_Hz", 20.0f, 200.0f, 80.0f);
        addFloat ("mix", 0.0f, 1.0f, 0.5f);
        addFloat ("drive", 0.0f, 10.0f, 2.0f);
        replaceState (juce::ValueTree (zr::tz::product::name), true, true);
    }

    ~TestPlugin() override = default;

    /** Sets a parameter to a plain value and writes it into the tree, as the value-tree
        state's timer would, as its own undo step. */
    void setPlain (int index, float plainValue)
    {
        getUndoManager().beginNewTransaction();
        auto* parameter = getFloat (index);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
        getValueTreeState().copyState();
    }

    /** Sets a parameter without writing it into the tree (a change of the last moments). */
    void setPlainUnflushed (int index, float plainValue)
    {
        auto* parameter = getFloat (index);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    float getPlain (int index) const { return getFloat (index)->get(); }

    juce::AudioParameterFloat* getFloat (int index) const
    {
        return dynamic_cast<juce::AudioParameterFloat*> (getParameters()[index]);
    }

    int stateReplacedCalls = 0;

    //==============================================================================
    const juce::String getName() const override { return "TestPlugin"; }

protected:
    void stateReplaced (juce::ValueTree) override { ++stateReplacedCalls; }

private:
    void addFloat (const char* id, float low, float high, float defaultValue)
    {
        getValueTreeState().createAndAddParameter (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID {id, 1}, id, juce::NormalisableRange<float> (low, high), defaultValue));
    }
};

/** Counts the IPlugin listener callbacks. */
struct CountingPluginListener : zr::tz::IPlugin::Listener
{
    int changed = 0;
    int replaced = 0;
    void pluginStateChanged() override { ++changed; }
    void pluginStateReplaced() override { ++replaced; }
};
