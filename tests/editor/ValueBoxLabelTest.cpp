/*
 * Tests the slider text box that the project's look-and-feel gives a slider, using one vertical
 * decibel slider built by the fixture. Each test sets a value, turns the wheel or opens the
 * editor, then reads back the box text, the slider value or the editor's looks and geometry. box()
 * fetches the slider's first child as a ValueBoxLabel. shownText() renders the slider before it
 * reads the label's text.
 */
#include <LookAndFeel_Global.h>
#include <ValueBoxLabel.h>
#include <ValueTextEditor.h>
#include <WidgetTesting.h>

#include <gtest/gtest.h>

#include <ostream>

using zr::tz::ValueBoxLabel;
using zr::tz::ValueTextEditor;
using namespace zr::tz::testing;

namespace
{
class ValueBoxLabelTest : public ::testing::Test
{
protected:
    ValueBoxLabelTest()
    {
        // The look-and-feel is attached before the text box style is set, so the box that JUCE
        // builds for the slider comes from this look-and-feel.
        slider.setLookAndFeel (&lookAndFeel);
        slider.setSliderStyle (juce::Slider::LinearVertical);
        // The bottom of this range, -100, is the value the first test expects to see as "-Inf dB".
        // The 0.1 step gives one decimal in the text.
        slider.setRange (-100.0, 12.0, 0.1);
        // The " dB" suffix is what turns on the minus-infinity text. The Hz test replaces it and
        // the bottom value then shows as a number.
        slider.setTextValueSuffix (" dB");
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 60, 28);
        slider.setSize (63, 278);
    }
    // Detaches the slider from the fixture's look-and-feel while both members still exist.
    ~ValueBoxLabelTest() override { slider.setLookAndFeel (nullptr); }

    ValueBoxLabel& box()
    {
        // The slider's only child in this setup is its text box.
        auto* label = dynamic_cast<ValueBoxLabel*> (slider.getChildComponent (0));
        EXPECT_NE (label, nullptr);
        return *label;
    }

    juce::String shownText()
    {
        render (slider);
        return box().getText();
    }

    zr::tz::LookAndFeel_Global lookAndFeel;
    juce::Slider slider;
};
} // namespace

TEST_F (ValueBoxLabelTest, ShowsMinusInfinityAtTheBottomOfADecibelRange)
{
    // The range minimum shows as minus infinity. One step above it, at -99.9, the box already
    // shows a plain number.
    slider.setValue (-100.0);
    EXPECT_EQ (shownText(), "-Inf dB");
    slider.setValue (-99.9);
    EXPECT_EQ (shownText(), "-99.9 dB");
    slider.setValue (-48.0);
    EXPECT_EQ (shownText(), "-48.0 dB");
}

TEST_F (ValueBoxLabelTest, WithoutDecibelsNeverShowsMinusInfinity)
{
    // With a non-decibel suffix, the same minimum prints as "-100.0 Hz".
    slider.setTextValueSuffix (" Hz");
    slider.setValue (-100.0);
    EXPECT_EQ (shownText(), "-100.0 Hz");
}

TEST_F (ValueBoxLabelTest, WheelOverTheBoxChangesNothing)
{
    slider.setValue (-48.0);
    MouseEvents mouse {box()};
    // A wheel step of 1 at a point inside the box must leave the slider at -48.
    mouse.wheel ({10.0f, 10.0f}, 1.0f);
    EXPECT_DOUBLE_EQ (slider.getValue(), -48.0);
}

// key is a JUCE key code. interval is the slider step set for the case. expected is the value
// after one press, starting from -48.
struct ArrowCase
{
    int key;
    double interval;
    double expected;
};

// Lets gtest name each case by key and interval in its messages.
void PrintTo (const ArrowCase& c, std::ostream* os)
{
    *os << "key " << c.key << ", interval " << c.interval;
}

class ValueBoxArrows : public ValueBoxLabelTest, public ::testing::WithParamInterface<ArrowCase>
{
};

TEST_P (ValueBoxArrows, StepTheSliderByItsIntervalAndKeepEditing)
{
    // An interval of 0 is allowed here. The third case uses it and expects the value to stay at
    // -48.
    slider.setRange (-100.0, 12.0, GetParam().interval);
    slider.setValue (-48.0);
    box().showEditor();
    auto* first = box().getCurrentTextEditor();
    ASSERT_NE (dynamic_cast<ValueTextEditor*> (first), nullptr);
    // The SafePointer becomes null once the editor component is deleted, which is what the check
    // after the key press relies on.
    juce::Component::SafePointer<juce::Component> firstEditor (first);

    // The press must report false even though it moved the value, for example from -48 to -47.9
    // for the up key.
    EXPECT_FALSE (first->keyPressed (juce::KeyPress (GetParam().key)));

    EXPECT_NEAR (slider.getValue(), GetParam().expected, 1.0e-9);
    EXPECT_EQ (firstEditor, nullptr) << "the editor that took the key is replaced";
    auto* next = box().getCurrentTextEditor();
    ASSERT_NE (next, nullptr);
    // The replacement editor shows the slider's own formatting of the new value, for example
    // "-47.9 dB".
    EXPECT_EQ (next->getText(), slider.getTextFromValue (GetParam().expected));
    const auto fontHeight = static_cast<int> (next->getFont().getHeight());
    // The editor is exactly one font height tall and is centred vertically. With a 28-pixel box
    // and a 14-pixel font, for instance, y would be (28 - 14) / 2 = 7.
    EXPECT_EQ (next->getHeight(), fontHeight);
    EXPECT_EQ (next->getY(), (box().getHeight() - fontHeight) / 2);
}

INSTANTIATE_TEST_SUITE_P (Keys, ValueBoxArrows,
                          ::testing::Values (ArrowCase {juce::KeyPress::upKey, 0.1, -47.9},
                                             ArrowCase {juce::KeyPress::downKey, 0.1, -48.1},
                                             ArrowCase {juce::KeyPress::upKey, 0.0, -48.0}));

TEST_F (ValueBoxLabelTest, TypedTextSetsTheValue)
{
    box().showEditor();
    auto* editor = box().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText ("-12.5 dB");
    // Return commits the typed text. pumpMessages lets any queued messages run before the value is
    // read.
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pumpMessages();
    EXPECT_DOUBLE_EQ (slider.getValue(), -12.5);
}

TEST_F (ValueBoxLabelTest, EditorTakesTheBoxFontColoursAndJustification)
{
    // The editing text colour is set on the box before the editor exists, so the editor must pick
    // it up when it is created.
    box().setColour (juce::Label::textWhenEditingColourId, juce::Colours::orange);
    box().showEditor();
    auto* editor = box().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->findColour (juce::TextEditor::textColourId), juce::Colours::orange);
    EXPECT_EQ (editor->getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (editor->getFont(), lookAndFeel.getLabelFont (box()));
}
