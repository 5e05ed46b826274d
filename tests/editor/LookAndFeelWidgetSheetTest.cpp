/*
 * Builds a sheet with the main menu bar, named text buttons, toggles, sliders of three styles, a
 * tab bar and a popup menu painted directly through the look and feel, for a person to inspect.
 * The fixture installs the global look and feel as the default for the whole test. The test first
 * changes the first parameter, copies the value tree state and dispatches pending messages, then
 * snapshots the sheet. It checks two pixels, the lit link button and the menu body, then writes
 * the image as a PNG beside the tests, reads it back and prints the path.
 */
#include "EditorTestSupport.h"
#include "LookAndFeelDrawingTesting.h"

#include <MainMenuBar.h>
#include <VarnothProcessor.h>

#include <iostream>

namespace
{
using zr::tz::LookAndFeel_Global;
using zr::tz::testing::LookAndFeelDrawingTest;

constexpr int sheetWidth = 760;
constexpr int sheetHeight = 560;
const juce::Colour sheetBackground {0xff0d1b24};
// Only the position is used; paintMenu works out the height from the items.
const juce::Rectangle<int> menuArea {440, 300, 220, 0}; // height follows the items

// The fields are handed straight to drawPopupMenuItem, so each flag selects one drawn state.
struct MenuItem
{
    const char* text;
    bool separator;
    bool active;
    bool highlighted;
    bool ticked;
    bool subMenu;
    const char* shortcut;
};

// One entry each is ticked, has a submenu, is a separator, is highlighted, is inactive and has a
// shortcut, so every drawn state appears once.
const MenuItem menuItems[] = {
    {"Default Setting", false, true, false, true, false, ""},
    {"Factory", false, true, false, false, true, ""},
    {"", true, true, false, false, false, ""},
    {"Save as...", false, true, true, false, false, ""},
    {"Set as default", false, false, false, false, false, ""},
    {"Undo", false, true, false, false, false, "Ctrl+Z"},
};

/** Buttons, toggles, sliders with their bubbles, tabs and a popup menu drawn as if open. */
class WidgetSheet : public juce::Component
{
public:
    WidgetSheet (LookAndFeel_Global& lookAndFeelToShow, zr::tz::IPlugin& plugin)
        : lookAndFeel (lookAndFeelToShow), menuBar (plugin, nullptr)
    {
        addButtons();
        addToggles();
        addSliders();

        tabs.addTab ("SUB A", juce::Colours::grey, -1);
        tabs.addTab ("SUB B", juce::Colours::grey, -1);
        tabs.addTab ("SUB C", juce::Colours::grey, -1);
        // The middle tab is current, and no change callback fires.
        tabs.setCurrentTabIndex (1, false);
        tabs.setBounds (20, 470, 300, 30);
        addAndMakeVisible (tabs);

        // Children are placed by fixed bounds, so the sheet's size is set last.
        setSize (sheetWidth, sheetHeight);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (sheetBackground);
        g.setColour (juce::Colours::lightgrey);
        g.setFont (juce::Font (12.0f));
        g.drawText ("menu bar (no backgrounds), text buttons, link button off / on", 20, 6, 500, 14,
                    juce::Justification::left);
        g.drawText ("tick boxes and switches", 20, 106, 300, 14, juce::Justification::left);
        g.drawText ("sliders with value bubbles", 20, 176, 300, 14, juce::Justification::left);
        g.drawText ("popup menu", menuArea.getX(), menuArea.getY() - 18, 200, 14, juce::Justification::left);
        g.drawText ("tabs", 20, 452, 100, 14, juce::Justification::left);
        paintMenu (g);
    }

private:
    // Returns the button, so callers can disable or toggle it inline. The OwnedArray keeps
    // ownership whichever parent shows it.
    juce::TextButton& addButton (juce::Component& parent, const juce::String& name, const juce::String& text,
                                 juce::Rectangle<int> bounds)
    {
        auto& button = *buttons.add (std::make_unique<juce::TextButton> (text));
        button.setName (name);
        button.setBounds (bounds);
        parent.addAndMakeVisible (button);
        return button;
    }

