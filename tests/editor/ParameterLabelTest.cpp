/*
 * Checks ParameterLabel against a 0-to-100 parameter from TestProcessor: drags, wheel steps, a
 * click that opens a text editor and a popup slider, typed entry, and how decimals and suffix
 * shape the shown text. Every test uses the ParameterLabelTest fixture, whose label sits on a 400
 * by 300 parent, and a ParameterRecorder that counts gesture begins, ends and writes.
 * Parameterised suites run tables of drags, popup placements, typed strings and formats, and
 * PrintTo gives each case a readable name in failure output.
 */
#include <ParameterLabel.h>
#include <WidgetTesting.h>

#include <gtest/gtest.h>

#include <ostream>

using zr::tz::ParameterLabel;
using namespace zr::tz::testing;

namespace
{
/** A label on a panel-like parent. */
class ParameterLabelTest : public ::testing::Test
{
protected:
    ParameterLabelTest()
    {
        parent.setSize (400, 300);
        parent.addAndMakeVisible (label);
        label.setBounds (150, 100, 60, 20);
        pumpMessages();
    }

    // Maps the normalised value back through the range, so 0.37 reads as 37.
    float value() const { return amount.convertFrom0to1 (amount.getValue()); }

    // Takes real units and pumps messages so the label has shown the change before a test reads
    // its text.
    void setValue (float v)
    {
        amount.setValueNotifyingHost (amount.convertTo0to1 (v));
        pumpMessages();
    }

    void type (const juce::String& text)
    {
        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->setText (text);
        editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        pumpMessages();
    }

    // Declaration order matters: amount refers to a parameter owned by processor, and label,
    // recorder and mouse bind to amount or label, so each must follow what it uses.
    TestProcessor processor;
    juce::RangedAudioParameter& amount = processor.add ("amount", "Amount", {0.0f, 100.0f}, 50.0f);
    juce::Component parent;
    ParameterLabel label {amount};
    ParameterRecorder recorder {amount};
    MouseEvents mouse {label};
};
} // namespace

struct DragCase
{
    float startNormalised;
    float dx;
    float dy;
    float expectedNormalised;
};

void PrintTo (const DragCase& c, std::ostream* os)
{
    *os << "from " << c.startNormalised << " by " << c.dx << ", " << c.dy;
}

class ParameterLabelDrag : public ParameterLabelTest, public ::testing::WithParamInterface<DragCase>
{
};

// The cases show the rule: the normalised value moves by (dx − dy) / 250, clamped to 0..1. From
// 0.2, dx 50 and dy −50 give 0.2 + 100/250 = 0.6; from 0.5, dx −50 gives 0.3; from 0.2, dy 100
// would give −0.2 and is held at 0.
TEST_P (ParameterLabelDrag, TwoHundredFiftyPixelsCoverTheRange)
{
    const auto c = GetParam();
    amount.setValueNotifyingHost (c.startNormalised);
    pumpMessages();
    recorder.clear();

    const juce::Point<float> start {30.0f, 10.0f};
    mouse.press (start);
    // Two move events check that repeated moves stay inside one gesture rather than opening one
    // per move.
    mouse.dragTo (start + juce::Point<float> {c.dx / 2.0f, c.dy / 2.0f});
    mouse.dragTo (start + juce::Point<float> {c.dx, c.dy});
    mouse.release (start + juce::Point<float> {c.dx, c.dy}, true);

    EXPECT_NEAR (amount.getValue(), c.expectedNormalised, 1.0e-6f);
    EXPECT_EQ (recorder.begins, 1);
    EXPECT_EQ (recorder.ends, 1);
    EXPECT_EQ (recorder.writesOutsideGesture, 0);
    EXPECT_FALSE (label.isBeingEdited());
}

INSTANTIATE_TEST_SUITE_P (Drags, ParameterLabelDrag,
                          ::testing::Values (DragCase {0.0f, 250.0f, 0.0f, 1.0f},   // full width
                                             DragCase {0.5f, 125.0f, 0.0f, 1.0f},   // half from the middle
                                             DragCase {0.5f, 300.0f, 0.0f, 1.0f},   // held at the top
                                             DragCase {0.5f, 0.0f, -125.0f, 1.0f},  // upwards
                                             DragCase {0.5f, -50.0f, 0.0f, 0.3f},   // left lowers
                                             DragCase {0.2f, 50.0f, -50.0f, 0.6f},  // diagonal counts double
                                             DragCase {0.2f, 0.0f, 100.0f, 0.0f})); // held at the bottom

