/*
 * Tests the update overlay on its own and inside the main component. A fixture places an
 * UpdateOverlay at the size the main component gives it, then finds its children by name or type.
 * The tests cover the column layout, the colours and the notes font, the wording of the version
 * label, and how received notes become plain text, with each <br> turned into a line break. They
 * also check what the two buttons do. Launches go to the run's recording launcher, which each test
 * empties first, so the website button is judged by its list of web pages. Two further tests drive
 * the overlay through a main component whose message boxes are only counted, once with a fake
 * update service and once with a real check that cannot connect.
 */
#include "EditorTestSupport.h"
#include "RecordingLauncher.h"

#include <IMainComponent.h>
#include <PluginUpdateService.h>
#include <ProductInfo.h>
#include <UpdateOverlay.h>
#include <VarnothProcessor.h>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace
{
using namespace zr::tz;
using namespace zr::tz::testing;

// The only page the website button may open, whatever links appear in the notes.
const juce::String accountPage {"https://www.example.com/my-account/"};

class UpdateOverlayTest : public ::testing::Test
{
protected:
    UpdateOverlayTest()
    {
        // The launcher is shared by the whole run, so each test starts with it empty.
        launches().clear();
        // The size the main component gives it in the product's window.
        overlay.setBounds (0, 56, 765, 541);
        overlay.setVisible (true);
    }

    // When the name is not found, a failure is recorded and the overlay itself is returned, so
    // callers still get a reference instead of dereferencing null.
    juce::Component& child (const juce::String& name)
    {
        auto* found = findNamed (overlay, name);
        EXPECT_NE (found, nullptr) << name;
        return found != nullptr ? *found : overlay;
    }

    // If the label is missing, child returns the overlay, and the reference cast throws
    // std::bad_cast, which gtest reports as a failure.
    juce::String labelText() { return dynamic_cast<juce::Label&> (child ("IntroductoryLabel")).getText(); }

    juce::TextEditor& notes()
    {
        // The notes box is the first TextEditor child. On failure, a static empty editor is
        // returned, so callers still get a reference.
        for (auto* component : overlay.getChildren())
            if (auto* editor = dynamic_cast<juce::TextEditor*> (component))
                return *editor;
        ADD_FAILURE() << "no text box";
        static juce::TextEditor none;
        return none;
    }

    void press (const juce::String& buttonName)
    {
        auto& button = child (buttonName);
        // clickAt must reach the named button itself. If another component covers the button, the
        // click lands on that component instead and the test fails.
        EXPECT_EQ (clickAt (overlay, button.getBounds().getCentre()), &button) << buttonName;
    }

    UpdateOverlay overlay {juce::URL (accountPage)};
};

TEST_F (UpdateOverlayTest, PlacesLabelNotesAndButtonsInAColumn)
{
    EXPECT_EQ (overlay.getName(), "UpdateOverlay");
    // Each row in the 765-wide overlay has a 25-pixel margin on either side, which gives a width
    // of 715. The label runs from y 30 to 50 and the notes from 60 to 260. The buttons sit at 270
    // and 304, each 24 pixels high, with 10-pixel gaps between rows.
    EXPECT_EQ (child ("IntroductoryLabel").getBounds(), juce::Rectangle<int> (25, 30, 715, 20));
    EXPECT_EQ (notes().getBounds(), juce::Rectangle<int> (25, 60, 715, 200));
    EXPECT_EQ (child ("Update from the website").getBounds(), juce::Rectangle<int> (25, 270, 715, 24));
    EXPECT_EQ (child ("Hide").getBounds(), juce::Rectangle<int> (25, 304, 715, 24));
    EXPECT_EQ (dynamic_cast<juce::Button&> (child ("Hide")).getButtonText(), "Hide");

    EXPECT_TRUE (notes().isReadOnly());
    EXPECT_TRUE (notes().isMultiLine());
    EXPECT_TRUE (labelText().isEmpty());
    EXPECT_TRUE (notes().isEmpty());

    // One long line of notes wraps inside the box's width.
    overlay.setVersionInfo ("1.4", "1.5", juce::String::repeatedString ("word ", 200));
    // Two hundred words in one line only take more than three lines of the font's height if the
    // box wraps them. The text must also stay within the box's width.
    EXPECT_GT (notes().getTextHeight(), 3 * juce::roundToInt (notes().getFont().getHeight()));
    EXPECT_LE (notes().getTextWidth(), notes().getWidth());
}

TEST_F (UpdateOverlayTest, PaintsItsDarkBlueAndButtonsCarryTheirColourAndTheNotesTheirFont)
{
    const auto image = overlay.createComponentSnapshot (overlay.getLocalBounds());
    // One point near the top-left and one near the bottom both carry the background colour, so the
    // whole panel is filled.
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colour (0xff02243b));
    EXPECT_EQ (image.getPixelAt (400, 500), juce::Colour (0xff02243b));
    for (const auto& name : {"Update from the website", "Hide"})
        EXPECT_EQ (child (name).findColour (juce::TextButton::buttonColourId), juce::Colour (0xff1e2f3b)) << name;

    overlay.setVersionInfo ("1.4", "1.5", "Notes");
    const auto font = notes().getFont();
    EXPECT_EQ (font.getTypefaceName(), "Alternate");
    EXPECT_FLOAT_EQ (font.getHeight(), 16.25f);
    EXPECT_FALSE (font.isBold());
    EXPECT_FALSE (font.isItalic());
}

