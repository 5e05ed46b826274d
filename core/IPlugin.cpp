// IPlugin's state tree: installing a state, the preset and bypass properties and the listeners.
#include "IPlugin.h"

#include "StateIds.h"

#include <ProductInfo.h>

namespace zr::tz
{
IPlugin::IPlugin()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      SettingsClient (product::company, product::word, product::majorVersion),
      UpdateCheck (juce::URL (UpdateCheck::defaultDocumentAddress), product::versionString, this)
{
    presetCurrent.referTo (valueTreeState.state, ids::presetCurrent, nullptr, ids::defaultPresetName);
    valueTreeState.state.addListener (this);
}

IPlugin::~IPlugin()
{
    valueTreeState.state.removeListener (this);
}

bool IPlugin::areEquivalent (const juce::ValueTree& a, const juce::ValueTree& b)
{
    if (a == b)
        return true;
    return a.isValid() && b.isValid() && a.isEquivalentTo (b);
}

void IPlugin::replaceState (const juce::ValueTree& tree, bool copyToCompare, bool clearUndo)
{
    const juce::ScopedLock lock (stateLock);
    for (auto* parameter : getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            valueTreeState.removeParameterListener (withId->paramID, this);

    installTree (tree);
    presetCurrent.referTo (valueTreeState.state, ids::presetCurrent, nullptr, ids::defaultPresetName);

    stateReplaced (valueTreeState.state);

    if (copyToCompare)
        copyStateToCompare();
    else if (clearUndo)
        clearUndoHistoryWithLatestValues();

    modified = ! areEquivalent (valueTreeState.state, presetSnapshot);
    listeners.call ([] (Listener& l) { l.pluginStateReplaced(); });

    if (! valueTreeState.state.hasProperty (ids::softBypass))
        valueTreeState.state.setProperty (ids::softBypass, 0, nullptr);
    rebindSoftBypass();

    for (auto* parameter : getParameters())
    {
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            valueTreeState.addParameterListener (withId->paramID, this);
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
    }

    updateHostDisplay();
}

void IPlugin::installTree (const juce::ValueTree& tree)
{
    // The value-tree state's own replace always clears the undo history. Inside the undo
    // manager's undo or redo (of an A/B swap) that would delete the running action, and the
    // swap must stay in the history, so the tree is assigned directly there.
    if (undoManager.isPerformingUndoRedo())
        valueTreeState.state = tree;
    else
        valueTreeState.replaceState (tree);
}

void IPlugin::clearUndoHistoryWithLatestValues()
{
    if (undoManager.isPerformingUndoRedo())
        return;
    // Parameter values set but not yet in the tree are written now and cleared with the
    // rest: left to the next flush, they would become an undo step of their own.
    valueTreeState.flushParameterValues();
    undoManager.clearUndoHistory();
}

juce::Identifier IPlugin::getStateType()
{
    return product::name;
}

void IPlugin::setPresetStateProperty (const juce::Identifier& name, const juce::var& value)
{
    const juce::ScopedLock lock (stateLock);
    auto state = valueTreeState.state;
    if (! state.isValid())
        return;
    state.getOrCreateChildWithName (ids::presetState, nullptr).setProperty (name, value, nullptr);
}

juce::var IPlugin::getPresetStateProperty (const juce::Identifier& name)
{
    const juce::ScopedLock lock (stateLock);
    auto state = valueTreeState.state;
    if (! state.isValid())
        return {};
    return state.getOrCreateChildWithName (ids::presetState, nullptr).getProperty (name);
}

void IPlugin::setSoftBypass (bool on)
{
    const juce::ScopedLock lock (stateLock);
    auto state = valueTreeState.state;
    if (! state.isValid())
        return;
    if (on != softBypass.get() || ! state.hasProperty (ids::softBypass))
        softBypass = on;
}

void IPlugin::rebindSoftBypass()
{
    softBypass.referTo (valueTreeState.state, ids::softBypass, nullptr, false);
    softBypassFlag.store (softBypass.get(), std::memory_order_relaxed);
}

void IPlugin::addListener (Listener* listener)
{
    const juce::ScopedLock lock (stateLock);
    if (listener != nullptr)
        listeners.add (listener);
}

void IPlugin::removeListener (Listener* listener)
{
    const juce::ScopedLock lock (stateLock);
    listeners.remove (listener);
}

int IPlugin::getCompareIndicator() const
{
    const juce::ScopedLock lock (stateLock);
    return compareIndicator;
}

bool IPlugin::isModified() const
{
    const juce::ScopedLock lock (stateLock);
    return modified;
}

juce::String IPlugin::getPresetCurrent() const
{
    const juce::ScopedLock lock (stateLock);
    return presetCurrent.get();
}

void IPlugin::undo()
{
    const juce::ScopedLock lock (stateLock);
    undoManager.undo();
}

void IPlugin::redo()
{
    const juce::ScopedLock lock (stateLock);
    undoManager.redo();
}

bool IPlugin::canUndo() const
{
    const juce::ScopedLock lock (stateLock);
    return undoManager.canUndo();
}

bool IPlugin::canRedo() const
{
    const juce::ScopedLock lock (stateLock);
    return undoManager.canRedo();
}

void IPlugin::parameterChanged (const juce::String&, float) { }

void IPlugin::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Runs under the state lock, held by whoever changed the property.
    // The cached value may not have seen this change yet: read the flag from the tree.
    if (property == ids::softBypass && tree == valueTreeState.state)
        softBypassFlag.store (static_cast<bool> (tree.getProperty (ids::softBypass)), std::memory_order_relaxed);

    notifyStateChanged();
}

void IPlugin::notifyStateChanged()
{
    if (areEquivalent (compareState, valueTreeState.state))
        compareIndicator = 0;
    else if (compareIndicator == 0)
        compareIndicator = 1;

    modified = ! areEquivalent (valueTreeState.state, presetSnapshot);
    listeners.call ([] (Listener& l) { l.pluginStateChanged(); });
}

void IPlugin::prepareLoadedState (juce::ValueTree&) { }
} // namespace zr::tz
