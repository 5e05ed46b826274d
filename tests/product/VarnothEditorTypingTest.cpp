// Values typed into the panel's fields with real key strokes, in a window on a display.
#include "PanelTestSupport.h"

#include <MainMenuBar.h>
#include <RealXInput.h>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace zr::tz::varnoth::v1;
using namespace zr::tz::varnoth::v1::testing;
using zr::tz::testing::deliverUntil;

namespace
{
/** The panel's window on the desktop, and a keyboard and mouse that reach it through the
    X server. */
class VarnothEditorTypingTest : public ::testing::Test
{
protected:
    // The test is skipped when real input cannot reach a display. The window is put on the desktop
    // at (40, 40) and brought to front, because clicks are sent to real screen positions.
    void SetUp() override
    {
        if (! input.isAvailable())
            GTEST_SKIP() << "real key strokes need a display with the XTEST extension (scripts/test.sh uses Xvfb)";
        window = openWindow (processor);
        window->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        window->setTopLeftPosition (40, 40);
        window->setVisible (true);
        window->toFront (true);
        // The window appears asynchronously, so no click is sent before the window has a peer and
        // is showing.
        ASSERT_TRUE (deliverUntil ([this] { return window->getPeer() != nullptr && window->isShowing(); }));
    }

    /** The editable box of a level slider, or else the value label of the parameter. */
    juce::Label& field (int index)
    {
        // A field is the editable box of a level slider if the index has one, otherwise the
        // parameter's value label.
        auto& panel = panelOf (*window);
        if (auto* slider = panel.getLevelSlider (index))
            for (auto* child : slider->getChildren())
                if (auto* box = dynamic_cast<juce::Label*> (child))
                    return *box;
        return *panel.getLabel (index);
    }

    // Reads the parameter's plain value, in the field's own unit, not its normalised value.
    float value (int index) { return processor.findParameter (index)->get(); }

    /** Clicks the field, types the text over the value it shows and presses Return. */
    void typeInto (int index, const juce::String& text)
    {
        // Each step waits for its effect before the next: the field opening, the exact typed text
        // in its editor, and editing ending after Return. A failed ASSERT only leaves this helper,
        // so callers check HasFatalFailure.
        auto& label = field (index);
        input.click (label.getScreenBounds().getCentre());
        ASSERT_TRUE (deliverUntil ([&label] { return label.isBeingEdited(); })) << "the field did not open";
        input.type (text);
        const auto typed = [&label, &text]
        {
            auto* editor = label.getCurrentTextEditor();
            // Requiring the editor text to equal the typed text exactly also confirms that the old
            // value was replaced rather than appended to.
            return editor != nullptr && editor->getText() == text;
        };
        ASSERT_TRUE (deliverUntil (typed)) << "the keys did not reach the field";
        input.key ("Return");
        ASSERT_TRUE (deliverUntil ([&label] { return ! label.isBeingEdited(); }));
        zr::tz::testing::pumpMessages();
    }

    /** Clicks the preset button and waits for its menu; returns the menu's window. */
    juce::Component* openPresetMenu()
    {
        auto* presetButton =
            findIn (panelOf (*window), [] (juce::Component& c) { return c.getName() == "button preset"; });
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_NE (presetButton, nullptr);
        if (presetButton == nullptr)
            return nullptr;
        input.click (presetButton->getScreenBounds().getCentre());
        juce::Component* menu = nullptr;
        // The wait's result is ignored, so the menu may be null or not yet showing; callers assert
        // on it.
        deliverUntil (
            [this, &menu]
            {
                menu = otherWindow();
                return menu != nullptr && menu->isShowing();
            });
        // A menu takes no choice in the first moments after it opens (a click meant for the
        // button must not choose an item): the user's pause before choosing.
        constexpr int menuPauseMs = 400;
        // The predicate never holds, so this simply waits the full pause while still delivering
        // events.
        deliverUntil ([] { return false; }, menuPauseMs);
        return menu;
    }

    /** The window on the desktop other than the panel's, the newest if there are several. */
    juce::Component* otherWindow()
    {
        auto& desktop = juce::Desktop::getInstance();
        // Scans from the last desktop component down and returns nullptr when only the panel is
        // left, which is how closing of menus and choosers is detected.
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (desktop.getComponent (i) != window.get())
                return desktop.getComponent (i);
        return nullptr;
    }

