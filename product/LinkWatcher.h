#pragma once

#include "VarnothProcessor.h"

#include <array>
#include <atomic>

namespace zr::tz::varnoth::v1
{
/** Moves linked parameter groups together while the user drags a control.

    The groups are sub A, sub B, sub C and saturation (0 to 3); a group is linked when the
    state's "preset_state" flag "link<group>" is set, so links are saved with the state.
    Five rows pair the same control across the groups (gain, drive, dynamics, body,
    attack; saturation has only a gain).

    During the user's gesture on a parameter of the master group, a move of that parameter
    moves the same row's parameters of the other linked groups by the same distance in
    linear position ((value - start) / (end - start), so gains move by equal decibels). A
    follower held at the end of its range keeps its distance: it moves again only once the
    master has come back by the amount it overshot.

    A follower's change gesture begins just before the watcher first moves it, so a host
    in touch or latch mode records only the lanes the edit really writes; the watcher ends
    the gestures it began when the user's gesture ends, on endLinkedEdit (mouse-up) and
    when the panel goes away.

    Everything happens on the message thread, where the user's edits come from. The
    parameter callbacks also run on whatever thread the host automates from (the audio
    thread, for a host in read mode); there they return at once without touching the
    state, so automation never moves a linked group, not even of a parameter the user is
    holding. Parameter callbacks run under a parameter's lock, so they never read the
    state tree: the link flags are mirrored into atomics whenever the tree's flags change
    or a new tree is installed, under the state lock. */
class VarnothProcessor::LinkWatcher : public juce::AudioProcessorParameter::Listener, private juce::ValueTree::Listener
{
public:
    static constexpr int numGroups = 4;
    static constexpr int numRows = 5;
    /** Room for every parameter index a product of this framework may use. */
    static constexpr int numSlots = 70;
    static constexpr int noGroup = 5;
    static constexpr int noParameter = 70;

    explicit LinkWatcher (VarnothProcessor& owner);
    ~LinkWatcher() override;

    LinkWatcher (const LinkWatcher&) = delete;
    LinkWatcher& operator= (const LinkWatcher&) = delete;

    /** Makes group the master and takes every parameter's position as the start of the edit. */
    void beginLinkedEdit (int group);
    /** Ends every gesture that the watcher began and that is still open. */
    void endLinkedEdit();

    bool isLinked (int group) const;
    /** Writes the group's link flag; unlinking the master stops propagation at once. */
    void setLinked (int group, bool on);

    /** The group (column) of a parameter index, or noGroup. */
    static int groupOf (int index);

    int getMasterGroup() const noexcept { return masterGroup.load(); }

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

private:
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeRedirected (juce::ValueTree& state) override;
    /** Mirrors the link flags of a "preset_state" child; an invalid one clears them. */
    void mirrorLinkFlags (const juce::ValueTree& presetState);

    using Row = std::array<int, numGroups>;

    static const Row* findRow (int index);
    static bool isSlot (int index) noexcept { return index >= 0 && index < numSlots; }
    static float linearPosition (const juce::AudioParameterFloat& parameter, float normalised);
    static juce::Identifier linkFlag (int group);
    /** Begins the follower's gesture before its first move in this edit. */
    void beginFollowerGesture (int index, juce::AudioParameterFloat& follower);
    void endFollowerGestures (const Row& row);

    /** Parameter index per row and group column; noParameter where a group has none. */
    static constexpr std::array<Row, numRows> linkRows {{
        {subGainA, subGainB, subGainC, satGain},
        {subDriveA, subDriveB, subDriveC, noParameter},
        {subDynamicsA, subDynamicsB, subDynamicsC, noParameter},
        {subBodyA, subBodyB, subBodyC, noParameter},
        {subAttackA, subAttackB, subAttackC, noParameter},
    }};

    VarnothProcessor& processor;
    std::atomic<int> masterGroup {noGroup};
    /** A gesture that the user (through the panel or a control) has open. */
    std::array<bool, numSlots> userGestures {};
    /** A gesture that the watcher began on a follower and has not ended yet. */
    std::array<bool, numSlots> followerGestures {};
    std::array<std::atomic<bool>, numGroups> linkedFlags {};
    std::array<float, numSlots> startPositions {};
    std::array<float, numSlots> offsets {};
};
} // namespace zr::tz::varnoth::v1
