#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "SilentProcessorAnswers.h"

#include <memory>
#include <vector>

namespace juce
{
// JUCE's own message dispatch, which its modal loops use; modal loops are compiled out.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace zr::tz::testing
{
/** Delivers every message already posted (asynchronous updates, command messages). */
inline void pumpMessages()
{
    constexpr int limit = 10000;
    for (int i = 0; i < limit && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

/** A processor holding only the parameters a test adds. */
class TestProcessor : public SilentProcessorAnswers<juce::AudioProcessor>
{
public:
    TestProcessor() : SilentProcessorAnswers<juce::AudioProcessor> (BusesProperties()) { }

    juce::RangedAudioParameter& add (const juce::String& id, const juce::String& name,
                                     juce::NormalisableRange<float> range, float defaultValue)
    {
        auto parameter =
            std::make_unique<juce::AudioParameterFloat> (juce::ParameterID {id, 1}, name, range, defaultValue);
        auto& result = *parameter;
        addParameter (parameter.release());
        return result;
    }

    const juce::String getName() const override { return "test"; }
    void getStateInformation (juce::MemoryBlock&) override { }
    void setStateInformation (const void*, int) override { }
};

/** What a host would see of one parameter: gestures and the writes inside and outside them. */
class ParameterRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterRecorder (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~ParameterRecorder() override { parameter.removeListener (this); }

    int begins = 0;
    int ends = 0;
    int deepestNesting = 0;
    int writesInGesture = 0;
    int writesOutsideGesture = 0;

    bool gestureOpen() const { return depth > 0; }
    void clear() { begins = ends = deepestNesting = writesInGesture = writesOutsideGesture = depth = 0; }

private:
    void parameterValueChanged (int, float) override { ++(depth > 0 ? writesInGesture : writesOutsideGesture); }

    void parameterGestureChanged (int, bool starting) override
    {
        if (starting)
        {
            ++begins;
            deepestNesting = juce::jmax (deepestNesting, ++depth);
        }
        else
        {
            ++ends;
            --depth;
        }
    }

    juce::AudioProcessorParameter& parameter;
    int depth = 0;
};

/** Mouse events as JUCE would deliver them to a component, positions in its own pixels. */
class MouseEvents
{
public:
    explicit MouseEvents (juce::Component& target) : component (target) { }

    void press (juce::Point<float> at)
    {
        downAt = at;
        component.mouseDown (make (at, false, leftButton()));
    }

    void dragTo (juce::Point<float> at) { component.mouseDrag (make (at, true, leftButton())); }

    void release (juce::Point<float> at, bool dragged) { component.mouseUp (make (at, dragged, {})); }

    void click (juce::Point<float> at)
    {
        press (at);
        release (at, false);
    }

    void drag (juce::Point<float> from, juce::Point<float> to)
    {
        press (from);
        dragTo (to);
        release (to, true);
    }

    void wheel (juce::Point<float> at, float deltaY)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        downAt = at;
        component.mouseWheelMove (make (at, false, {}), details);
    }

private:
    static juce::ModifierKeys leftButton() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier); }

    juce::MouseEvent make (juce::Point<float> at, bool dragged, juce::ModifierKeys mods)
    {
        // Each event gets a later time stamp: the slider ignores a wheel event time it has seen.
        eventTime = juce::Time (eventTime.toMilliseconds() + 10);
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                                 &component, eventTime, downAt, eventTime, 1, dragged);
    }

    juce::Component& component;
    juce::Point<float> downAt;
    juce::Time eventTime {1000000};
};

/** The component drawn into an image of its own size. */
inline juce::Image render (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}
} // namespace zr::tz::testing
