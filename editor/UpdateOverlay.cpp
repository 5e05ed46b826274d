#include "UpdateOverlay.h"

namespace zr::tz
{
namespace
{
const juce::Colour backgroundColour{0xff02243b};
constexpr int insetPx = 25;
constexpr int labelTopPx = 30;
constexpr int labelHeightPx = 20;
constexpr int gapPx = 10;
constexpr int notesHeightPx = 200;
} // namespace

UpdateOverlay::UpdateOverlay (const juce::URL&)
{
    setName ("UpdateOverlay");
    addAndMakeVisible (introLabel);
    notesEditor.setReadOnly (true);
    notesEditor.setMultiLine (true, true);
    addAndMakeVisible (notesEditor);
}

UpdateOverlay::~UpdateOverlay() = default;

void UpdateOverlay::setVersionInfo (const juce::String& currentVersion, const juce::String& latestVersion,
                                    const juce::String& releaseNotes)
{
    introLabel.setText ("An update is available: version " + latestVersion + " (you have " + currentVersion + ")",
                        juce::dontSendNotification);
    notesEditor.setText (releaseNotes.replace ("<br>", "\n"));
}

void UpdateOverlay::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void UpdateOverlay::resized()
{
    const auto width = juce::jmax (0, getWidth() - 2 * insetPx);
    introLabel.setBounds (insetPx, labelTopPx, width, labelHeightPx);
    notesEditor.setBounds (insetPx, introLabel.getBottom() + gapPx, width, notesHeightPx);
}
} // namespace zr::tz
