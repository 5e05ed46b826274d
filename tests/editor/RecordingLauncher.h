#pragma once

#include <ExternalLauncher.h>

namespace zr::tz::testing
{
/** Stands in for the system launcher during the whole editor test run (installed before
    the first test), so that no test ever starts a browser or a document viewer. */
class RecordingLauncher : public ExternalLauncher
{
public:
    void openWebPage (const juce::URL& page) override { webPages.add (page.toString (true)); }
    void openDocument (const juce::File& document) override { documents.add (document); }

    void clear()
    {
        webPages.clear();
        documents.clear();
    }

    juce::StringArray webPages;
    juce::Array<juce::File> documents;
};

/** The run's launcher, emptied by the test that reads it. */
RecordingLauncher& launches();
} // namespace zr::tz::testing
