#pragma once

#include "SettingsClient.h"
#include "UndoManagerTransactionTimer.h"
#include "UpdateCheck.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace zr::tz
{
/** The framework's processor base. It owns the plug-in's state: one value tree held by an
    AudioProcessorValueTreeState with its undo manager, the A/B compare slot, the preset
    bookkeeping, the soft-bypass flag, the editor's band flags and a list of listeners.
    Every new state (a fresh tree, a host restore, a preset load, an A/B swap) is
    installed through replaceState. Only parameter values are undoable. */
class IPlugin : public juce::AudioProcessor,
                public juce::AudioProcessorValueTreeState::Listener,
                public juce::ValueTree::Listener,
                public SettingsClient,
                public juce::ChangeBroadcaster,
                public UpdateCheck
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The compare indicator or the modified flag may have changed. */
        virtual void pluginStateChanged() = 0;
        /** A new state tree was installed. */
        virtual void pluginStateReplaced() = 0;
    };

    IPlugin();
    ~IPlugin() override = 0;

    //==============================================================================
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Installs tree as the state: rebinds parameters and cached values, optionally copies it
        into the compare slot and clears the undo history, and notifies everyone. */
    void replaceState (const juce::ValueTree& tree, bool copyToCompare, bool clearUndo);

    /** The compare slot becomes a deep copy of the state; indicator 0; undo history cleared. */
    void copyStateToCompare();

    //==============================================================================
    void setPresetStateProperty (const juce::Identifier& name, const juce::var& value);
    juce::var getPresetStateProperty (const juce::Identifier& name);

    void setSoftBypass (bool on);
    /** Read once per block by the audio thread; never touches the tree. */
    bool getSoftBypass() const noexcept { return softBypassFlag.load (std::memory_order_relaxed); }

    int getCompareIndicator() const noexcept { return compareIndicator; }
    bool isModified() const noexcept { return modified; }
    juce::String getPresetCurrent() const { return presetCurrent.get(); }

    using juce::AudioProcessor::addListener;
    using juce::AudioProcessor::removeListener;
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    juce::UndoManager& getUndoManager() noexcept { return undoManager; }
    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return valueTreeState; }
    juce::ValueTree getState() const { return valueTreeState.state; }

    //==============================================================================
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** Two trees are equivalent when they are the same tree, or both valid and equal in
        type, properties and children; an invalid tree only matches an invalid one. */
    static bool areEquivalent (const juce::ValueTree& a, const juce::ValueTree& b);

protected:
    /** Hook on a tree about to become the state through a preset load or an A/B swap. */
    virtual void prepareLoadedState (juce::ValueTree& tree);
    /** Hook of the host restore for data in the older binary-XML form. */
    virtual bool loadLegacyState (const juce::XmlElement* xml);
    /** Called by replaceState after a new state tree was installed. */
    virtual void stateReplaced (juce::ValueTree tree) = 0;

    juce::UndoManager undoManager { 30000, 30 };
    juce::AudioProcessorValueTreeState valueTreeState { *this, &undoManager };

private:
    void notifyStateChanged();
    void rebindSoftBypass();

    UndoManagerTransactionTimer transactionTimer { undoManager };
    juce::ListenerList<Listener> listeners;
    juce::ValueTree compareState;
    int compareIndicator = 0;
    juce::ValueTree presetSnapshot;
    juce::CachedValue<juce::String> presetCurrent;
    bool modified = false;
    juce::CachedValue<bool> softBypass;
    std::atomic<bool> softBypassFlag { false };
};
} // namespace zr::tz
