/*
 * Tests InfoMenu, the round button in the main component's menu bar whose popup holds a version
 * line, an update check, a website and a manual. Ids are given to items when buildMenu runs, and
 * performItem runs the item with that id. Items can run an action, or hand a web address or a file
 * to the process-wide launcher. In this run that launcher is the recorder from launches(), so
 * tests read what would have been opened. Other tests render the button to check its circle and
 * drawn letter. Under a display, they check that the popup opens inside the owning component and
 * that dismissing it or closing the window runs nothing.
 */
#include "MenuBarTestSupport.h"
#include "RecordingLauncher.h"

#include <IMainComponent.h>
#include <InfoMenu.h>
#include <PlatformFolders.h>
#include <ProductInfo.h>
#include <VarnothProcessor.h>

#include <optional>

namespace
{
using namespace zr::tz;
using namespace zr::tz::testing;

/** A main component of the product's size over a fake update check; messages are kept. */
class InfoTestPanel : public IMainComponent
{
public:
    InfoTestPanel (IPlugin& processorToUse, std::shared_ptr<UpdateAnswers> answers)
        : IMainComponent (processorToUse, std::make_unique<FakeUpdateService> (std::move (answers)))
    {
        setSize (765, 597);
        setVisible (true);
    }

    int messagesShown = 0;

protected:
    void showMessageBox (const juce::MessageBoxOptions&) override { ++messagesShown; }
};

// Built with fromUTF8 because the literal holds UTF-8 bytes for its final character.
const juce::String checkForUpdatesText = juce::String::fromUTF8 ("Check for Updates\xe2\x80\xa6");

class InfoMenuInBar : public ::testing::Test
{
protected:
    InfoMenuInBar()
    {
        // The recorder is shared by all tests, so it is emptied before each one.
        launches().clear();
        panel.emplace (processor, answers);
    }

    InfoMenu& infoMenu()
    {
        auto* found = dynamic_cast<InfoMenu*> (findNamed (*panel, "info menu"));
        EXPECT_NE (found, nullptr);
        return *found;
    }