    // Depth-first and pre-order: the root is matched first, then each child's subtree in child
    // order.
    template <typename Match> static juce::Component* findIn (juce::Component& root, Match match)
    {
        if (match (root))
            return &root;
        for (auto* child : root.getChildren())
            if (auto* found = findIn (*child, match))
                return found;
        return nullptr;
    }

    // input is declared first, so it is destroyed last; window is destroyed before processor.
    zr::tz::testing::RealXInput input;
    VarnothProcessor processor;
    std::unique_ptr<zr::tz::PluginEditor> window;
};

// One typing case: the value set before typing, the text typed, and the value expected after
// Return.
struct TypedCase
{
    const char* name;
    int field;
    float before;
    const char* typed;
    float after;
};

// Gives a failing case's name in test output instead of a byte dump of the struct.
void PrintTo (const TypedCase& c, std::ostream* os)
{
    *os << c.name;
}

class TypedValues : public VarnothEditorTypingTest, public ::testing::WithParamInterface<TypedCase>
{
};

TEST_P (TypedValues, SetWhatReadsAsANumberInTheFieldsUnitAndKeepTheValueOtherwise)
{
    const auto& param = GetParam();
    setPlainValue (processor, param.field, param.before);
    zr::tz::testing::pumpMessages();
    ASSERT_FLOAT_EQ (value (param.field), param.before);

    typeInto (param.field, param.typed);
    // A fatal failure inside typeInto leaves the test here, so no value is read from a field that
    // never took the text.
    if (HasFatalFailure())
        return;

    EXPECT_FLOAT_EQ (value (param.field), param.after) << "typed \"" << param.typed << "\"";
}

// -100 dB is the value a level takes for silence, and also what "-inf" typed into a level sets it
// to.
constexpr float silentDb = -100.0f;

// Levels accept a number with an optional dB unit and blanks, and clamp "99" to 12. Crossovers
// clamp "5" to 32 and keep their value for "-inf". Words, "nan" and another field's unit keep the
// value in both kinds of field.
INSTANTIATE_TEST_SUITE_P (RealKeys, TypedValues,
                          ::testing::Values (TypedCase {"LevelWordFromSilence", subGainA, silentDb, "abc", silentDb},
                                             TypedCase {"LevelWord", subGainA, -12.0f, "abc", -12.0f},
                                             TypedCase {"LevelNan", subGainA, -12.0f, "nan", -12.0f},
                                             TypedCase {"LevelOtherUnit", subGainA, -12.0f, "5 Hz", -12.0f},
                                             TypedCase {"LevelMinusInfinity", subGainA, -12.0f, "-inf", silentDb},
                                             TypedCase {"LevelWithUnitAndBlanks", subGainA, silentDb, "  5 dB", 5.0f},
                                             TypedCase {"LevelNumber", subGainA, silentDb, "-6.5", -6.5f},
                                             TypedCase {"LevelAboveRange", subGainA, -12.0f, "99", 12.0f},
                                             TypedCase {"CrossoverWord", subXoverA, 40.0f, "abc", 40.0f},
                                             TypedCase {"CrossoverNan", subXoverA, 40.0f, "nan", 40.0f},
                                             TypedCase {"CrossoverMinusInfinity", subXoverA, 40.0f, "-inf", 40.0f},
                                             TypedCase {"CrossoverOtherUnit", subXoverA, 40.0f, "45 dB", 40.0f},
                                             TypedCase {"CrossoverWithUnit", subXoverA, 40.0f, "45 Hz", 45.0f},
                                             TypedCase {"CrossoverBelowRange", subXoverA, 40.0f, "5", 32.0f}),
                          [] (const ::testing::TestParamInfo<TypedCase>& caseInfo)
                          { return std::string (caseInfo.param.name); });

// The three ways a dialog or menu is closed before typing starts.
enum class Closing
{
    chooserCancelled,
    chooserSaved,
    menuEscaped
};

struct ClosingCase
{
    const char* name;
    Closing closing;
    int field;
    const char* typed;
    float expected;
};

void PrintTo (const ClosingCase& c, std::ostream* os)
{
    *os << c.name;
}

// Checks that a field accepts a click and typed keys at once after a menu or file chooser has held
// the keyboard.
class TypingAfterADialog : public VarnothEditorTypingTest, public ::testing::WithParamInterface<ClosingCase>
{
protected:
    /** "Save as..." chosen with the mouse from the preset menu, and its file chooser answered
        with the mouse. */
    void saveAs (bool save)
    {
        // The first item of the preset menu is clicked; the setup is built so that item is "Save
        // as...".
        auto* menu = openPresetMenu();
        ASSERT_NE (menu, nullptr) << "no preset menu";
        ASSERT_GT (menu->getNumChildComponents(), 0);
        input.click (menu->getChildComponent (0)->getScreenBounds().getCentre());

        juce::Component* chooser = nullptr;
        // Only JUCE's own FileChooserDialogBox is accepted, because the clicks below search its
        // children.
        ASSERT_TRUE (deliverUntil (
            [this, &chooser]
            {
                chooser = otherWindow();
                return dynamic_cast<juce::FileChooserDialogBox*> (chooser) != nullptr && chooser->isShowing();
            }))
            << "JUCE's own file chooser did not open (a desktop chooser program is used when installed)";

        if (save)
        {
            // The chooser opens in the preset folder with no name filled in: give it one.
            auto* nameBox = findIn (*chooser, [] (juce::Component& c)
                                    { return dynamic_cast<juce::TextEditor*> (&c) != nullptr && c.isShowing(); });
            ASSERT_NE (nameBox, nullptr);
            input.click (nameBox->getScreenBounds().getCentre());
            input.type ("Typed");
            ASSERT_TRUE (
                deliverUntil ([nameBox] { return static_cast<juce::TextEditor*> (nameBox)->getText() == "Typed"; }));
        }

        // The chooser is answered by clicking its text button with exactly this label.
        const auto buttonText = save ? "Save" : "Cancel";
        auto* button = findIn (*chooser,
                               [buttonText] (juce::Component& c)
                               {
                                   auto* textButton = dynamic_cast<juce::TextButton*> (&c);
                                   return textButton != nullptr && textButton->getButtonText() == buttonText;
                               });
        ASSERT_NE (button, nullptr);
        input.click (button->getScreenBounds().getCentre());
        ASSERT_TRUE (deliverUntil ([this] { return otherWindow() == nullptr; })) << "the chooser stays open";

        if (save)
        {
            // Leave the preset folder as the other cases expect it: "Save as..." first in the menu.
            const auto saved = juce::File (processor.getPresetFolder()).getChildFile ("Typed.zrp");
            EXPECT_TRUE (saved.existsAsFile());
            saved.deleteFile();
        }
    }

