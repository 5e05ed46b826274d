/*
 * Builds the update panel: a label, a read-only wrapping notes editor and two buttons, stacked at
 * a fixed inset over a solid background. setVersionInfo fills in the label and the notes. The
 * panel listens to its own buttons, opening the stored URL or hiding itself.
 */
#include "UpdateOverlay.h"

#include "ExternalLauncher.h"

namespace zr::tz
{
namespace
{
const juce::Colour backgroundColour {0xff02243b};
const juce::Colour buttonColour {0xff1e2f3b};
const juce::String notesTypefaceName {"Alternate"};
constexpr float notesFontHeight = 16.25f;

constexpr int insetPx = 25;
constexpr int labelTopPx = 30;
constexpr int labelHeightPx = 20;
constexpr int gapPx = 10;
constexpr int notesHeightPx = 200;
constexpr int buttonHeightPx = 24;
} // namespace

UpdateOverlay::UpdateOverlay (const juce::URL& websiteUrlToOpen) : websiteUrl (websiteUrlToOpen)
{
    setName ("UpdateOverlay");

    introLabel = std::make_unique<juce::Label> ("IntroductoryLabel", juce::String());
    addAndMakeVisible (*introLabel);

    notesEditor = std::make_unique<juce::TextEditor>();
    addAndMakeVisible (*notesEditor);
    notesEditor->setReadOnly (true);
    notesEditor->setMultiLine (true, true);

    const auto makeButton = [this] (const juce::String& text)
    {
        auto button = std::make_unique<juce::TextButton> (text);
        addAndMakeVisible (*button);
        button->addListener (this);
        button->setColour (juce::TextButton::buttonColourId, buttonColour);
        return button;
    };
    websiteButton = makeButton ("Update from the website");
    hideButton = makeButton ("Hide");

    // Sets the notes font once at construction. applyFontToAllText also makes it the editor's
    // current font, so text set later by setVersionInfo uses it.
    lookAndFeelChanged();
}

UpdateOverlay::~UpdateOverlay() = default;

void UpdateOverlay::setVersionInfo (const juce::String& current, const juce::String& latest, const juce::String& notes)
{
    currentVersion = current;
    latestVersion = latest;
    // Only this break tag is converted; any other markup shows as literal text.
    releaseNotes = notes.replace ("<br>", "\n");

    introLabel->setText ("An update is available: version " + latestVersion + " (you have " + currentVersion + ")",
                         juce::dontSendNotification);
    notesEditor->setText (releaseNotes);
}

void UpdateOverlay::lookAndFeelChanged()
{
    notesEditor->applyFontToAllText (juce::Font (notesTypefaceName, notesFontHeight, juce::Font::plain));
}

void UpdateOverlay::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void UpdateOverlay::resized()
{
    // Each row spans the width less both insets, with zero as the floor. For example, a 400-pixel
    // panel gives rows 350 wide at x = 25. Heights are fixed, so the stack always ends at y = 328.
    const auto width = juce::jmax (0, getWidth() - 2 * insetPx);
    introLabel->setBounds (insetPx, labelTopPx, width, labelHeightPx);
    notesEditor->setBounds (insetPx, introLabel->getBottom() + gapPx, width, notesHeightPx);
    websiteButton->setBounds (insetPx, notesEditor->getBottom() + gapPx, width, buttonHeightPx);
    hideButton->setBounds (insetPx, websiteButton->getBottom() + gapPx, width, buttonHeightPx);
}

void UpdateOverlay::buttonClicked (juce::Button* button)
{
    // Hiding only makes the panel invisible; it stays alive and can be shown again.
    if (button == websiteButton.get())
        ExternalLauncher::getInstance().openWebPage (websiteUrl);
    else if (button == hideButton.get())
        setVisible (false);
}
} // namespace zr::tz
