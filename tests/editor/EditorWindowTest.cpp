/*
 * Opens the plug-in's editor as a host would and checks its size and ratio, look and feel, hit
 * testing on a scaled window, drawing, the manual update check's message box, repainting and meter
 * updates. The EditorWindow fixture owns a processor and removes the stored window width, so each
 * test starts at the design size; open() takes the editor from the processor's factory as a shown
 * PluginEditor shell, and mainComponentOf finds the IMainComponent inside it. Tests that need real
 * windows skip without a display and deliver pending messages before they check. OfflinePanel puts
 * a fake update service behind the main component so the check runs without a network.
 */
#include "EditorTestSupport.h"

#include <IMainComponent.h>
#include <LookAndFeel_Global.h>
#include <PluginEditor.h>
#include <VarnothEditor.h>
#include <VarnothProcessor.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace zr::tz;
using zr::tz::testing::findNamed;

/** The window as a host opens it, through the processor's editor factory. */
class EditorWindow : public ::testing::Test
{
protected:
    EditorWindow()
    {
        // A recent answer keeps the automatic update check off the network.
        processor.markChecked();
        // A width kept from an earlier test, such as the one closed at 900, would otherwise reopen
        // the window at that size.
        processor.getPropertiesFile ("settings", SettingsClient::allUsers).removeValue (PluginEditor::widthKey);
    }

    // Ownership moves to the returned pointer only after the cast succeeds; an editor of another
    // type fails the test, is deleted here by editor, and the caller gets nullptr.
    std::unique_ptr<PluginEditor> open (varnoth::v1::VarnothProcessor& owner)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (owner.createEditorIfNeeded());
        auto* shell = dynamic_cast<PluginEditor*> (editor.get());
        EXPECT_NE (shell, nullptr);
        if (shell == nullptr)
            return nullptr;
        editor.release();
        shell->setVisible (true);
        return std::unique_ptr<PluginEditor> (shell);
    }

    std::unique_ptr<PluginEditor> open() { return open (processor); }

    // Searches only the shell's direct children and returns the first IMainComponent, or nullptr.
    static IMainComponent* mainComponentOf (PluginEditor& editor)
    {
        for (auto* child : editor.getChildren())
            if (auto* main = dynamic_cast<IMainComponent*> (child))
                return main;
        return nullptr;
    }

    // Editors opened in a test body are destroyed before the fixture, so this processor outlives
    // them; secondInstance is likewise declared before the editors that use it.
    varnoth::v1::VarnothProcessor processor;
};

TEST_F (EditorWindow, FactoryOpensTheShellAroundTheMainComponentAtTheDesignSize)
{
    EXPECT_TRUE (processor.hasEditor());
    auto editor = open();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getLocalBounds(), juce::Rectangle<int> (0, 0, 765, 597));
    auto* main = mainComponentOf (*editor);
    ASSERT_NE (main, nullptr);
    EXPECT_EQ (main->getBounds(), juce::Rectangle<int> (0, 0, 765, 597));
    EXPECT_NE (findNamed (*main, "button soft bypass"), nullptr);
}

TEST_F (EditorWindow, SetsTheWindowColoursOnItsOwnLookAndFeelWhichBecomesTheDefault)
{
    auto editor = open();
    auto* windowLookAndFeel = dynamic_cast<LookAndFeel_Global*> (&editor->getLookAndFeel());
    ASSERT_NE (windowLookAndFeel, nullptr);
    EXPECT_EQ (&juce::Desktop::getInstance().getDefaultLookAndFeel(), windowLookAndFeel);

    const std::pair<int, juce::uint32> colours[] = {
        {juce::Slider::thumbColourId, 0xffff0000},
        {LookAndFeel_Global::accentColourId, 0xffff0000},
        {LookAndFeel_Global::buttonOutlineColourId, 0x00000000},
        {juce::TextButton::textColourOnId, 0xffff0000},
        {juce::TextButton::textColourOffId, 0x99ffffff},
        {juce::DrawableButton::backgroundColourId, 0x00000000},
        {juce::DrawableButton::backgroundOnColourId, 0x00000000},
        {juce::Slider::trackColourId, 0xff515d64},
    };
    for (const auto& [colourId, argb] : colours)
        EXPECT_EQ (windowLookAndFeel->findColour (colourId).getARGB(), argb) << std::hex << colourId;
    EXPECT_EQ (windowLookAndFeel->findColour (juce::Label::textColourId).getARGB(), 0xffd3d3d3u)
        << "colours the window does not set keep the look and feel's own";
}

