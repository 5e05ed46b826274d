#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zr::tz
{
/** The panel that announces a newer version: a line with the new and the installed
    version, the release notes as plain read-only text, a button that opens the maker's
    account page in the browser and a button that hides the panel. */
class UpdateOverlay : public juce::Component, public juce::Button::Listener
{
public:
    /** websiteUrl is the maker's account page, where the new version is fetched. */
    explicit UpdateOverlay (const juce::URL& websiteUrl);
    ~UpdateOverlay() override;

    /** Replaces the versions and the notes; "<br>" in the notes becomes a line break. */
    void setVersionInfo (const juce::String& currentVersion, const juce::String& latestVersion,
                         const juce::String& releaseNotes);

    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

private:
    juce::URL websiteUrl;
    juce::String currentVersion;
    juce::String latestVersion;
    juce::String releaseNotes;
    std::unique_ptr<juce::Label> introLabel;
    std::unique_ptr<juce::TextEditor> notesEditor;
    std::unique_ptr<juce::TextButton> websiteButton;
    std::unique_ptr<juce::TextButton> hideButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateOverlay)
};
} // namespace zr::tz
