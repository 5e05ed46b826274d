#include <StateIds.h>
#include <VarnothProcessor.h>

#include <gtest/gtest.h>

using namespace zr::tz::varnoth::v1;

namespace
{
TEST (VarnothState, AHostBlockCarriesAllParametersSoftBypassAndBandFlagsToAnotherInstance)
{
    VarnothProcessor first;
    for (int index = 0; index < numParameters; ++index)
    {
        // Spread values over each range; the last ones are left unflushed on purpose.
        const float normalised = 0.1f + 0.8f * static_cast<float> (index) / static_cast<float> (numParameters);
        first.findParameter (index)->setValueNotifyingHost (normalised);
    }
    first.setSoftBypass (true);
    first.setPresetStateProperty ("solo2", true);
    first.setPresetStateProperty ("mute4", true);
    first.setPresetStateProperty ("link3", true);

    juce::MemoryBlock block;
    first.getStateInformation (block);

    VarnothProcessor second;
    second.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    for (int index = 0; index < numParameters; ++index)
    {
        EXPECT_FLOAT_EQ (second.findParameter (index)->get(), first.findParameter (index)->get()) << index;
        const auto& parameter = static_cast<const juce::AudioProcessorParameter&> (*second.findParameter (index));
        EXPECT_NE (parameter.getValue(), parameter.getDefaultValue()) << index;
    }
    EXPECT_TRUE (second.getSoftBypass());
    EXPECT_TRUE (static_cast<bool> (second.getPresetStateProperty ("solo2")));
    EXPECT_TRUE (static_cast<bool> (second.getPresetStateProperty ("mute4")));
    EXPECT_TRUE (static_cast<bool> (second.getPresetStateProperty ("link3")));
    EXPECT_FALSE (static_cast<bool> (second.getPresetStateProperty ("mute0")));
    EXPECT_FALSE (second.getUndoManager().canUndo());
    EXPECT_EQ (second.getCompareIndicator(), 0);
}
} // namespace
