#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace zr::tz::testing
{
/** The fixed answers of a processor that makes no sound and has no editor, for test
    processors built on any AudioProcessor base. */
template <typename Base> class SilentProcessorAnswers : public Base
{
public:
    using Base::Base;

    void prepareToPlay (double, int) override { }
    void releaseResources() override { }
    using Base::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override { }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override { }
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override { }
};
} // namespace zr::tz::testing
