/*
 * Checks ParameterSlider, a juce::Slider bound to a parameter: it takes range, skew, name and
 * value from the parameter and follows later changes, picks style and drag distance from its
 * shape, and reports host gestures. Mouse drags must form exactly one gesture, while wheel steps,
 * arrow keys, typed values and alt-click resets must each be a single write outside any gesture,
 * as counted by a ParameterRecorder.
 */
#include <LookAndFeel_Global.h>
#include <ParameterSlider.h>
#include <WidgetTesting.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using zr::tz::ParameterSlider;
using namespace zr::tz::testing;

namespace
{
class ParameterSliderTest : public ::testing::Test
{
protected:
    ParameterSliderTest()
    {
        slider.setLookAndFeel (&lookAndFeel);
        slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 60, 20);
        slider.setSize (200, 20);
    }
    // Clears the slider's look-and-feel pointer in the destructor body, before any member is
    // destroyed.
    ~ParameterSliderTest() override { slider.setLookAndFeel (nullptr); }

    TestProcessor processor;
    // Range 0 to 100 in steps of 0.5 with skew 0.5, so proportions along the slider must follow
    // the parameter's own mapping, not a linear one.
    juce::RangedAudioParameter& drive =
        processor.add ("drive", "Drive amount of the sub", {0.0f, 100.0f, 0.5f, 0.5f}, 40.0f);
    zr::tz::LookAndFeel_Global lookAndFeel;
    ParameterSlider slider {drive};
    ParameterRecorder recorder {drive};
    MouseEvents mouse {slider};
};
} // namespace

TEST_F (ParameterSliderTest, TakesRangeNameAndValueFromItsParameter)
{
    // The name is the parameter's name cut to its first 20 characters, trailing space included.
    EXPECT_EQ (slider.getName(), "Drive amount of the ");
    EXPECT_DOUBLE_EQ (slider.getMinimum(), 0.0);
    EXPECT_DOUBLE_EQ (slider.getMaximum(), 100.0);
    EXPECT_DOUBLE_EQ (slider.getInterval(), 0.5);
    EXPECT_DOUBLE_EQ (slider.getValue(), 40.0);
    // The skewed midpoint comes from the parameter's own mapping.
    EXPECT_NEAR (slider.valueToProportionOfLength (25.0), drive.convertTo0to1 (25.0f), 1.0e-6);

    drive.setValueNotifyingHost (drive.convertTo0to1 (70.0f));
    // The slider follows a host-side change without any message pumping.
    EXPECT_DOUBLE_EQ (slider.getValue(), 70.0);
}

TEST_F (ParameterSliderTest, LiesByItsShapeAndDragsOverItsLengthLessFivePixels)
{
    slider.setSize (40, 300);
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::LinearVertical);
    // The expected distances are the size less 5 pixels: 300 gives 295 and, for the 40-high
    // horizontal case, 40 gives 35.
    EXPECT_EQ (slider.getMouseDragSensitivity(), 295);
    slider.setSize (300, 40);
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (slider.getMouseDragSensitivity(), 35);
    // Too short for a drag distance: the last one stays rather than dividing by zero.
    slider.setSize (300, 4);
    EXPECT_EQ (slider.getMouseDragSensitivity(), 35);
}

TEST_F (ParameterSliderTest, MouseDragIsOneGesture)
{
    mouse.press ({50.0f, 10.0f});
    mouse.dragTo ({60.0f, 10.0f});
    mouse.dragTo ({80.0f, 10.0f});
    EXPECT_TRUE (recorder.gestureOpen());
    mouse.release ({80.0f, 10.0f}, true);

    EXPECT_EQ (recorder.begins, 1);
    EXPECT_EQ (recorder.ends, 1);
    // A nesting depth of 1 means no begin arrived while a gesture was already open.
    EXPECT_EQ (recorder.deepestNesting, 1);
    EXPECT_GT (recorder.writesInGesture, 0);
    EXPECT_EQ (recorder.writesOutsideGesture, 0);
}