TEST_F (EditorWindow, EveryWindowGetsItsOwnLookAndFeelAndTheLatestIsTheDefault)
{
    varnoth::v1::VarnothProcessor secondInstance;
    auto first = open();
    auto second = open (secondInstance);
    EXPECT_NE (&first->getLookAndFeel(), &second->getLookAndFeel());
    // The desktop default follows the most recently opened window.
    EXPECT_EQ (&juce::Desktop::getInstance().getDefaultLookAndFeel(), &second->getLookAndFeel());
    EXPECT_NE (dynamic_cast<LookAndFeel_Global*> (&first->getLookAndFeel()), nullptr);
}

TEST_F (EditorWindow, ClosedAt900ReopensAt900By702)
{
    // The first editor is a temporary, destroyed at the end of this statement, so the second open
    // checks a size kept across closing: 597 × 900 / 765 ≈ 702.4, kept as 702.
    open()->setBoundsConstrained ({0, 0, 900, 702});
    auto editor = open();
    EXPECT_EQ (editor->getWidth(), 900);
    EXPECT_EQ (editor->getHeight(), 702);
}

TEST_F (EditorWindow, BypassButtonAnswersAtItsScaledPlaceInADoubledWindow)
{
    auto editor = open();
    // 1530 by 1194 is exactly twice the 765 by 597 design size.
    editor->setBoundsConstrained ({0, 0, 1530, 1194});
    auto* button = findNamed (*editor, "button soft bypass");
    ASSERT_NE (button, nullptr);

    // The button lies at (315, 23, 22, 22) in design pixels.
    EXPECT_EQ (zr::tz::testing::clickAt (*editor, {2 * 326, 2 * 34}), button);
    // The click reached the processor, not only the button.
    EXPECT_TRUE (processor.getSoftBypass());
    // Doubled, the button covers 630 to 674 by 46 to 90, so (652, 68) hits it and the unscaled
    // (326, 34) falls outside.
    EXPECT_NE (zr::tz::testing::clickAt (*editor, {326, 34}), button);
}

/** Writes a picture of the whole window for a person to look at. */
juce::Image snapshotToFile (juce::Component& window, const juce::String& fileName)
{
    const auto image = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
    const auto file = juce::File (VARNOTH_SNAPSHOT_DIR).getChildFile (fileName);
    file.getParentDirectory().createDirectory();
    // FileOutputStream writes onto the end of an existing file, so the old picture is removed
    // first.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    EXPECT_TRUE (stream.openedOk() && png.writeImageToStream (image, stream)) << file.getFullPathName();
    // The image is returned even when writing failed, so the pixel checks still run.
    return image;
}

bool isLogoRed (juce::Colour pixel)
{
    // Accepts any strongly red pixel rather than one exact colour, so the same check holds at both
    // sizes.
    return pixel.getRed() > 150 && pixel.getGreen() < 90 && pixel.getBlue() < 90;
}

TEST_F (EditorWindow, DrawsTheWholeWindowScaledAtTheSmallestAndLargestCommonWidths)
{
    auto editor = open();
    // As a user sees it: after the messages the opening posted.
    zr::tz::testing::dispatchPendingMessages();
    const auto atDesign = snapshotToFile (*editor, "window-765.png");
    auto* lowestFrequency = dynamic_cast<juce::Label*> (findNamed (*editor, "SubA Lower Freq"));
    ASSERT_NE (lowestFrequency, nullptr);
    EXPECT_EQ (lowestFrequency->getText(), "10 Hz") << "the picture shows the label in its format";
    ASSERT_EQ (atDesign.getWidth(), 765);
    // The background, right of the band panel and below the original level.
    EXPECT_EQ (atDesign.getPixelAt (560, 500), juce::Colour (0xff02243b));
    // The logo's red emblem fills the left of the logo's box (16, 16, 211, 32).
    EXPECT_TRUE (isLogoRed (atDesign.getPixelAt (24, 22))) << atDesign.getPixelAt (24, 22).toString();

    // The checks below are the design ones doubled: (560, 500) becomes (1120, 1000), (24, 22)
    // becomes (48, 44), and the logo box's bottom edge at 48 becomes 96, so y 130 lies below it.
    editor->setBoundsConstrained ({0, 0, 1530, 1194});
    const auto doubled = snapshotToFile (*editor, "window-1530.png");
    ASSERT_EQ (doubled.getWidth(), 1530);
    ASSERT_EQ (doubled.getHeight(), 1194);
    EXPECT_EQ (doubled.getPixelAt (1120, 1000), juce::Colour (0xff02243b));
    EXPECT_TRUE (isLogoRed (doubled.getPixelAt (48, 44))) << doubled.getPixelAt (48, 44).toString();
    EXPECT_FALSE (isLogoRed (doubled.getPixelAt (31, 130))) << "nothing of the logo below its doubled box";
}

