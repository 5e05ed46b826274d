/*
 * Makes linked groups of parameters move together. Each row in linkRows holds one parameter per
 * group, and while the user drags a parameter in the master group, the same row's parameters in
 * every other linked group move by the same step in linear range position. Link flags are copied
 * from the preset state tree into flags that isLinked reads. Gesture callbacks choose the master
 * and close follower gestures, and value callbacks carry each step. beginLinkedEdit records the
 * start positions that the steps are measured from.
 */
#include "LinkWatcher.h"

#include <StateIds.h>

namespace zr::tz::varnoth::v1
{
VarnothProcessor::LinkWatcher::LinkWatcher (VarnothProcessor& owner) : processor (owner)
{
    // The tree listener is added and the flags are first copied under stateLock, the same lock the
    // destructor takes to remove the listener.
    const juce::ScopedLock lock (processor.stateLock);
    processor.valueTreeState.state.addListener (this);
    mirrorLinkFlags (processor.valueTreeState.state.getChildWithName (ids::presetState));

    // Listens to every parameter slot in linkRows, skipping noParameter entries.
    for (const auto& row : linkRows)
        for (const int index : row)
            if (index != noParameter)
                if (auto* parameter = processor.findParameter (index))
                    parameter->addListener (this);
}

VarnothProcessor::LinkWatcher::~LinkWatcher()
{
    {
        const juce::ScopedLock lock (processor.stateLock);
        processor.valueTreeState.state.removeListener (this);
    }

    // The parameters outlive the watcher; they must not call it after it is gone.
    for (const auto& row : linkRows)
        for (const int index : row)
            if (index != noParameter)
                if (auto* parameter = processor.findParameter (index))
                    parameter->removeListener (this);
}

// Records each parameter's linear start position and zeroes its accumulated offset. Every later
// step in parameterValueChanged is measured from these values.
void VarnothProcessor::LinkWatcher::beginLinkedEdit (int group)
{
    masterGroup = group;
    for (int index = 0; index < numParameters; ++index)
    {
        if (const auto* parameter = processor.findParameter (index))
        {
            const juce::AudioProcessorParameter& base = *parameter;
            // Read through the base class, whose getValue returns the normalised value.
            startPositions[static_cast<size_t> (index)] = linearPosition (*parameter, base.getValue());
            offsets[static_cast<size_t> (index)] = 0.0f;
        }
    }
}

void VarnothProcessor::LinkWatcher::endLinkedEdit()
{
    for (const auto& row : linkRows)
        endFollowerGestures (row);
}

bool VarnothProcessor::LinkWatcher::isLinked (int group) const
{
    return group >= 0 && group < numGroups && linkedFlags[static_cast<size_t> (group)].load();
}

void VarnothProcessor::LinkWatcher::setLinked (int group, bool on)
{
    // Unlinking the master group frees the master role, so the next user gesture in a linked group
    // can claim it.
    if (! on && group == masterGroup.load())
        masterGroup = noGroup;
    // isLinked reads linkedFlags, and only mirrorLinkFlags writes them, when the tree reports the
    // change.
    processor.setPresetStateProperty (linkFlag (group), on);
}

// A parameter's group is its column within the row that contains it, or noGroup if no row contains
// it.
int VarnothProcessor::LinkWatcher::groupOf (int index)
{
    if (index == noParameter)
        return noGroup;
    for (const auto& row : linkRows)
        for (int group = 0; group < numGroups; ++group)
            if (row[static_cast<size_t> (group)] == index)
                return group;
    return noGroup;
}

void VarnothProcessor::LinkWatcher::parameterGestureChanged (int index, bool starting)
{
    // Gestures begun on another thread are not the user's and may not touch the state.
    if (! juce::MessageManager::existsAndIsCurrentThread() || ! isSlot (index))
        return;

    const auto i = static_cast<size_t> (index);
    if (followerGestures[i])
    {
        // The watcher's own begin calls back here; it ends its gestures itself.
        return;
    }

    // Records whether the user is holding this parameter. beginFollowerGesture reads this, and
    // parameterValueChanged only propagates changes while it is set.
    userGestures[i] = starting;
    const auto* row = findRow (index);
    if (row == nullptr)
        return;

    // When the user releases a parameter, the follower gestures opened for its row are closed.
    if (! starting)
    {
        endFollowerGestures (*row);
        return;
    }

    const int group = groupOf (index);
    // While no master is set, the first gesture started in a linked group makes that group the
    // master.
    if (masterGroup.load() == noGroup && isLinked (group))
        masterGroup = group;
}

void VarnothProcessor::LinkWatcher::parameterValueChanged (int index, float newValue)
{
    // Host automation arrives here on the audio thread; only the user's own edits, on the
    // message thread, move linked groups.
    if (! juce::MessageManager::existsAndIsCurrentThread() || ! isSlot (index))
        return;
    // Changes made to followers call back here, but their userGestures entries are false, so they
    // stop at this check and do not spread further.
    if (! userGestures[static_cast<size_t> (index)])
        return;

    const int master = masterGroup.load();
    const int group = groupOf (index);
    const auto* source = processor.findParameter (index);
    const auto* row = findRow (index);
    if (group == noGroup || group != master || source == nullptr || row == nullptr)
        return;

    const auto i = static_cast<size_t> (index);
    // The step is the change since the last call. For example, with a start of 0.4, an offset of
    // 0.1 and a new position of 0.55, the step is 0.05 and the offset becomes 0.15.
    const float step = linearPosition (*source, newValue) - (startPositions[i] + offsets[i]);
    offsets[i] += step;

    const auto& range = source->range;
    for (int other = 0; other < numGroups; ++other)
    {
        const int followerIndex = (*row)[static_cast<size_t> (other)];
        if (other == master || followerIndex == noParameter || ! isLinked (other))
            continue;
        auto* follower = processor.findParameter (followerIndex);
        if (follower == nullptr)
            continue;

        const auto j = static_cast<size_t> (followerIndex);
        // Clamped to the range. For example, a follower starting at 0.9 with step 0.2 is set to
        // 1.0 while its offset becomes 0.2, so when the master moves back by 0.2 the follower
        // returns to 0.9.
        const float position = juce::jlimit (0.0f, 1.0f, startPositions[j] + offsets[j] + step);
        beginFollowerGesture (followerIndex, *follower);
        follower->setValueNotifyingHost (source->convertTo0to1 (range.start + position * (range.end - range.start)));
        // Unclamped, so a follower held at a range end keeps its distance to the master.
        offsets[j] += step;
    }
}

void VarnothProcessor::LinkWatcher::beginFollowerGesture (int index, juce::AudioParameterFloat& follower)
{
    auto& open = followerGestures[static_cast<size_t> (index)];
    // Opens nothing if a follower gesture is already open or the user is holding this parameter.
    if (open || userGestures[static_cast<size_t> (index)])
        return;
    // Flagged first, so the callback of this begin knows the gesture is the watcher's.
    open = true;
    follower.beginChangeGesture();
}

void VarnothProcessor::LinkWatcher::endFollowerGestures (const Row& row)
{
    for (const int index : row)
    {
        if (index == noParameter || ! followerGestures[static_cast<size_t> (index)])
            continue;
        if (auto* parameter = processor.findParameter (index))
            parameter->endChangeGesture();
        followerGestures[static_cast<size_t> (index)] = false;
    }
}

const VarnothProcessor::LinkWatcher::Row* VarnothProcessor::LinkWatcher::findRow (int index)
{
    if (index == noParameter)
        return nullptr;
    for (const auto& row : linkRows)
        for (const int entry : row)
            if (entry == index)
                return &row;
    return nullptr;
}

// Converts a normalised (possibly skewed) value to its plain value, then to a linear fraction of
// the range. For example, a plain value of 25 in a range of 0..100 gives 0.25, whatever the skew.
float VarnothProcessor::LinkWatcher::linearPosition (const juce::AudioParameterFloat& parameter, float normalised)
{
    const auto& range = parameter.range;
    const float plain = parameter.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised));
    return (plain - range.start) / (range.end - range.start);
}

// Any property change on the preset state child re-reads all of the link flags.
void VarnothProcessor::LinkWatcher::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&)
{
    if (tree.hasType (ids::presetState))
        mirrorLinkFlags (processor.valueTreeState.state.getChildWithName (ids::presetState));
}

// Once the state is replaced by a new tree, the flags are read from that tree's preset state
// child.
void VarnothProcessor::LinkWatcher::valueTreeRedirected (juce::ValueTree& state)
{
    mirrorLinkFlags (state.getChildWithName (ids::presetState));
}

// A missing property reads as false.
void VarnothProcessor::LinkWatcher::mirrorLinkFlags (const juce::ValueTree& presetState)
{
    // Read without creating the child: a new tree must stay as it was installed.
    for (int group = 0; group < numGroups; ++group)
        linkedFlags[static_cast<size_t> (group)] = static_cast<bool> (presetState.getProperty (linkFlag (group)));
}

juce::Identifier VarnothProcessor::LinkWatcher::linkFlag (int group)
{
    // Builds the same names as BandFlags::linkFlag.
    return "link" + juce::String (group);
}
} // namespace zr::tz::varnoth::v1