// latest is the newest version reported, and received is the notes in UTF-8 as they arrive. shown
// is the expected text of the notes box, and label is the expected text of the label.
struct NotesCase
{
    const char* name;
    const char* latest;
    const char* received;
    const char* shown;
    const char* label;
};

void PrintTo (const NotesCase& c, std::ostream* os)
{
    *os << c.name;
}

class UpdateOverlayNotes : public UpdateOverlayTest, public ::testing::WithParamInterface<NotesCase>
{
};

TEST_P (UpdateOverlayNotes, ShowTheVersionsAndTheNotesAsPlainTextWithLineBreaks)
{
    // The installed version is 1.4 in every case, which is why each expected label ends with "(you
    // have 1.4)".
    overlay.setVersionInfo ("1.4", GetParam().latest, juce::String::fromUTF8 (GetParam().received));
    EXPECT_EQ (labelText(), juce::String::fromUTF8 (GetParam().label));
    EXPECT_EQ (notes().getText(), juce::String::fromUTF8 (GetParam().shown));
}

// BlankLine shows that each <br> becomes exactly one newline, including consecutive and trailing
// ones. MarkupStaysText shows that other tags and a link are kept as literal characters, and that
// non-ASCII UTF-8 passes through unchanged.
INSTANTIATE_TEST_SUITE_P (
    Cases, UpdateOverlayNotes,
    ::testing::Values (NotesCase {"TwoSentences", "1.5", "Faster.<br>Smaller.", "Faster.\nSmaller.",
                                  "An update is available: version 1.5 (you have 1.4)"},
                       NotesCase {"Empty", "1.5", "", "", "An update is available: version 1.5 (you have 1.4)"},
                       NotesCase {"BlankLine", "2.0.1", "One<br><br>Two<br>", "One\n\nTwo\n",
                                  "An update is available: version 2.0.1 (you have 1.4)"},
                       NotesCase {"MarkupStaysText", "1.5", "<b>bold</b> <a href=\"file:///bin/sh\">x</a> caf\xc3\xa9",
                                  "<b>bold</b> <a href=\"file:///bin/sh\">x</a> caf\xc3\xa9",
                                  "An update is available: version 1.5 (you have 1.4)"}),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (UpdateOverlayTest, NewInformationReplacesTheOld)
{
    overlay.setVersionInfo ("1.4", "1.5", "Faster.<br>Smaller.");
    // The second call replaces both the label and the notes instead of adding to them.
    overlay.setVersionInfo ("1.4", "1.6", "Quieter.");
    EXPECT_EQ (labelText(), "An update is available: version 1.6 (you have 1.4)");
    EXPECT_EQ (notes().getText(), "Quieter.");
}

TEST_F (UpdateOverlayTest, HideHidesThePanelAndOpensNothing)
{
    press ("Hide");
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_TRUE (launches().webPages.isEmpty());
}

TEST_F (UpdateOverlayTest, WebsiteButtonOpensTheAccountPageAndThePanelStays)
{
    // The notes contain a link to another site. The button must still open only the account page,
    // and no document.
    overlay.setVersionInfo ("1.4", "1.5", "<a href=\"https://elsewhere.example.org/\">x</a>");
    press ("Update from the website");
    EXPECT_EQ (launches().webPages, juce::StringArray (accountPage));
    EXPECT_TRUE (launches().documents.isEmpty());
    EXPECT_TRUE (overlay.isVisible());
}

/** The main component's manual check, answered by a fake or by a real update check. */
class OverlayPanel : public IMainComponent
{
public:
    OverlayPanel (IPlugin& processorToUse, std::unique_ptr<IUpdateService> updates)
        : IMainComponent (processorToUse, std::move (updates))
    {
        // The overlay sits at y 56 with a height of 541, which fills this 597-pixel height
        // exactly, as in the fixture's bounds.
        setSize (765, 597);
        setVisible (true);
    }

    int messagesShown = 0;

protected:
    // Message boxes are counted instead of shown, so the tests can assert that no alert appeared.
    void showMessageBox (const juce::MessageBoxOptions&) override { ++messagesShown; }
};

juce::Component& overlayOf (juce::Component& panel)
{
    return *findNamed (panel, "UpdateOverlay");
}

TEST (UpdateOverlayInMainComponent, ASecondCheckReplacesTheTextsAndTheWebsiteButtonOpensTheAccountPage)
{
    launches().clear();
    varnoth::v1::VarnothProcessor processor;
    // The answers are shared with the fake service, so the test can change what it reports between
    // two checks.
    auto answers = std::make_shared<UpdateAnswers>();
    answers->onlineAnswer = true;
    OverlayPanel panel (processor, std::make_unique<FakeUpdateService> (answers));

    panel.checkForUpdates();
    ASSERT_TRUE (waitForUpdateCheck (panel));
    auto& overlay = overlayOf (panel);
    ASSERT_TRUE (overlay.isVisible());

    answers->latestVersion = "1.6";
    answers->releaseNotes = "Quieter.";
    panel.checkForUpdates();
    ASSERT_TRUE (waitForUpdateCheck (panel));
    EXPECT_EQ (dynamic_cast<juce::Label*> (findNamed (panel, "IntroductoryLabel"))->getText(),
               "An update is available: version 1.6 (you have 1.4)");
    // The notes box is the overlay's child at index 1.
    EXPECT_EQ (dynamic_cast<juce::TextEditor*> (overlay.getChildComponent (1))->getText(), "Quieter.");

    auto& websiteButton = *findNamed (panel, "Update from the website");
    // The button's centre is converted into the panel's coordinates, because the click is made on
    // the panel.
    clickAt (panel, panel.getLocalPoint (&websiteButton, websiteButton.getLocalBounds().getCentre()));
    EXPECT_EQ (launches().webPages, juce::StringArray (accountPage));
    EXPECT_TRUE (overlay.isVisible());

    auto& hideButton = *findNamed (panel, "Hide");
    clickAt (panel, panel.getLocalPoint (&hideButton, hideButton.getLocalBounds().getCentre()));
    EXPECT_FALSE (overlay.isVisible());
    // A found update must not raise an alert: the overlay alone reports it.
    EXPECT_EQ (panel.messagesShown, 0);
}

TEST (UpdateOverlayInMainComponent, WithoutAConnectionAStoredNewerVersionShowsTheOverlayNotTheAlert)
{
    varnoth::v1::VarnothProcessor processor;
    // Nothing listens on port 1 of this machine: the request fails at once.
    UpdateCheck check (juce::URL ("http://127.0.0.1:1/updates.json"), product::versionString, &processor);
    // A result stored before the check. When the connection fails, this stored newer version is
    // what the panel shows.
    check.storeResult ("1.5", "Faster.<br>Smaller.");

    OverlayPanel panel (processor, std::make_unique<PluginUpdateService> (check));
    panel.checkForUpdates();
    ASSERT_TRUE (waitForUpdateCheck (panel));

    EXPECT_TRUE (check.hasConnectionFailed());
    EXPECT_EQ (panel.messagesShown, 0);
    auto& overlay = overlayOf (panel);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (dynamic_cast<juce::Label*> (findNamed (panel, "IntroductoryLabel"))->getText(),
               "An update is available: version 1.5 (you have 1.4)");
    // Stored notes go through the same <br> conversion as notes that have just been received.
    EXPECT_EQ (dynamic_cast<juce::TextEditor*> (overlay.getChildComponent (1))->getText(), "Faster.\nSmaller.");
    EXPECT_TRUE (findNamed (panel, "button update")->isVisible());
}
} // namespace
