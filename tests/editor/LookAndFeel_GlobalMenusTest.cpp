/*
 * Pixel and size tests for the global look and feel's popup menus, tab bars, corner resizer and
 * call-out box. MenuDrawing draws a single popup item into a 200 x 72 black image through the
 * fixture's lookAndFeel. The other tests use renderImage with a direct drawing call, or
 * renderComponent on real JUCE components. Sampled pixels are compared with menuFrame, menuBody,
 * white or black. The size tests compare this look and feel's answers with JUCE's LookAndFeel_V4
 * results, called on the same object.
 */
#include "LookAndFeelDrawingTesting.h"

#include <ostream>

namespace
{
using zr::tz::testing::isNear;
using zr::tz::testing::isUniform;
using zr::tz::testing::LookAndFeelDrawingTest;
using zr::tz::testing::maxRedIn;
using zr::tz::testing::renderComponent;
using zr::tz::testing::renderImage;

// The frame colour expected on the menu background's edge and in separators, blended into the
// black backdrop.
const juce::Colour menuFrame {0xff4e5961};
const juce::Colour menuBody {0xff223039};

class MenuDrawing : public LookAndFeelDrawingTest
{
protected:
    /** One menu item of the given area drawn on black. */
    juce::Image drawItem (juce::Rectangle<int> area, bool isSeparator, bool isActive, bool isHighlighted,
                          bool isTicked = false, bool hasSubMenu = false, const juce::String& text = "Presets")
    {
        // 72 rows leave room above and below a 24-high item placed at y 24, so the highlight's
        // overhang at rows 23 and 48 can be seen.
        return renderImage (200, 72, black,
                            [&] (juce::Graphics& g)
                            {
                                // No shortcut text, icon or text colour is passed.
                                lookAndFeel->drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked,
                                                                hasSubMenu, text, {}, nullptr, nullptr);
                            });
    }
};

//==============================================================================
struct ItemSizeCase
{
    const char* label;
    bool isSeparator;
    int standardHeight;
    int expectedHeight;
};

void PrintTo (const ItemSizeCase& c, std::ostream* os)
{
    *os << c.label;
}

// Items always come out 24 high and separators 1 high, whether or not a standard height of 30 is
// asked for.
const ItemSizeCase itemSizeCases[] = {
    {"ItemWithoutStandardHeight", false, 0, 24},
    {"ItemWithStandardHeight", false, 30, 24},
    {"SeparatorWithoutStandardHeight", true, 0, 1},
    {"SeparatorWithStandardHeight", true, 30, 1},
};

class PopupItemSize : public MenuDrawing, public ::testing::WithParamInterface<ItemSizeCase>
{
};

TEST_P (PopupItemSize, HeightIsFixedWidthIsJuces)
{
    const auto& c = GetParam();
    int juceWidth = 0;
    int juceHeight = 0;
    // The qualified call bypasses virtual dispatch and returns JUCE's own base result for the same
    // text.
    lookAndFeel->juce::LookAndFeel_V4::getIdealPopupMenuItemSize ("Restore factory presets", c.isSeparator,
                                                                  c.standardHeight, juceWidth, juceHeight);
    int width = 0;
    int height = 0;
    lookAndFeel->getIdealPopupMenuItemSize ("Restore factory presets", c.isSeparator, c.standardHeight, width, height);

    EXPECT_EQ (c.expectedHeight, height);
    EXPECT_EQ (juceWidth, width);
    // Guards against both calls returning 0, which would let the width comparison pass trivially.
    EXPECT_GT (width, 0);
}

INSTANTIATE_TEST_SUITE_P (Kinds, PopupItemSize, ::testing::ValuesIn (itemSizeCases),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.label); });

//==============================================================================
// An item at (0, 24) 200 x 24. A highlight covers x 1..198 and y 23..48, one row beyond the item
// on each side so that neighbouring highlights meet.
struct HighlightCase
{
    const char* label;
    bool active;
    bool highlighted;
    bool expectHighlight;
    // With a highlight, this is the highest red the darkest text pixel may reach. Without one, it
    // is the expected brightest red: 0xff for full alpha, or 0x80 for half.
    int expectedTextRed;
};

void PrintTo (const HighlightCase& c, std::ostream* os)
{
    *os << c.label;
}

const HighlightCase highlightCases[] = {
    {"HighlightedActive", true, true, true, 0x02},
    {"PlainActive", true, false, false, 0xff},
    {"HighlightedInactiveIsNotHighlighted", false, true, false, 0x80},
    {"PlainInactiveIsHalfAlpha", false, false, false, 0x80},
};

class PopupItemHighlight : public MenuDrawing, public ::testing::WithParamInterface<HighlightCase>
{
};

