/*
 * Checks how band mutes set through setMuteWithoutNotification travel with the processor's saved
 * state. Helpers round-trip state through a MemoryBlock with getStateInformation and
 * setStateInformation. Tests restore into a fresh instance and into the same one, check that a
 * quiet mute reaches no parameter listener and no undo step, and save a host-automated mute
 * unchanged.
 */
#include <StateIds.h>
#include <VarnothProcessor.h>
#include <WidgetTesting.h>

#include <gtest/gtest.h>

using namespace zr::tz::varnoth::v1;

namespace
{
using Values = std::array<float, 5>;

juce::MemoryBlock save (VarnothProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void restore (VarnothProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

// Reads five consecutive parameter indices starting at subMuteA; index 4 is the dry mute, as the
// checks on dryMute show.
Values muteValues (const VarnothProcessor& processor)
{
    Values values {};
    for (int band = 0; band < 5; ++band)
        values[static_cast<size_t> (band)] = processor.getParameterValue (subMuteA + band);
    return values;
}

float storedValue (VarnothProcessor& processor, int index)
{
    // Maps the parameter index to its id string, then reads the value property of the state child
    // carrying that id.
    const auto* id = parameterDefinitions[static_cast<size_t> (index)].id;
    return static_cast<float> (
        processor.getState().getChildWithProperty (zr::tz::ids::id, id).getProperty (zr::tz::ids::value));
}

TEST (VarnothProcessorMute, QuietMuteReachesASessionReopenedInAFreshInstance)
{
    VarnothProcessor original;
    original.setMuteWithoutNotification (1, true);
    original.setMuteWithoutNotification (4, true);
    const auto session = save (original);

    VarnothProcessor reopened;
    restore (reopened, session);

    // Bands 1 and 4 were muted, so 1.0 appears at those positions; band 4 shows up in the controls
    // as dryMute.
    EXPECT_EQ (muteValues (reopened), (Values {0, 1, 0, 0, 1}));
    const auto controls = reopened.makeControls (false);
    EXPECT_TRUE (controls.subMute[1]);
    EXPECT_TRUE (controls.dryMute);
}

TEST (VarnothProcessorMute, RestoreIntoTheSameInstanceBringsTheSavedMutesBack)
{
    VarnothProcessor processor;
    processor.setMuteWithoutNotification (3, true);
    const auto session = save (processor);

    processor.setMuteWithoutNotification (3, false);
    processor.setMuteWithoutNotification (0, true);
    // The restore must undo both changes made after saving: band 3 returns to on and band 0 to
    // off.
    restore (processor, session);

    EXPECT_EQ (muteValues (processor), (Values {0, 0, 0, 1, 0}));
}

TEST (VarnothProcessorMute, QuietMuteTellsNoListenerAndAddsNoUndoStep)
{
    VarnothProcessor processor;
    auto& parameter = *processor.findParameter (subMuteC);
    // The recorder counts parameter writes seen inside and outside gestures; both totals must stay
    // zero for a quiet mute.
    zr::tz::testing::ParameterRecorder host (parameter);
    processor.getUndoManager().clearUndoHistory();

    processor.setMuteWithoutNotification (2, true);
    // Messages are pumped so any queued notification would arrive before the recorder is read.
    zr::tz::testing::pumpMessages();

    EXPECT_EQ (host.writesOutsideGesture + host.writesInGesture, 0);
    EXPECT_FLOAT_EQ (processor.getParameterValue (subMuteC), 1.0f);
    // Both the parameter and the state tree must already hold the new value without any
    // notification.
    EXPECT_FLOAT_EQ (storedValue (processor, subMuteC), 1.0f);
    EXPECT_FALSE (processor.getUndoManager().canUndo());
}

TEST (VarnothProcessorMute, HostAutomatedMuteIsSavedAsItStands)
{
    VarnothProcessor original;
    original.findParameter (dryMute)->setValueNotifyingHost (1.0f);
    const auto session = save (original);

    VarnothProcessor reopened;
    restore (reopened, session);

    EXPECT_EQ (muteValues (reopened), (Values {0, 0, 0, 0, 1}));
}
} // namespace
