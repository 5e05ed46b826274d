#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// JUCE's message machinery and typeface support are started once for the whole run.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceGui;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
