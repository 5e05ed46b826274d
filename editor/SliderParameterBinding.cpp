#include "SliderParameterBinding.h"

#include "NumberText.h"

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
    // Text that is no number in the slider's unit leaves the value where it is; "-inf" is the
    // bottom of the range, and other numbers are clamped into it.
    slider.valueFromTextFunction = [&parameter, &s] (const juce::String& text)
    {
        const auto unit = s.getTextValueSuffix();
        if (readsAsMinusInfinity (text, unit))
            return static_cast<double> (parameter.getNormalisableRange().start);
        const auto number = readNumber (text, unit);
        if (! number.has_value())
            return s.getValue();
        return static_cast<double> (parameter.convertFrom0to1 (parameter.convertTo0to1 (static_cast<float> (*number))));
    };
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
