/*
 * Sets band mute parameters the way the panel does, with flags in the preset state and a plain
 * parameter write, and checks that these mutes come back through a save and restore. The restore
 * goes into a fresh instance and into the same instance, from a solo, and from a state with no
 * band flags at all. muteValues reads the live parameters; storedMuteValues reads the values kept
 * in the state tree, so a test can check both.
 */
#include <BandFlags.h>
#include <StateIds.h>
#include <VarnothProcessor.h>

#include <gtest/gtest.h>

using namespace zr::tz::varnoth::v1;

namespace
{
/** Band flags and mute parameters as the panel writes them: flags in the state, the
    parameters with the plain setter, which tells neither the host nor the state tree. */
void setFlagsAsThePanelDoes (VarnothProcessor& processor, const BandFlags& flags)
{
    // Each band gets both flags and then its parameter value, 1 when isSilenced reports the band
    // silent and 0 otherwise.
    for (int band = 0; band < numBands; ++band)
    {
        const auto index = static_cast<size_t> (band);
        processor.setPresetStateProperty (BandFlags::soloFlag (band), flags.soloed[index]);
        processor.setPresetStateProperty (BandFlags::muteFlag (band), flags.muted[index]);
        // Mute parameters sit at consecutive indices from subMuteA, so band 4 reaches dryMute.
        juce::AudioProcessorParameter* parameter = processor.findParameter (subMuteA + band);
        parameter->setValue (flags.isSilenced (band) ? 1.0f : 0.0f);
    }
}

juce::MemoryBlock save (VarnothProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

std::array<float, numBands> muteValues (const VarnothProcessor& processor)
{
    std::array<float, numBands> values {};
    for (int band = 0; band < numBands; ++band)
        values[static_cast<size_t> (band)] = processor.getParameterValue (subMuteA + band);
    return values;
}

// Finds the state child whose id property matches the mute parameter's id and reads that child's
// value property, rather than asking the parameter.
std::array<float, numBands> storedMuteValues (VarnothProcessor& processor)
{
    std::array<float, numBands> values {};
    const auto state = processor.getState();
    for (int band = 0; band < numBands; ++band)
        values[static_cast<size_t> (band)] = static_cast<float> (
            state.getChildWithProperty (zr::tz::ids::id, parameterSpecs[static_cast<size_t> (subMuteA + band)].id)
                .getProperty (zr::tz::ids::value));
    return values;
}

using Values = std::array<float, numBands>;

TEST (MuteStateRestore, MutedBandStaysMutedInAFreshInstance)
{
    VarnothProcessor original;
    BandFlags flags;
    flags.muted[bandSubB] = true;
    setFlagsAsThePanelDoes (original, flags);
    const auto block = save (original);

    VarnothProcessor reopened;
    reopened.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    // Values run SubA, SubB, SubC, saturation, dry; only SubB is muted.
    EXPECT_EQ (muteValues (reopened), (Values { 0, 1, 0, 0, 0 }));
    // Checking the stored copy as well shows the restore writes the mute into the state tree, not
    // only into the parameter.
    EXPECT_EQ (storedMuteValues (reopened), (Values { 0, 1, 0, 0, 0 }));
    EXPECT_TRUE (reopened.makeControls (false).subMute[1]);
}

// A solo on SubC silences every other band, dry included, giving 1, 1, 0, 1, 1.
TEST (MuteStateRestore, BandsSilencedByASoloStaySilenced)
{
    VarnothProcessor original;
    BandFlags flags;
    flags.soloed[bandSubC] = true;
    setFlagsAsThePanelDoes (original, flags);
    const auto block = save (original);

    VarnothProcessor reopened;
    reopened.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    EXPECT_EQ (muteValues (reopened), (Values { 1, 1, 0, 1, 1 }));
}

TEST (MuteStateRestore, RestoreIntoTheSameInstanceBringsTheSavedMutesBack)
{
    VarnothProcessor processor;
    BandFlags muted;
    muted.muted[bandSaturation] = true;
    setFlagsAsThePanelDoes (processor, muted);
    const auto block = save (processor);

    // Clearing all flags and mutes between save and restore ensures the restored saturation mute
    // comes from the block and not from what was left behind.
    setFlagsAsThePanelDoes (processor, BandFlags {});
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    EXPECT_EQ (muteValues (processor), (Values { 0, 0, 0, 1, 0 }));
}

// Here the mute is set through the host path, so no presetState child exists; the restore must
// then keep the stored dry mute of 1 instead of deriving it from flags.
TEST (MuteStateRestore, StateWithoutBandFlagsKeepsItsStoredMuteValues)
{
    VarnothProcessor original;
    auto* dryMuteParameter = original.findParameter (dryMute);
    dryMuteParameter->setValueNotifyingHost (1.0f);
    const auto block = save (original);
    ASSERT_FALSE (original.getState().getChildWithName (zr::tz::ids::presetState).isValid());

    VarnothProcessor reopened;
    reopened.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    EXPECT_EQ (muteValues (reopened), (Values { 0, 0, 0, 0, 1 }));
}
} // namespace
