#include "SliderParameterBinding.h"

namespace zr::tz
{
namespace
{
/** The slider's range in double precision, converting through the parameter's own float
    range so that slider and parameter agree on every position and every snapped value. */
juce::NormalisableRange<double> sliderRangeFor (const juce::RangedAudioParameter& parameter)
{
    auto range = parameter.getNormalisableRange();

    auto from0to1 = [range] (double start, double end, double normalised) mutable
    {
        range.start = static_cast<float> (start);
        range.end = static_cast<float> (end);
        return static_cast<double> (range.convertFrom0to1 (static_cast<float> (normalised)));
    };
    auto to0to1 = [range] (double start, double end, double value) mutable
    {
        range.start = static_cast<float> (start);
        range.end = static_cast<float> (end);
        return static_cast<double> (range.convertTo0to1 (static_cast<float> (value)));
    };
    auto snap = [range] (double start, double end, double value) mutable
    {
        range.start = static_cast<float> (start);
        range.end = static_cast<float> (end);
        return static_cast<double> (range.snapToLegalValue (static_cast<float> (value)));
    };

    juce::NormalisableRange<double> result {range.start, range.end, std::move (from0to1), std::move (to0to1),
                                            std::move (snap)};
    result.interval = range.interval;
    result.skew = range.skew;
    result.symmetricSkew = range.symmetricSkew;
    return result;
}
} // namespace

SliderParameterBinding::SliderParameterBinding (juce::RangedAudioParameter& parameter, juce::Slider& s)
    : slider (s), attachment (
                      parameter, [this] (float value) { setSliderValue (value); }, nullptr)
{
    slider.valueFromTextFunction = [&parameter] (const juce::String& text)
    { return static_cast<double> (parameter.convertFrom0to1 (parameter.getValueForText (text))); };
    slider.textFromValueFunction = [&parameter] (double value)
    { return parameter.getText (parameter.convertTo0to1 (static_cast<float> (value)), 0); };
    slider.setDoubleClickReturnValue (true, parameter.convertFrom0to1 (parameter.getDefaultValue()));
    slider.setNormalisableRange (sliderRangeFor (parameter));

    sendInitialUpdate();
    slider.valueChanged();
    slider.addListener (this);
}

SliderParameterBinding::~SliderParameterBinding()
{
    slider.removeListener (this);
    if (gestureOpen)
        attachment.endGesture();
}

void SliderParameterBinding::sendInitialUpdate()
{
    attachment.sendInitialUpdate();
}

void SliderParameterBinding::setSliderValue (float newValue)
{
    const juce::ScopedValueSetter<bool> ignore (ignoreCallbacks, true);
    slider.setValue (newValue, juce::sendNotificationSync);
}

void SliderParameterBinding::sliderValueChanged (juce::Slider*)
{
    if (! ignoreCallbacks)
        attachment.setValueAsPartOfGesture (static_cast<float> (slider.getValue()));
}

void SliderParameterBinding::sliderDragStarted (juce::Slider*)
{
    // The slider marks a thumb as dragged only while the mouse holds it; wheel steps,
    // typed values and the alt-click reset report a drag without one.
    if (dragDepth++ == 0 && slider.getThumbBeingDragged() >= 0)
    {
        gestureOpen = true;
        attachment.beginGesture();
    }
}

void SliderParameterBinding::sliderDragEnded (juce::Slider*)
{
    dragDepth = juce::jmax (0, dragDepth - 1);
    if (dragDepth == 0 && gestureOpen)
    {
        gestureOpen = false;
        attachment.endGesture();
    }
}
} // namespace zr::tz
