#include <VarnothProcessor.h>

#include <gtest/gtest.h>

TEST (Editor, OpensAndClosesWithItsProcessor)
{
    zr::tz::varnoth::v1::VarnothProcessor processor;
    // A recent answer keeps the automatic update check off the network.
    processor.markChecked();
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_GT (editor->getWidth(), 0);
    EXPECT_GT (editor->getHeight(), 0);
}