    void addButtons()
    {
        // The bar as the window shows it, with its own buttons only.
        menuBar.setBounds (20, 24, 420, 36);
        addAndMakeVisible (menuBar);

        // Both buttons carry the same text; only their names differ, and the second is also
        // disabled.
        addButton (*this, "button a b;B", "A | B", {460, 30, 70, 24});
        addButton (*this, "button a b;A", "A | B", {540, 30, 70, 24}).setEnabled (false);
        addButton (*this, "plain", "Save", {20, 66, 80, 24});
        addButton (*this, "link button", "", {120, 66, 60, 24});
        // The second link button is on; the test's pixel (230, 78) falls inside its bounds of
        // 200..260 by 66..90.
        addButton (*this, "link button", "", {200, 66, 60, 24}).setToggleState (true, juce::dontSendNotification);
    }

    void addToggle (const juce::String& name, const juce::String& text, bool on, juce::Rectangle<int> bounds)
    {
        auto& toggle = *toggles.add (std::make_unique<juce::ToggleButton> (text));
        toggle.setName (name);
        toggle.setToggleState (on, juce::dontSendNotification);
        toggle.setBounds (bounds);
        addAndMakeVisible (toggle);
    }

    void addToggles()
    {
        addToggle ("mono", "Mono", false, {20, 124, 100, 24});
        addToggle ("stereo", "Stereo", true, {130, 124, 100, 24});
        addToggle ("switch off", "", false, {250, 128, 40, 20});
        addToggle ("switch on", "", true, {310, 128, 40, 20});
        addToggle ("disabled", "Disabled", true, {370, 124, 100, 24});
        // The last toggle added is the "disabled" one, shown on but not enabled.
        toggles.getLast()->setEnabled (false);
    }

    juce::Slider& addSlider (juce::Slider::SliderStyle style, double value, juce::Rectangle<int> bounds)
    {
        auto& slider = *sliders.add (std::make_unique<juce::Slider> (style, juce::Slider::TextBoxBelow));
        slider.setRange (0.0, 1.0);
        slider.setNumDecimalPlacesToDisplay (2);
        // A two-value slider sets its range 0.4 wide, e.g. 0.3 to 0.7; the other styles take one
        // value.
        if (style == juce::Slider::TwoValueHorizontal)
            slider.setMinAndMaxValues (value, value + 0.4, juce::dontSendNotification);
        else
            slider.setValue (value, juce::dontSendNotification);
        // Let the bubble show through the text box, as the product's value boxes do.
        slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
        // The text box is given zero size here, leaving its placement to the slider's layout.
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 0, 0);
        slider.setBounds (bounds);
        // The first layout places the text box from a thumb position not yet known; the second
        // puts it on the bubble.
        slider.resized();
        addAndMakeVisible (slider);
        return slider;
    }

    void addSliders()
    {
        addSlider (juce::Slider::LinearHorizontal, 0.2, {20, 200, 300, 60});
        addSlider (juce::Slider::LinearHorizontal, 0.92, {20, 270, 300, 60});
        addSlider (juce::Slider::LinearHorizontal, 0.5, {20, 340, 300, 24}); // smallest thumb and bubble
        addSlider (juce::Slider::LinearHorizontal, 0.6, {20, 380, 300, 60}).setEnabled (false);
        addSlider (juce::Slider::TwoValueHorizontal, 0.3, {440, 200, 300, 60});
        addSlider (juce::Slider::LinearVertical, 0.6, {350, 190, 60, 250});
    }

