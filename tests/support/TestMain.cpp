#include <PlatformFolders.h>

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

/** Starts JUCE's message machinery once for the whole run and points every folder the
    plug-in writes to at a temporary folder. */
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::TemporaryFile root;
    root.getFile().createDirectory();
    zr::tz::PlatformFolders::setRootForTesting (root.getFile());
    // The home folder always exists on a real system; the other folders may not.
    zr::tz::PlatformFolders::home().createDirectory();
    const int result = RUN_ALL_TESTS();
    root.getFile().deleteRecursively();
    return result;
}
