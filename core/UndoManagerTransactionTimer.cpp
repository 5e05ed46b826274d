#include "UndoManagerTransactionTimer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr::tz
{
void UndoManagerTransactionTimer::timerCallback()
{
    const auto mods = juce::Desktop::getInstance().getMainMouseSource().getCurrentModifiers();
    if (mods.isAnyMouseButtonDown())
        return;
    const juce::ScopedLock lock (stateLock);
    undoManager.beginNewTransaction();
}
} // namespace zr::tz