    varnoth::v1::VarnothProcessor processor;
    std::shared_ptr<UpdateAnswers> answers = std::make_shared<UpdateAnswers>();
    std::optional<InfoTestPanel> panel;
};

TEST_F (InfoMenuInBar, ListsTheVersionLineThenUpdateCheckWebsiteAndManualBetweenSeparators)
{
    // Items are listed in order with the ids buildMenu gives them; "-" marks each separator.
    const auto expected =
        "v" + juce::String (product::versionString) + "#1!|-|" + checkForUpdatesText + "#2|-|Website#3|-|Manual#4";
    EXPECT_EQ (describeMenu (infoMenu().buildMenu()), expected);
    EXPECT_EQ (infoMenu().getItem (0).text, "v1.4");
    EXPECT_EQ (infoMenu().getText(), "i");
}

// Id 2 is the update check. The first run finds an update, and the second finds none, shows one
// message and hides the button again.
TEST_F (InfoMenuInBar, UpdateItemRunsTheMainComponentsManualCheck)
{
    answers->onlineAnswer = true;
    infoMenu().buildMenu();
    infoMenu().performItem (2);
    ASSERT_TRUE (zr::tz::testing::waitForUpdateCheck (*panel));
    EXPECT_EQ (answers->onlineChecks.load(), 1);
    EXPECT_TRUE (findNamed (*panel, "UpdateOverlay")->isVisible());
    EXPECT_TRUE (findNamed (*panel, "button update")->isVisible());

    answers->onlineAnswer = false;
    infoMenu().performItem (2);
    ASSERT_TRUE (zr::tz::testing::waitForUpdateCheck (*panel));
    EXPECT_EQ (answers->onlineChecks.load(), 2);
    EXPECT_EQ (panel->messagesShown, 1);
    EXPECT_FALSE (findNamed (*panel, "button update")->isVisible());
    EXPECT_TRUE (launches().webPages.isEmpty());
}

TEST_F (InfoMenuInBar, WebsiteOpensTheFixedHomePageAndManualTheManualInTheCommonDataFolder)
{
    infoMenu().buildMenu();
    // Id 3 is the website and id 4 the manual, opened as a file under the common application data
    // folder.
    infoMenu().performItem (3);
    EXPECT_EQ (launches().webPages, juce::StringArray ("https://www.example.com/"));
    EXPECT_TRUE (launches().documents.isEmpty());

    infoMenu().performItem (4);
    ASSERT_EQ (launches().documents.size(), 1);
    EXPECT_EQ (launches().documents[0],
               PlatformFolders::commonApplicationData().getChildFile ("Corvanta/varnoth-manual.pdf"));
    EXPECT_EQ (launches().webPages.size(), 1) << "the manual is a document, not a web page";
    EXPECT_EQ (answers->onlineChecks.load(), 0);
}

// The version line (id 1), an unused 0, one past the last id (5) and -1 all do nothing.
TEST_F (InfoMenuInBar, VersionLineAndUnknownIdsDoNothing)
{
    infoMenu().buildMenu();
    for (const auto id : {0, 1, 5, -1})
        infoMenu().performItem (id);
    EXPECT_TRUE (launches().webPages.isEmpty());
    EXPECT_TRUE (launches().documents.isEmpty());
    EXPECT_EQ (answers->onlineChecks.load(), 0);
}

TEST (InfoMenu, ItemsBeforeTheFirstOpeningHaveNoIdAndAreNumberedAgainAtEachOpening)
{
    // No owner is needed to build, number and run items.
    InfoMenu menu (nullptr);
    int runs = 0;
    menu.addItem ("first", [&runs] { ++runs; });
    menu.addItem ("note");
    menu.addItem ("note 2");
    menu.addItem ("page", juce::URL ("https://www.example.com/a"));
    // Until the first buildMenu, items have id -1, so performItem(-1) must not match them.
    EXPECT_EQ (menu.getItem (0).id, -1);
    menu.performItem (-1);
    EXPECT_EQ (runs, 0) << "no item is chosen before the menu numbered them";

    // No separator at the top; plain lines follow each other without one.
    EXPECT_EQ (describeMenu (menu.buildMenu()), "first#1|note#2!|note 2#3!|-|page#4");

    // After clearing, the next build numbers items from 1 again.
    menu.clearItems();
    menu.addItem ("again", [&runs] { runs += 10; });
    EXPECT_EQ (describeMenu (menu.buildMenu()), "again#1");
    menu.performItem (1);
    EXPECT_EQ (runs, 10);

    // Only one item exists, so index 1 is out of range and gives an empty, disabled item with id 0
    // and no action.
    const auto outside = menu.getItem (1);
    EXPECT_TRUE (outside.text.isEmpty());
    EXPECT_FALSE (outside.enabled);
    EXPECT_TRUE (outside.url.isEmpty());
    EXPECT_EQ (outside.id, 0);
    EXPECT_FALSE (static_cast<bool> (outside.action));
}

TEST (InfoMenu, DocumentPathReachesTheLauncherUnchangedWhateverItHolds)
{
    launches().clear();
    // Quotes, $(…), backticks, an apostrophe, "+", "%", "#" and "?" must all survive the trip
    // through a URL and back into a file path.
    const auto folder = PlatformFolders::commonApplicationData().getChildFile ("odd \"name\" $(touch x) `y`;&");
    const auto document = folder.getChildFile ("it's a+b 100% #manual?.pdf");
    InfoMenu menu (nullptr);
    menu.addItem ("Manual", juce::URL (document));
    menu.buildMenu();
    menu.performItem (1);
    ASSERT_EQ (launches().documents.size(), 1);
    EXPECT_EQ (launches().documents[0].getFullPathName(), document.getFullPathName());
    EXPECT_TRUE (launches().webPages.isEmpty());
}

/** The button rendered at 40 by 40 pixels on a transparent image. */
juce::Image renderButton (const juce::String& text)
{
    InfoMenu menu (nullptr);
    menu.setSize (40, 40);
    menu.setText (text);
    // With nothing else painting, pixels outside the button's strokes stay fully transparent.
    return menu.createComponentSnapshot (menu.getLocalBounds(), true, 1.0f);
}

// Takes the largest alpha among nearby points, allowing for antialiased edges that shift by one
// pixel.
float strongestAlpha (const juce::Image& image, std::initializer_list<juce::Point<int>> points)
{
    float strongest = 0.0f;
    for (const auto point : points)
        strongest = juce::jmax (strongest, image.getPixelAt (point.x, point.y).getFloatAlpha());
    return strongest;
}

TEST (InfoMenu, PaintsAWhiteCircleWithADrawnIAsDotAndStem)
{
    const auto image = renderButton ("i");
    // The outline runs through the edge midpoints.
    for (const auto point : {juce::Point<int> (20, 0), juce::Point<int> (0, 20), juce::Point<int> (39, 20)})
        EXPECT_GT (strongestAlpha (image, {point, point.translated (0, 1), point.translated (1, 0)}), 0.5f)
            << point.toString();
    // (20, 24) falls inside the stem; equal red and blue show it is not tinted.
    const auto white = image.getPixelAt (20, 24);
    EXPECT_GT (white.getFloatAlpha(), 0.5f);
    EXPECT_EQ (white.getRed(), white.getBlue()) << "white, not tinted";

    // Dot from 23 % to 33 % of the height, stem from 40 % to 75 %, both at the centre.
    EXPECT_GT (strongestAlpha (image, {{19, 11}, {20, 11}}), 0.5f) << "dot";
    EXPECT_GT (strongestAlpha (image, {{19, 25}, {20, 25}}), 0.5f) << "stem";
    EXPECT_LT (strongestAlpha (image, {{19, 14}, {20, 14}}), 0.1f) << "gap between dot and stem";
    EXPECT_LT (strongestAlpha (image, {{19, 32}, {20, 32}}), 0.1f) << "below the stem";
    EXPECT_LT (strongestAlpha (image, {{10, 20}, {30, 20}, {20, 6}}), 0.1f) << "inside the circle";
}

// Any text other than "i" is drawn as a glyph. The result must have ink, differ from the drawn "i"
// in more than 10 pixels, and keep the circle's top edge.
TEST (InfoMenu, OtherTextIsDrawnAsACharacterNotAsStrokes)
{
    const auto drawnI = renderButton ("i");
    const auto question = renderButton ("?");
    int inkInside = 0;
    int differences = 0;
    for (int y = 5; y < 35; ++y)
        for (int x = 5; x < 35; ++x)
        {
            if (question.getPixelAt (x, y).getAlpha() > 128)
                ++inkInside;
            if (question.getPixelAt (x, y) != drawnI.getPixelAt (x, y))
                ++differences;
        }
    EXPECT_GT (inkInside, 10);
    EXPECT_GT (differences, 10);
    EXPECT_GT (question.getPixelAt (20, 0).getFloatAlpha() + question.getPixelAt (20, 1).getFloatAlpha(), 0.5f)
        << "the circle is drawn around any text";
}

TEST_F (InfoMenuInBar, PressOpensThePopupInTheOwnerBelowTheButtonAndADismissalDoesNothing)
{
    if (! hasDisplay())
        GTEST_SKIP() << "A popup menu needs a display";

    // A popup needs the panel on the desktop to find a place to open.
    panel->addToDesktop (0);
    const auto childrenBefore = panel->getNumChildComponents();
    clickAt (*panel, panel->getLocalPoint (&infoMenu(), juce::Point<int> (8, 8)));
    ASSERT_GT (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    // The popup is added as a child of the panel, not as a window of its own.
    ASSERT_EQ (panel->getNumChildComponents(), childrenBefore + 1) << "the popup lies inside the main component";
    const auto* popup = panel->getChildComponent (panel->getNumChildComponents() - 1);
    const auto buttonBottom = panel->getLocalPoint (&infoMenu(), juce::Point<int> (0, infoMenu().getHeight()));
    // The button sits near the right edge, so the popup opens leftwards from its corner.
    EXPECT_NEAR (popup->getY(), buttonBottom.y, 4) << popup->getBounds().toString();
    EXPECT_NEAR (popup->getRight(), buttonBottom.x, 4) << popup->getBounds().toString();

    // Dismissing chooses no item, so nothing may be launched or checked.
    juce::PopupMenu::dismissAllActiveMenus();
    dispatchPendingMessages();
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_TRUE (launches().webPages.isEmpty());
    EXPECT_TRUE (launches().documents.isEmpty());
    EXPECT_EQ (answers->onlineChecks.load(), 0);
    panel->removeFromDesktop();
}

TEST_F (InfoMenuInBar, ClosingTheWindowWithThePopupOpenDropsTheChoice)
{
    if (! hasDisplay())
        GTEST_SKIP() << "A popup menu needs a display";

    panel->addToDesktop (0);
    infoMenu().showMenu();
    ASSERT_GT (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

    // Destroying the panel with the popup open must close the popup without running any item.
    panel.reset();
    dispatchPendingMessages();
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_EQ (answers->onlineChecks.load(), 0);
    EXPECT_TRUE (launches().webPages.isEmpty());
}
} // namespace
