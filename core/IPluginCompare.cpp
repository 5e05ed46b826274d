// The A/B compare slot of IPlugin: copy, swap and the undoable action that carries a swap.
#include "IPlugin.h"

namespace zr::tz
{
IPlugin::UndoableSymmetricFunction::UndoableSymmetricFunction (std::function<void()> functionToRun)
    : function (std::move (functionToRun))
{
}

bool IPlugin::UndoableSymmetricFunction::perform()
{
    function();
    return true;
}

bool IPlugin::UndoableSymmetricFunction::undo()
{
    function();
    return true;
}

void IPlugin::copyStateToCompare()
{
    const juce::ScopedLock lock (stateLock);
    // With the parameter values of the last moments, which the tree receives only when
    // the value-tree state next flushes.
    compareState = valueTreeState.copyState();
    compareIndicator = 0;
    clearUndoHistoryWithLatestValues();
}

void IPlugin::swapCompareState()
{
    const juce::ScopedLock lock (stateLock);
    // Parameter values still waiting to be written into the tree would otherwise stay
    // behind on the live side and be lost from both settings.
    valueTreeState.copyState();
    undoManager.beginNewTransaction();
    undoManager.perform (new UndoableSymmetricFunction ([this] { applyCompareSwap(); }));
    updateHostDisplay();
}

void IPlugin::applyCompareSwap()
{
    const juce::ScopedLock lock (stateLock);
    if (areEquivalent (compareState, valueTreeState.state))
    {
        compareIndicator = 0;
        return;
    }
    if (! compareState.isValid())
        return;

    auto liveCopy = valueTreeState.state.createCopy();
    compareState.copyPropertiesFrom (liveCopy, nullptr);
    prepareLoadedState (compareState);
    replaceState (compareState, false, false);
    compareState = liveCopy;
    compareIndicator = compareIndicator == 1 ? 2 : 1;
}
} // namespace zr::tz
