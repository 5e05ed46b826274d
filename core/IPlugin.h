#pragma once

#include "SettingsClient.h"
#include "UndoManagerTransactionTimer.h"
#include "UpdateCheck.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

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

    /** An undoable action whose perform and undo run the same function: the A/B swap,
        which is its own inverse. Never merged with another action. */
    class UndoableSymmetricFunction : public juce::UndoableAction
    {
    public:
        explicit UndoableSymmetricFunction (std::function<void()> functionToRun);

        bool perform() override;
        bool undo() override;
        int getSizeInUnits() override { return 64; }

    private:
        std::function<void()> function;
    };

    IPlugin();
    ~IPlugin() override = 0;

    //==============================================================================
    /** The host's state block: the state tree, with the current parameter values, in
        JUCE's binary value-tree form. */
    void getStateInformation (juce::MemoryBlock& destData) override;
    /** Restores a host's state block; see restoreStateBlock. */
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Restores a host's state block: installs the tree the block holds, its parameter
        values fitted into their ranges (also as the compare slot, with an empty undo
        history), then works out the current preset and the modified flag from the preset
        folder. A block that holds no well-formed "Varnoth" tree changes nothing and gives
        false; so does data in JUCE's older binary-XML form, which nothing here loads and
        which is never handed to an XML parser. */
    bool restoreStateBlock (const void* data, size_t numBytes);

    /** Installs tree as the state: rebinds parameters and cached values, optionally copies it
        into the compare slot and clears the undo history, and notifies everyone. */
    void replaceState (const juce::ValueTree& tree, bool copyToCompare, bool clearUndo);

    //==============================================================================
    /** The compare slot becomes a deep copy of the state; indicator 0; undo history cleared. */
    void copyStateToCompare();
    /** Exchanges the live state and the compare slot as one undoable step. */
    void swapCompareState();
    /** The exchange itself, run by the swap's perform, undo and redo. The current preset
        name and the soft bypass stay with the live side; parameters and band flags swap. */
    void applyCompareSwap();

    //==============================================================================
    /** The preset folder's path as stored in the per-user settings ("preset_folder"), or
        the default folder under the documents folder. Neither checked nor created. */
    juce::String getPresetFolder();
    /** Stores the path as the preset folder when it names an existing folder. */
    void setPresetFolder (const juce::String& path);
    /** Installs the preset file's tree (its root properties give way to the live state's)
        and makes it the current preset. False, with nothing changed, for a missing or
        damaged file. */
    bool loadPreset (const juce::String& path);
    /** Writes the live state, with its latest parameter values, to the file; with
        makeCurrent the file becomes the current preset. False, with nothing changed, when
        the file cannot be written. */
    bool savePreset (const juce::String& path, bool makeCurrent);
    /** Copies the factory presets into the preset folder, creating it. */
    void installFactoryPresets();
    /** The current preset name and, through isModified, whether the state differs from it. */
    juce::String getCurrentPreset (bool& isModified) const;
    static juce::String getDefaultPresetName();
    static juce::String getPresetExtension();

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
    /** Called by replaceState after a new state tree was installed. */
    virtual void stateReplaced (juce::ValueTree tree) = 0;

    juce::UndoManager undoManager { 30000, 30 };
    juce::AudioProcessorValueTreeState valueTreeState { *this, &undoManager };

private:
    void installTree (const juce::ValueTree& tree);
    void clearUndoHistoryAfterReplace();
    void notifyStateChanged();
    void rebindSoftBypass();
    void findRestoredPreset();
    juce::File getPresetFolderFile();
    static juce::Identifier getStateType();

    /** Held while the state tree changes hands or is copied for the host, so a host save
        never sees a tree half installed, also when an undo installs it. */
    juce::CriticalSection stateLock;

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