TEST_F (ParameterSliderTest, DoubleClickInsideAPressStaysOneClosedGesture)
{
    mouse.press ({50.0f, 10.0f});
    // A double-click between press and release must not nest a second gesture; begins and ends
    // still pair up and the value stays 40.
    slider.mouseDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {50.0f, 10.0f},
                                               juce::ModifierKeys::leftButtonModifier, 1.0f, 0, 0, 0, 0, &slider,
                                               &slider, juce::Time(), {50.0f, 10.0f}, juce::Time(), 2, false));
    mouse.release ({50.0f, 10.0f}, false);

    EXPECT_FLOAT_EQ (drive.convertFrom0to1 (drive.getValue()), 40.0f);
    EXPECT_EQ (recorder.begins, recorder.ends);
    EXPECT_EQ (recorder.deepestNesting, 1);
    EXPECT_FALSE (recorder.gestureOpen());
}

TEST_F (ParameterSliderTest, SliderDestroyedMidDragClosesItsGesture)
{
    {
        ParameterSlider doomed {drive};
        doomed.setSize (200, 20);
        MouseEvents doomedMouse {doomed};
        doomedMouse.press ({10.0f, 10.0f});
        doomedMouse.dragTo ({90.0f, 10.0f});
        EXPECT_TRUE (recorder.gestureOpen());
    }
    EXPECT_EQ (recorder.begins, 1);
    EXPECT_EQ (recorder.ends, 1);
}

// An input action run on the fixture's slider; its name becomes the test's name.
struct SingleWriteCase
{
    const char* name;
    std::function<void (ParameterSlider&, MouseEvents&)> act;
};

void PrintTo (const SingleWriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class ParameterSliderSingleWrite : public ParameterSliderTest, public ::testing::WithParamInterface<SingleWriteCase>
{
};

TEST_P (ParameterSliderSingleWrite, WritesWithoutAGesture)
{
    drive.setValueNotifyingHost (drive.convertTo0to1 (60.0f));
    recorder.clear();

    GetParam().act (slider, mouse);

    EXPECT_NE (drive.convertFrom0to1 (drive.getValue()), 60.0f);
    EXPECT_EQ (recorder.begins, 0);
    EXPECT_EQ (recorder.ends, 0);
    EXPECT_EQ (recorder.writesInGesture, 0);
    // Each input moves the value off 60 with exactly one write and no begin or end.
    EXPECT_EQ (recorder.writesOutsideGesture, 1);
}

// The last argument names each test after its case's name, so these names must stay unique and
// valid as test names.
INSTANTIATE_TEST_SUITE_P (
    Inputs, ParameterSliderSingleWrite,
    ::testing::Values (SingleWriteCase {"WheelStep",
                                        [] (ParameterSlider&, MouseEvents& m) {
                                            m.wheel ({50.0f, 10.0f}, 0.2f);
                                        }},
                       SingleWriteCase {"ArrowKey", [] (ParameterSlider& s, MouseEvents&)
                                        { s.keyPressed (juce::KeyPress (juce::KeyPress::upKey)); }},
                       SingleWriteCase {"TypedValue",
                                        [] (ParameterSlider& s, MouseEvents&)
                                        {
                                            // Takes child 0 to be the slider's text box.
                                            auto* box = dynamic_cast<juce::Label*> (s.getChildComponent (0));
                                            ASSERT_NE (box, nullptr);
                                            box->setText ("55", juce::sendNotification);
                                        }},
                       SingleWriteCase {"AltClickReset",
                                        [] (ParameterSlider& s, MouseEvents&)
                                        {
                                            // Alt with the left button, sent straight to
                                            // mouseDown, is the reset action.
                                            s.mouseDown (juce::MouseEvent (
                                                juce::Desktop::getInstance().getMainMouseSource(), {50.0f, 10.0f},
                                                juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier |
                                                                    juce::ModifierKeys::altModifier),
                                                1.0f, 0, 0, 0, 0, &s, &s, juce::Time(), {50.0f, 10.0f}, juce::Time(), 1,
                                                false));
                                        }}),
    [] (const ::testing::TestParamInfo<SingleWriteCase>& caseInfo) { return std::string (caseInfo.param.name); });