/** A main component whose update check answers "no connection" without a network. */
class OfflinePanel : public IMainComponent
{
public:
    // The answers are shared with the test, which sets them before the check; their gates are open
    // from construction, so checkOnline returns at once.
    explicit OfflinePanel (IPlugin& processor, std::shared_ptr<zr::tz::testing::UpdateAnswers> answers)
        : IMainComponent (processor, std::make_unique<zr::tz::testing::FakeUpdateService> (std::move (answers)))
    {
        setSize (765, 597);
    }
};

TEST_F (EditorWindow, ManualCheckShowsItsMessageWithoutBlockingAndTheBoxGoesAwayWhenDismissed)
{
    if (! zr::tz::testing::hasDisplay())
        GTEST_SKIP() << "message boxes are windows: run under a display (scripts/test.sh uses Xvfb)";

    auto answers = std::make_shared<zr::tz::testing::UpdateAnswers>();
    answers->connectionFailed = true;
    // Built directly rather than through open() so the offline panel can be set as its main
    // component.
    PluginEditor editor (processor);
    editor.setMainComponent (std::make_unique<OfflinePanel> (processor, answers));
    editor.addToDesktop (0);
    editor.setVisible (true);
    auto* panel = mainComponentOf (editor);
    ASSERT_NE (panel, nullptr);

    panel->checkForUpdates();
    // waitForUpdateCheck pumps messages until isCheckingForUpdates turns false, giving up after a
    // minute.
    ASSERT_TRUE (zr::tz::testing::waitForUpdateCheck (*panel));

    // Index 0 is the most recently shown modal component.
    auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent (0);
    auto* box = dynamic_cast<juce::AlertWindow*> (modal);
    ASSERT_NE (box, nullptr) << "the check returned with its message box open";
    EXPECT_EQ (box->getName(), "Network issue");
    EXPECT_EQ (box->getAlertType(), juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (box->getNumButtons(), 1);
    EXPECT_TRUE (box->isOnDesktop());

    juce::Component::SafePointer<juce::Component> watch (box);
    // Result 1 stands for pressing the single button; the box is deleted on a later message, hence
    // the dispatch before checking the SafePointer.
    box->exitModalState (1);
    zr::tz::testing::dispatchPendingMessages();
    EXPECT_EQ (watch.getComponent(), nullptr) << "a dismissed box deletes itself";
}

/** A bass tone loud enough to move the input meters, a little louder with every call. */
void playRisingTone (juce::AudioProcessor& processor, int call)
{
    constexpr int blockSize = 512;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // The amplitude rises by 0.1 per call, from 0.1 at call 0 to 0.5 at call 4, so each meter
    // reading differs from the last.
    const auto level = 0.1f * static_cast<float> (call + 1);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (
                channel, i,
                level * std::sin (juce::MathConstants<float>::twoPi * 60.0f * static_cast<float> (i) / 48000.0f));
    for (int block = 0; block < 8; ++block)
        processor.processBlock (buffer, midi);
}

TEST_F (EditorWindow, AsksForNoRepaintWhileNothingChangesAndOnlyForTheMetersWhenTheyMove)
{
    if (! zr::tz::testing::hasDisplay())
        GTEST_SKIP() << "only a showing window repaints: run under a display (scripts/test.sh uses Xvfb)";

    // The same rate and block size the tone is generated for.
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    auto editor = open();
    editor->addToDesktop (0);
    auto* panel = mainComponentOf (*editor);
    ASSERT_NE (panel, nullptr);
    // The first reading turns the input and output meters to stereo.
    panel->timerCallback();
    zr::tz::testing::dispatchPendingMessages();
    // Attached after the stereo switch and its messages, so only repaints from here on are
    // counted.
    auto& requests = zr::tz::testing::RepaintRequests::attachTo (*panel);

    // A second of the meters' timer with no audio.
    for (int tick = 0; tick < 20; ++tick)
    {
        panel->timerCallback();
        zr::tz::testing::dispatchPendingMessages();
    }
    EXPECT_EQ (requests.wholeComponent + requests.parts, 0) << requests.area.toString();

    for (int tick = 0; tick < 5; ++tick)
    {
        playRisingTone (processor, tick);
        panel->timerCallback();
        zr::tz::testing::dispatchPendingMessages();
    }
    EXPECT_EQ (requests.wholeComponent, 0);
    // Only parts repaint, at least one per tick of the five, never the whole panel.
    EXPECT_GE (requests.parts, 5) << "moving meters repaint";
    // The input meters lie in the original and output sliders (542, 114) to (778, 437).
    EXPECT_TRUE (juce::Rectangle<int> (542, 114, 236, 323).contains (requests.area)) << requests.area.toString();
    processor.releaseResources();
}

TEST_F (EditorWindow, KeepsNoTimerOfItsOwnAndShowsTheMetersOnTheWindowsRefreshes)
{
    if (! zr::tz::testing::hasDisplay())
        GTEST_SKIP() << "refreshes come from a window: run under a display (scripts/test.sh uses Xvfb)";

    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    auto editor = open();
    editor->addToDesktop (0);
    auto* panel = dynamic_cast<varnoth::v1::VarnothEditor*> (mainComponentOf (*editor));
    ASSERT_NE (panel, nullptr);
    // The panel may not be a Timer at all; if it is, it must not be running.
    auto* ownTimer = dynamic_cast<juce::Timer*> (panel);
    EXPECT_TRUE (ownTimer == nullptr || ! ownTimer->isTimerRunning())
        << "a timer of the panel's own wakes the message thread even when nothing changes";

    // The meters need more than one analysis frame of the tone to move off silence.
    for (int call = 0; call < 4; ++call)
        playRisingTone (processor, call);
    const auto inputRms = processor.getMeterReadings()[MeterValues::rmsIndex (MeterValues::kDryBase, 0)];
    ASSERT_TRUE (std::isfinite (inputRms)) << "the tone reached the input meter";
    // The meter must not already show the reading, so the later equality proves messages delivered
    // afterward brought it there; nothing here calls the panel's timerCallback.
    ASSERT_NE (panel->getLevelSlider (varnoth::v1::originalGain)->getLevels()[0], inputRms);
    const auto& inputMeter = *panel->getLevelSlider (varnoth::v1::originalGain);
    // Each dispatch waits for the next message; the loop stops at the first match or after 2000
    // messages.
    for (int message = 0; message < 2000 && inputMeter.getLevels()[0] != inputRms; ++message)
        juce::dispatchNextMessageOnSystemQueue (false);
    EXPECT_EQ (inputMeter.getLevels()[0], inputRms) << "the meters follow the audio with the window open";
    processor.releaseResources();
}

TEST_F (EditorWindow, OpensAsADesktopWindowThatKeepsItsRatio)
{
    if (! zr::tz::testing::hasDisplay())
        GTEST_SKIP() << "needs a display (scripts/test.sh uses Xvfb)";

    auto editor = open();
    editor->addToDesktop (juce::ComponentPeer::windowIsResizable);
    ASSERT_NE (editor->getPeer(), nullptr);
    EXPECT_EQ (editor->getPeer()->getBounds().getWidth(), 765);
    EXPECT_EQ (editor->getPeer()->getBounds().getHeight(), 597);

    // The width 1000 is kept and the height follows the ratio, 597 × 1000 / 765 ≈ 780.4, so the
    // requested 600 becomes 780.
    editor->setBoundsConstrained ({editor->getX(), editor->getY(), 1000, 600});
    EXPECT_EQ (editor->getPeer()->getBounds().getWidth(), 1000);
    EXPECT_EQ (editor->getPeer()->getBounds().getHeight(), 780);
    editor->removeFromDesktop();
}
} // namespace