TEST_P (PopupItemHighlight, ReachesOneRowBeyondTheItem)
{
    const auto& c = GetParam();
    const auto image = drawItem ({0, 24, 200, 24}, false, c.active, c.highlighted);

    const auto highlight = c.expectHighlight ? juce::Colours::white : black;
    // (1, 23) and (198, 48) are the highlight's corners. Columns 0 and 199 and rows 22 and 49 lie
    // just outside it.
    EXPECT_EQ (highlight, image.getPixelAt (1, 23));
    EXPECT_EQ (highlight, image.getPixelAt (198, 48));
    EXPECT_EQ (highlight, image.getPixelAt (190, 36));
    EXPECT_EQ (black, image.getPixelAt (0, 36));
    EXPECT_EQ (black, image.getPixelAt (199, 36));
    EXPECT_EQ (black, image.getPixelAt (100, 22));
    EXPECT_EQ (black, image.getPixelAt (100, 49));

    // The text: dark on the highlight, else white at full or half alpha over black.
    const juce::Rectangle<int> textArea {23, 25, 60, 22};
    if (c.expectHighlight)
    {
        int darkest = 255;
        for (auto y = textArea.getY(); y < textArea.getBottom(); ++y)
            for (auto x = textArea.getX(); x < textArea.getRight(); ++x)
                darkest = juce::jmin (darkest, static_cast<int> (image.getPixelAt (x, y).getRed()));
        // On the white highlight the text must include at least one pixel this dark, allowing 4
        // for antialiasing.
        EXPECT_LE (darkest, c.expectedTextRed + 4);
    }
    else
    {
        EXPECT_NEAR (c.expectedTextRed, maxRedIn (image, textArea), 4);
    }
}

INSTANTIATE_TEST_SUITE_P (States, PopupItemHighlight, ::testing::ValuesIn (highlightCases),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.label); });

// The item (0, 24) 200 x 24 works in x 6..193; the icon column is the first 17 pixels of it,
// the submenu arrow sits at its right end.
struct DecorationCase
{
    const char* label;
    bool ticked;
    bool subMenu;
};

void PrintTo (const DecorationCase& c, std::ostream* os)
{
    *os << c.label;
}

const DecorationCase decorationCases[] = {
    {"Plain", false, false},
    {"Ticked", true, false},
    {"WithSubMenu", false, true},
};

class PopupItemDecoration : public MenuDrawing, public ::testing::WithParamInterface<DecorationCase>
{
};

TEST_P (PopupItemDecoration, TickLeftArrowRight)
{
    const auto& c = GetParam();
    const auto image = drawItem ({0, 24, 200, 24}, false, true, false, c.ticked, c.subMenu);

    // x 6..21 is the icon column. A red above 200 there means a tick was drawn.
    EXPECT_EQ (c.ticked, maxRedIn (image, {6, 25, 16, 22}) > 200);
    // x 180..193 is the right end of the working area, where the submenu arrow sits.
    EXPECT_EQ (c.subMenu, maxRedIn (image, {180, 25, 14, 22}) > 200);
}

INSTANTIATE_TEST_SUITE_P (Kinds, PopupItemDecoration, ::testing::ValuesIn (decorationCases),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.label); });

// A separator item is 1 high: a 1.5-pixel line across the whole width, centred on its top row.
TEST_F (MenuDrawing, SeparatorIsALineAcrossTheWholeWidth)
{
    const auto image = drawItem ({0, 10, 200, 1}, true, true, false);
    // A 1.5-pixel line centred on row 10 spans y 9.25 to 10.75, so rows 9 and 10 are each
    // three-quarters covered with the frame colour.
    const auto threeQuarters = black.interpolatedWith (menuFrame, 0.75f);

    for (const auto x : {0, 100, 199})
    {
        EXPECT_TRUE (isNear (threeQuarters, image.getPixelAt (x, 9))) << x;
        EXPECT_TRUE (isNear (threeQuarters, image.getPixelAt (x, 10))) << x;
        EXPECT_EQ (black, image.getPixelAt (x, 8)) << x;
        EXPECT_EQ (black, image.getPixelAt (x, 11)) << x;
    }
}

TEST_F (MenuDrawing, BackgroundIsAFrameAroundTheBody)
{
    const auto image =
        renderImage (200, 100, black, [&] (juce::Graphics& g) { lookAndFeel->drawPopupMenuBackground (g, 200, 100); });

    // Column 0 is pure frame, column 1 is a half blend, and column 2 is body. The bottom row is
    // framed too.
    EXPECT_EQ (menuFrame, image.getPixelAt (0, 50));
    EXPECT_TRUE (isNear (menuFrame.interpolatedWith (menuBody, 0.5f), image.getPixelAt (1, 50)));
    EXPECT_EQ (menuBody, image.getPixelAt (2, 50));
    EXPECT_EQ (menuBody, image.getPixelAt (100, 50));
    EXPECT_EQ (menuFrame, image.getPixelAt (100, 99));
}

//==============================================================================
struct TabWidthCase
{
    // The tab cases show the width as the bar width divided by the tab count, rounded down, plus
    // 2: 301 / 3 = 100 gives 102, and 250 / 4 = 62 gives 64.
    int barWidth;
    int numTabs;
    int expectedWidth;
};

void PrintTo (const TabWidthCase& c, std::ostream* os)
{
    *os << c.numTabs << " tabs in " << c.barWidth;
}

const TabWidthCase tabWidthCases[] = {
    {300, 3, 102},
    {301, 3, 102},
    {100, 1, 102},
    {250, 4, 64},
};

