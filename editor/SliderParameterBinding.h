#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace zr::tz
{
/** Keeps a slider and a plug-in parameter in step, both ways, the way JUCE's
    SliderParameterAttachment does (range, interval, skew, text conversions and the
    double-click default all come from the parameter), with one difference in gestures.

    JUCE's slider reports wheel steps, typed values and double-click resets as drags of
    their own, and JUCE's attachment turns each into a host change gesture. Here only a
    drag with the mouse on the slider opens a gesture; everything else reaches the
    parameter as a single write. Nested drag reports (a double click inside a press) form
    one gesture, and a gesture still open when the binding goes is closed. */
class SliderParameterBinding : private juce::Slider::Listener
{
public:
    SliderParameterBinding (juce::RangedAudioParameter& parameter, juce::Slider& slider);
    ~SliderParameterBinding() override;

    /** Moves the slider to the parameter's current value. */
    void sendInitialUpdate();

    /** True between the start and the end of a mouse drag that opened a host gesture. */
    bool isGestureOpen() const noexcept { return gestureOpen; }

private:
    void setSliderValue (float newValue);
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    juce::Slider& slider;
    juce::ParameterAttachment attachment;
    bool ignoreCallbacks = false;
    int dragDepth = 0;
    bool gestureOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderParameterBinding)
};
} // namespace zr::tz