    // Two passes over the items: the first adds up their ideal heights so the background fits, and
    // the second draws each item at a running y offset.
    void paintMenu (juce::Graphics& g)
    {
        // Passed as the standard item height in both passes, so both give the same sizes.
        constexpr int standardHeight = 0;
        auto height = 0;
        for (const auto& item : menuItems)
        {
            int idealWidth = 0;
            int idealHeight = 0;
            lookAndFeel.getIdealPopupMenuItemSize (item.text, item.separator, standardHeight, idealWidth, idealHeight);
            height += idealHeight;
        }

        // JUCE's menu window leaves a border of 2 around its items.
        constexpr int border = 2;
        // Restores the origin when the function returns, so later painting isn't shifted.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (menuArea.getPosition());
        // The background covers the items plus the border above and below.
        lookAndFeel.drawPopupMenuBackground (g, menuArea.getWidth(), height + 2 * border);

        // Items start below the top border and stack without gaps.
        auto y = border;
        for (const auto& item : menuItems)
        {
            int idealWidth = 0;
            int idealHeight = 0;
            lookAndFeel.getIdealPopupMenuItemSize (item.text, item.separator, standardHeight, idealWidth, idealHeight);
            lookAndFeel.drawPopupMenuItem (g, {0, y, menuArea.getWidth(), idealHeight}, item.separator, item.active,
                                           item.highlighted, item.ticked, item.subMenu, item.text, item.shortcut,
                                           nullptr, nullptr);
            y += idealHeight;
        }
    }

    LookAndFeel_Global& lookAndFeel;
    // Built with the plugin in the constructor's initialiser list, after lookAndFeel as
    // declaration order requires.
    zr::tz::MainMenuBar menuBar;
    juce::OwnedArray<juce::TextButton> buttons;
    juce::OwnedArray<juce::ToggleButton> toggles;
    juce::OwnedArray<juce::Slider> sliders;
    juce::TabbedButtonBar tabs {juce::TabbedButtonBar::TabsAtTop};
};

class WidgetSheetTest : public LookAndFeelDrawingTest
{
protected:
    // The processor is declared after the fixture's look and feel, so it is destroyed first.
    zr::tz::varnoth::v1::VarnothProcessor processor;
};

// Draws the sheet into an image and keeps it beside the test program, for a person to look at.
TEST_F (WidgetSheetTest, RendersWidgetsToAPng)
{
    juce::Image snapshot;
    {
        // The sheet lives only inside this scope, so it is gone before the fixture clears the
        // default look and feel.
        WidgetSheet sheet (*lookAndFeel, processor);
        // A change since the compare copy: the bar lights "A", enables "Copy" and dims the
        // preset's name.
        auto* parameter = processor.getParameters().getFirst();
        parameter->setValueNotifyingHost (parameter->getValue() + 0.1f);
        processor.getValueTreeState().copyState();
        // Runs the messages the parameter change and state copy queued, before the snapshot is
        // taken.
        zr::tz::testing::dispatchPendingMessages();
        snapshot = sheet.createComponentSnapshot (sheet.getLocalBounds());
    }

    ASSERT_EQ (sheetWidth, snapshot.getWidth());
    EXPECT_EQ (juce::Colour (0xff147ec1), snapshot.getPixelAt (230, 78)) << "the link button that is on";
    // Three pixels down and ten across from the menu's corner, inside the 2-pixel border, is
    // expected to show the menu body colour.
    EXPECT_EQ (juce::Colour (0xff223039), snapshot.getPixelAt (menuArea.getX() + 10, menuArea.getY() + 3))
        << "menu body";

    const auto file = juce::File (VARNOTH_SAMPLE_OUTPUT_DIR).getChildFile ("look-and-feel-widgets.png");
    // FileOutputStream appends to an existing file, so the old one is removed first to write a
    // fresh PNG.
    file.deleteFile();
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (snapshot, out));
    }
    EXPECT_EQ (sheetWidth, juce::ImageFileFormat::loadFrom (file).getWidth());
    std::cout << "look-and-feel widgets: " << file.getFullPathName() << std::endl;
}
} // namespace
