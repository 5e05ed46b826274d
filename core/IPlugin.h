#pragma once

#include "LockedValueTreeState.h"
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
    installed through replaceState. Only parameter values are undoable.

    Threads. The host saves and restores the state on a thread of its own (on Linux the
    VST3 wrapper serves JUCE's messages on another thread until an editor attaches), the
    editor and the timers change it on the message thread, and automation sets parameters
    on the audio thread. JUCE's ValueTree, UndoManager and ListenerList are not
    thread-safe, so one rule keeps them apart:
    - The state tree, the undo manager, the compare slot, the preset snapshot, the listener
      list and everything cached from the tree (preset name, modified flag, compare
      indicator, soft bypass, the link watcher's flags) are read and changed only while
      stateLock is held, on any thread. Every public operation takes it itself (it is
      recursive), and so do the value-tree state's flush timer and the undo-transaction
      timer. getState, getUndoManager and getValueTreeState hand out the shared objects for
      single-threaded use (tests, listener registration); code that runs beside a host
      goes through the operations here.
    - Tree listeners therefore run with the lock held, on the thread that made the change.
      IPlugin::Listeners are called the same way: off the message thread they only post an
      update. Code under the lock never waits for another thread (no message-thread calls,
      no MessageManagerLock), so a host thread and a busy or blocked message thread cannot
      deadlock on it.
    - The audio thread never takes the lock: it reads parameters through their atomics and
      the soft bypass through softBypassFlag. Parameter listeners (parameterChanged here,
      the link watcher, the panel's attachments) can run on the audio thread, and always
      run under the parameter's own lock, which the lock's holders also take when they set
      parameters; so they never take stateLock or touch the tree, and read what they need
      from atomics. */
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
        into the compare slot and clears the undo history, and notifies everyone. The clear
        first writes every value the parameters hold into the tree, so no later flush makes
        an undo step of the installed values; nothing waits. */
    void replaceState (const juce::ValueTree& tree, bool copyToCompare, bool clearUndo);

    //==============================================================================
    /** The compare slot becomes a deep copy of the state with its latest parameter values;
        indicator 0; undo history cleared. */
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
    /** Stores the path as the preset folder when it names an existing folder. Fails, saying
        why, when the path is refused or the settings cannot be written; the folder stored
        before then stays the preset folder. */
    juce::Result setPresetFolder (const juce::String& path);
    /** Installs the preset file's tree (its root properties give way to the live state's)
        and makes it the current preset. False, with nothing changed, for a missing or
        damaged file. */
    bool loadPreset (const juce::String& path);
    /** Writes the live state, with its latest parameter values, to the file; with
        makeCurrent the file becomes the current preset. A file directly in the preset
        folder makes that folder when it is missing. Fails, saying why, with nothing
        changed, when the file cannot be written. */
    juce::Result savePreset (const juce::String& path, bool makeCurrent);
    /** Copies the factory presets into the preset folder, creating it. Fails, saying why,
        when there are none or the copy stops; the files copied so far stay. */
    juce::Result installFactoryPresets();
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

    int getCompareIndicator() const;
    bool isModified() const;
    juce::String getPresetCurrent() const;

    /** The editor's undo and redo buttons. */
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;

    using juce::AudioProcessor::addListener;
    using juce::AudioProcessor::removeListener;
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    juce::UndoManager& getUndoManager() noexcept { return undoManager; }
    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return valueTreeState; }
    juce::ValueTree getState() const { return valueTreeState.state; }

    //==============================================================================
    /** Runs on whichever thread sets a parameter, the audio thread included: lock-free and
        tree-free. */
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

    /** Held by whoever reads or changes the state; see the class comment. Declared first,
        so it outlives everything that takes it. */
    mutable juce::CriticalSection stateLock;
    juce::UndoManager undoManager {30000, 30};
    LockedValueTreeState valueTreeState {*this, &undoManager, stateLock};

private:
    void installTree (const juce::ValueTree& tree);
    /** Writes pending parameter values into the tree and clears the undo history, unless
        the undo manager is running an undo or redo (of an A/B swap). Never waits. */
    void clearUndoHistoryWithLatestValues();
    void notifyStateChanged();
    void rebindSoftBypass();
    void findRestoredPreset();
    juce::File getPresetFolderFile();
    static juce::Identifier getStateType();

    UndoManagerTransactionTimer transactionTimer {undoManager, stateLock};
    juce::ListenerList<Listener> listeners;
    juce::ValueTree compareState;
    int compareIndicator = 0;
    juce::ValueTree presetSnapshot;
    juce::CachedValue<juce::String> presetCurrent;
    bool modified = false;
    juce::CachedValue<bool> softBypass;
    std::atomic<bool> softBypassFlag {false};
};
} // namespace zr::tz