class TabWidth : public MenuDrawing, public ::testing::WithParamInterface<TabWidthCase>
{
};

TEST_P (TabWidth, SharesTheBarEquallyWhateverTheText)
{
    const auto& c = GetParam();
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    bar.setSize (c.barWidth, 30);
    for (auto i = 0; i < c.numTabs; ++i)
        bar.addTab (i == 0 ? "A rather long tab name" : "B", juce::Colours::grey, -1);

    for (auto i = 0; i < c.numTabs; ++i)
        EXPECT_EQ (c.expectedWidth, lookAndFeel->getTabButtonBestWidth (*bar.getTabButton (i), 30)) << i;
    EXPECT_EQ (1, lookAndFeel->getTabButtonOverlap (30));
}

// There is no name lambda here, so instances are numbered and PrintTo describes each case in the
// output.
INSTANTIATE_TEST_SUITE_P (Bars, TabWidth, ::testing::ValuesIn (tabWidthCases));

// The tabs fill their buttons (this look and feel's base leaves no space around them); JUCE
// shades the bar's lower edge behind them, so the samples keep above it.
TEST_F (MenuDrawing, FrontTabIsSolidWhiteOthersAreFramedBodies)
{
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    bar.setSize (300, 30);
    bar.addTab ("SUB", juce::Colours::grey, -1);
    bar.addTab ("solo;linked", juce::Colours::grey, -1);
    // addTab sets only the button text, so the component name "solo;linked" is set separately.
    bar.getTabButton (1)->setName ("solo;linked");
    // false means the tab change sends no change message.
    bar.setCurrentTabIndex (1, false);

    const auto image = renderComponent (bar, black);
    const auto back = bar.getTabButton (0)->getBounds();
    const auto front = bar.getTabButton (1)->getBounds();

    // The back tab's frame is 2 pixels wide at the sides and 2 rows high at the top, judging by
    // columns x and x + 1 and row 1 against the body at x + 2 and row 2.
    EXPECT_EQ (juce::Colour (0xff2b4759), image.getPixelAt (back.getX(), 15)) << "2-pixel frame";
    EXPECT_EQ (juce::Colour (0xff2b4759), image.getPixelAt (back.getX() + 1, 15));
    EXPECT_EQ (juce::Colour (0xff2b4759), image.getPixelAt (back.getX() + 20, 1));
    EXPECT_EQ (juce::Colour (0xff1b303f), image.getPixelAt (back.getX() + 2, 15)) << "body";
    EXPECT_EQ (juce::Colour (0xff1b303f), image.getPixelAt (back.getX() + 20, 2));
    EXPECT_TRUE (isNear (black, image.getPixelAt (back.getX(), 0))) << "rounded top corner";
    EXPECT_EQ (juce::Colour (0xff2b4759), image.getPixelAt (back.getX(), 29)) << "squared bottom corner";
    EXPECT_EQ (juce::Colours::white, image.getPixelAt (front.getX() + 3, 15));
    EXPECT_EQ (juce::Colours::white, image.getPixelAt (front.getRight() - 3, 15));
    // The samples are trimmed clear of the frame and of JUCE's shading at the bar's lower edge.
    EXPECT_GT (maxRedIn (image, back.withTrimmedTop (8).withTrimmedBottom (4).reduced (8, 0)), 120) << "tab text";
}

TEST_F (MenuDrawing, TabBarBackgroundIsAWhiteLineAlongTheBottom)
{
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    bar.setSize (300, 30);
    const auto image =
        renderImage (300, 30, black, [&] (juce::Graphics& g) { lookAndFeel->drawTabbedButtonBarBackground (bar, g); });

    for (const auto x : {0, 150, 299})
    {
        // Only the bottom two rows, 28 and 29, are drawn. Row 27 stays black.
        EXPECT_TRUE (isNear (juce::Colours::white, image.getPixelAt (x, 28))) << x;
        EXPECT_TRUE (isNear (juce::Colours::white, image.getPixelAt (x, 29))) << x;
        EXPECT_EQ (black, image.getPixelAt (x, 27)) << x;
    }
}

//==============================================================================
TEST_F (MenuDrawing, CornerResizerDrawsNothing)
{
    juce::Component window;
    window.setSize (200, 200);
    // No constrainer is given.
    juce::ResizableCornerComponent resizer (&window, nullptr);
    resizer.setSize (16, 16);

    EXPECT_TRUE (isUniform (renderComponent (resizer, black), black));
}

TEST_F (MenuDrawing, CallOutBoxShowsOnlyItsContent)
{
    juce::Component parent;
    parent.setSize (400, 400);
    juce::Component content;
    content.setSize (60, 40);
    // The 60 x 40 content points at a 10 x 10 target inside a 400 x 400 parent.
    juce::CallOutBox box (content, {150, 150, 10, 10}, &parent);

    // A zero border, together with the all-black render, shows that nothing is drawn around the
    // content.
    EXPECT_EQ (0, lookAndFeel->getCallOutBoxBorderSize (box));
    EXPECT_TRUE (isUniform (renderComponent (box, black), black));
}
} // namespace