TEST_F (ParameterLabelTest, WheelStepsTheNormalisedValueWithoutAGesture)
{
    amount.setValueNotifyingHost (0.75f);
    recorder.clear();

    // A delta of 0.5 moves the normalised value by 0.5, down for positive deltas: 0.75 to 0.25,
    // back to 0.75, then 1.25 is clamped to 1.0, each as a lone write with no gesture.
    mouse.wheel ({30.0f, 10.0f}, 0.5f); // a turn away from the user lowers the value
    EXPECT_FLOAT_EQ (amount.getValue(), 0.25f);
    mouse.wheel ({30.0f, 10.0f}, -0.5f);
    EXPECT_FLOAT_EQ (amount.getValue(), 0.75f);
    mouse.wheel ({30.0f, 10.0f}, -0.5f);
    EXPECT_FLOAT_EQ (amount.getValue(), 1.0f);

    EXPECT_EQ (recorder.begins, 0);
    EXPECT_EQ (recorder.writesInGesture, 0);
}

TEST_F (ParameterLabelTest, ClickOpensTheEditorAndThePopupBelow)
{
    mouse.click ({30.0f, 10.0f});

    EXPECT_TRUE (label.isBeingEdited());
    EXPECT_EQ (label.getPopup().getParentComponent(), &parent);
    EXPECT_TRUE (label.getPopup().isVisible());
    // The 200-wide popup is centred under the label in the parent: the label's centre x is 150 +
    // 30 = 180, so the popup starts at 80, and its top is the label's bottom, 120.
    EXPECT_EQ (label.getPopup().getBounds(), juce::Rectangle<int> (80, 120, 200, 20));
    EXPECT_FLOAT_EQ (amount.getValue(), 0.5f);
    EXPECT_EQ (recorder.begins, 1);
    EXPECT_EQ (recorder.ends, 1);

    label.hideEditor (true);
    EXPECT_EQ (label.getPopup().getParentComponent(), nullptr);
}

struct PlacementCase
{
    juce::Rectangle<int> label;
    juce::Rectangle<int> popup;
};

void PrintTo (const PlacementCase& c, std::ostream* os)
{
    *os << "label at " << c.label.toString();
}

class ParameterLabelPopupPlacement : public ParameterLabelTest, public ::testing::WithParamInterface<PlacementCase>
{
};

TEST_P (ParameterLabelPopupPlacement, StaysTwoPixelsInsideTheParent)
{
    label.setBounds (GetParam().label);
    label.showEditor();
    EXPECT_EQ (label.getPopup().getBounds(), GetParam().popup);
}

// The popup stays 2 pixels inside the parent. At label x 340 it would reach 470, so it moves to
// 400 − 2 − 200 = 198; at x 0 it would start at −70 and moves to 2. At y 260 its bottom would be
// 300, past 298, so it goes above at 240; at y 258 its bottom lands exactly on 298 and it stays
// below.
INSTANTIATE_TEST_SUITE_P (Edges, ParameterLabelPopupPlacement,
                          ::testing::Values (PlacementCase {{150, 100, 60, 20}, {80, 120, 200, 20}},  // centred below
                                             PlacementCase {{340, 100, 60, 20}, {198, 120, 200, 20}}, // right edge
                                             PlacementCase {{0, 100, 60, 20}, {2, 120, 200, 20}},     // left edge
                                             PlacementCase {{150, 260, 60, 20}, {80, 240, 200, 20}},  // bottom: above
                                             PlacementCase {{150, 258, 60, 20},
                                                            {80, 278, 200, 20}})); // just fits below

TEST_F (ParameterLabelTest, PopupSliderSpansTheMiddleAndDrawsInItsColours)
{
    label.showEditor();
    auto& popup = label.getPopup();
    EXPECT_EQ (popup.getSlider().getBounds(), juce::Rectangle<int> (40, 0, 120, 20));
    EXPECT_EQ (popup.getSlider().getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (&popup.getSlider().getParameter(), &amount);

    const auto image = render (popup);
    // The transparent corner pixel shows the popup is drawn with rounded corners.
    EXPECT_EQ (image.getPixelAt (36, 2), juce::Colour (0xff1c2b35));
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "rounded corner";

    const auto labelImage = render (label);
    EXPECT_EQ (labelImage.getPixelAt (3, 10), juce::Colour (0xff010f19));
}

TEST_F (ParameterLabelTest, PopupHidesWhenTheMouseLeavesIt)
{
    label.showEditor();
    auto& popup = label.getPopup();
    MouseEvents popupMouse {popup.getSlider()};
    // The exit event is built by hand and sent straight to the popup; it hides the popup but
    // leaves it a child of the parent, unlike hideEditor.
    popup.mouseExit (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0, 0, 0, 0,
                                       &popup.getSlider(), &popup.getSlider(), juce::Time(), {}, juce::Time(), 0,
                                       false));
    EXPECT_FALSE (popup.isVisible());
    EXPECT_EQ (popup.getParentComponent(), &parent);
}