    /** The preset menu's submenu opened with the mouse, then both closed with Escape. */
    void openAndEscapeMenu()
    {
        auto* menu = openPresetMenu();
        ASSERT_NE (menu, nullptr) << "no preset menu";
        // The last child of the menu opens the submenu; the first Escape closes the submenu and
        // the second the menu.
        input.click (menu->getChildComponent (menu->getNumChildComponents() - 1)->getScreenBounds().getCentre());
        input.key ("Escape");
        input.key ("Escape");
        ASSERT_TRUE (deliverUntil ([this] { return otherWindow() == nullptr; })) << "the menu stays open";
    }
};

TEST_P (TypingAfterADialog, AClickOnAFieldAndTypingWorkAtOnce)
{
    const auto& param = GetParam();
    switch (param.closing)
    {
    case Closing::chooserCancelled:
        saveAs (false);
        break;
    case Closing::chooserSaved:
        saveAs (true);
        break;
    case Closing::menuEscaped:
        openAndEscapeMenu();
        break;
    }
    if (HasFatalFailure())
        return;

    // Typing runs only after the chooser or menu has fully closed, as the close helpers wait for.
    typeInto (param.field, param.typed);
    if (HasFatalFailure())
        return;

    EXPECT_FLOAT_EQ (value (param.field), param.expected);
}

// Three of the four cases type 25 into the saturation drive, one for each way of closing; the
// fourth types -6 into a level after a cancelled chooser.
INSTANTIATE_TEST_SUITE_P (
    RealKeys, TypingAfterADialog,
    ::testing::Values (ClosingCase {"DriveAfterChooserCancelled", Closing::chooserCancelled, satDrive, "25", 25.0f},
                       ClosingCase {"DriveAfterChooserSaved", Closing::chooserSaved, satDrive, "25", 25.0f},
                       ClosingCase {"LevelAfterChooserCancelled", Closing::chooserCancelled, subGainA, "-6", -6.0f},
                       ClosingCase {"DriveAfterMenuEscaped", Closing::menuEscaped, satDrive, "25", 25.0f}),
    [] (const ::testing::TestParamInfo<ClosingCase>& caseInfo) { return std::string (caseInfo.param.name); });
} // namespace
