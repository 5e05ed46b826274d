/*
 * Runs timerCallback from the component's display refreshes, using the millisecond counter instead
 * of a timer thread. Start and stop clear the schedule, so the next refresh only sets the first
 * tick one interval ahead.
 */
#include "DisplayRefreshTimer.h"

namespace zr::tz
{
namespace
{
/** Whether time a is at or after time b on the wrapping millisecond counter. */
bool isAtOrAfter (juce::uint32 a, juce::uint32 b)
{
    // The signed difference survives wraparound: a = 5 and b = 0xfffffffb give 10, so a counts as
    // after b.
    return static_cast<juce::int32> (a - b) >= 0;
}
} // namespace

DisplayRefreshTimer::DisplayRefreshTimer (juce::Component& component)
    : refreshes (&component, [this] { displayRefreshed (juce::Time::getMillisecondCounter()); })
{
}

DisplayRefreshTimer::~DisplayRefreshTimer() = default;

void DisplayRefreshTimer::startTimer (int newIntervalMs)
{
    intervalMs = juce::jmax (1, newIntervalMs);
    scheduled = false;
}

void DisplayRefreshTimer::stopTimer()
{
    intervalMs = 0;
    scheduled = false;
}

void DisplayRefreshTimer::displayRefreshed (juce::uint32 nowMs)
{
    if (! isTimerRunning())
        return;

    const auto interval = static_cast<juce::uint32> (intervalMs);
    if (! scheduled)
    {
        nextTickMs = nowMs + interval;
        scheduled = true;
        return;
    }
    if (! isAtOrAfter (nowMs, nextTickMs))
        return;

    nextTickMs += interval;
    // After a stall, say ticks due at 100 with interval 16 and a refresh at 140, 116 is already
    // past. The next tick moves to 156 so that no burst of catch-up ticks follows.
    if (isAtOrAfter (nowMs, nextTickMs))
        nextTickMs = nowMs + interval;
    timerCallback();
}
} // namespace zr::tz