TEST_F (ParameterLabelTest, PopupSliderDragIsOneGesture)
{
    label.showEditor();
    auto& slider = label.getPopup().getSlider();
    MouseEvents sliderMouse {slider};
    recorder.clear();
    sliderMouse.drag ({60.0f, 10.0f}, {90.0f, 10.0f});

    EXPECT_GT (value(), 50.0f);
    EXPECT_EQ (recorder.begins, 1);
    EXPECT_EQ (recorder.ends, 1);
    EXPECT_EQ (recorder.writesOutsideGesture, 0);
}

struct TypedCase
{
    const char* text;
    float expected;
};

void PrintTo (const TypedCase& c, std::ostream* os)
{
    *os << "typed \"" << c.text << "\"";
}

class ParameterLabelTyping : public ParameterLabelTest, public ::testing::WithParamInterface<TypedCase>
{
};

TEST_P (ParameterLabelTyping, TypedTextSetsTheValueWithoutAGesture)
{
    // Range 32 to 56 with zero decimals and a " Hz" suffix, so typed values are clamped into it
    // and shown as whole numbers.
    auto& frequency = processor.add ("freq", "SubA Xover", {32.0f, 56.0f}, 36.0f);
    ParameterLabel hz {frequency};
    hz.setSuffix (" Hz");
    hz.setDecimals (0);
    parent.addAndMakeVisible (hz);
    hz.setBounds (10, 10, 60, 20);
    pumpMessages();
    ParameterRecorder hzRecorder {frequency};

    hz.showEditor();
    auto* editor = hz.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText (GetParam().text);
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pumpMessages();

    EXPECT_FLOAT_EQ (frequency.convertFrom0to1 (frequency.getValue()), GetParam().expected);
    EXPECT_EQ (hz.getText(), juce::String (static_cast<int> (GetParam().expected)) + " Hz");
    EXPECT_EQ (hzRecorder.begins, 0);
    EXPECT_GT (hzRecorder.writesOutsideGesture, 0);
}

// The suffix may be missing or unspaced, leading spaces are skipped and exponents are read: "1e1"
// is 10, clamped up to 32; "99" clamps to 56; "  44.7Hz" becomes 44 because the label writes back
// what it shows.
INSTANTIATE_TEST_SUITE_P (Texts, ParameterLabelTyping,
                          ::testing::Values (TypedCase {"40 Hz", 40.0f}, TypedCase {"40", 40.0f},
                                             TypedCase {"  44.7Hz", 44.0f}, // written back as shown
                                             TypedCase {"99", 56.0f}, TypedCase {"1e1", 32.0f}));

class ParameterLabelNoNumber : public ParameterLabelTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P (ParameterLabelNoNumber, LeavesTheValueAndShowsItAgain)
{
    label.setSuffix (" Hz");
    setValue (37.0f);
    recorder.clear();

    type (GetParam());

    EXPECT_FLOAT_EQ (value(), 37.0f);
    EXPECT_EQ (recorder.writesOutsideGesture + recorder.writesInGesture, 0);
    // Rejected text writes nothing and the text is rebuilt from the value with the default two
    // decimals.
    EXPECT_EQ (label.getText(), "37.00 Hz");
}

// Words, nan and infinities, blank text, a lone sign or point, a wrong or misplaced unit, trailing
// text, hex and an exponent without digits all count as no number.
INSTANTIATE_TEST_SUITE_P (Texts, ParameterLabelNoNumber,
                          ::testing::Values ("none", "nan", "-inf", "inf", "", "  ", "-", ".", "5 dB", "5 Hz x", "0x10",
                                             "Hz 5", "e5"));

struct FormatCase
{
    int decimals;
    const char* suffix;
    float value;
    const char* text;
    float shownValue;
};

void PrintTo (const FormatCase& c, std::ostream* os)
{
    *os << c.value << " with " << c.decimals << " decimals and suffix \"" << c.suffix << "\"";
}

