#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr::tz
{
/** The panel that announces a newer version: a line with the new and the installed
    version over the release notes. This version has no buttons yet. */
class UpdateOverlay : public juce::Component
{
public:
    /** websiteUrl is the maker's account page, where the new version is fetched. */
    explicit UpdateOverlay (const juce::URL& websiteUrl);
    ~UpdateOverlay() override;

    /** Shows the versions and the notes; "<br>" in the notes becomes a line break. */
    void setVersionInfo (const juce::String& currentVersion, const juce::String& latestVersion,
                         const juce::String& releaseNotes);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Label introLabel{"IntroductoryLabel", {}};
    juce::TextEditor notesEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateOverlay)
};
} // namespace zr::tz