class ParameterLabelFormat : public ParameterLabelTest, public ::testing::WithParamInterface<FormatCase>
{
protected:
    void SetUp() override
    {
        label.setDecimals (GetParam().decimals);
        label.setSuffix (GetParam().suffix);
        setValue (GetParam().value);
        recorder.clear();
    }
};

TEST_P (ParameterLabelFormat, ShowsAValueFromElsewhereWithoutWritingIt)
{
    const auto c = GetParam();
    EXPECT_EQ (label.getText(), c.text);
    pumpMessages();
    // Shown text is truncated, not rounded, yet showing it writes nothing: 36.9 stays 36.9 while
    // "36" is shown.
    EXPECT_EQ (value(), amount.convertFrom0to1 (amount.convertTo0to1 (c.value)));
    EXPECT_EQ (recorder.writesOutsideGesture + recorder.writesInGesture, 0);
}

TEST_P (ParameterLabelFormat, DragEndsOnTheValueItShowsInsideItsGesture)
{
    const auto c = GetParam();
    // Away and back: the drag ends where it began, on a value the label shows shortened.
    mouse.press ({30.0f, 10.0f});
    mouse.dragTo ({70.0f, 10.0f});
    mouse.dragTo ({30.0f, 10.0f});
    mouse.release ({30.0f, 10.0f}, true);
    pumpMessages();

    EXPECT_EQ (label.getText(), c.text);
    // A drag, though, ends on the shown value: 36.9 ends at 36.0 and 12.34 at 12.3, inside the one
    // gesture.
    EXPECT_NEAR (value(), c.shownValue, 1.0e-4f);
    EXPECT_EQ (recorder.writesOutsideGesture, 0);
    EXPECT_EQ (recorder.ends, 1);
}

INSTANTIATE_TEST_SUITE_P (Formats, ParameterLabelFormat,
                          ::testing::Values (FormatCase {0, "", 36.9f, "36", 36.0f},
                                             // 53 comes back from the range as 52.9999962
                                             FormatCase {0, "", 53.0f, "53", 53.0f},
                                             FormatCase {0, "", 99.99f, "99", 99.0f},
                                             FormatCase {0, " Hz", 20.0f, "20 Hz", 20.0f},
                                             FormatCase {2, "", 0.5f, "0.50", 0.5f},
                                             FormatCase {1, "%", 12.34f, "12.3%", 12.3f}));

TEST_F (ParameterLabelTest, WheelStepEndsOnTheValueItShows)
{
    label.setDecimals (0);
    setValue (41.92f);
    recorder.clear();

    // A delta of 0.001 lowers the normalised value by 0.001, which is 0.1 here: 41.92 to 41.82,
    // shown as "41", and the single write already stores 41.
    mouse.wheel ({30.0f, 10.0f}, 0.001f);

    EXPECT_EQ (label.getText(), "41");
    EXPECT_NEAR (value(), 41.0f, 1.0e-4f);
    EXPECT_EQ (recorder.writesOutsideGesture, 1) << "one write, already as shown";
}

TEST_F (ParameterLabelTest, FormatSetAfterConstructionShowsAtOnceAndWritesNothing)
{
    auto& frequency = processor.add ("freq", "SubA Xover", {32.0f, 56.0f}, 36.0f);
    frequency.setValueNotifyingHost (frequency.convertTo0to1 (41.92f));
    ParameterRecorder frequencyRecorder {frequency};
    ParameterLabel hz {frequency};
    // Before any format is set the label shows two decimals; setting suffix and decimals reformats
    // at once without touching the stored value.
    EXPECT_EQ (hz.getText(), "41.92");
    hz.setSuffix (" Hz");
    hz.setDecimals (0);
    EXPECT_EQ (hz.getText(), "41 Hz");
    EXPECT_EQ (hz.getName(), "SubA Xover");

    pumpMessages();
    EXPECT_EQ (frequencyRecorder.writesOutsideGesture, 0);
    EXPECT_FLOAT_EQ (frequency.convertFrom0to1 (frequency.getValue()), 41.92f);
}

// The inner scope destroys the label with its drag gesture open; the counts show destruction sends
// the matching end.
TEST_F (ParameterLabelTest, LabelDestroyedMidDragClosesItsGesture)
{
    {
        ParameterLabel doomed {amount};
        MouseEvents doomedMouse {doomed};
        doomedMouse.press ({10.0f, 10.0f});
        doomedMouse.dragTo ({40.0f, 10.0f});
        EXPECT_TRUE (recorder.gestureOpen());
    }
    EXPECT_EQ (recorder.begins, 1);
    EXPECT_EQ (recorder.ends, 1);
}
