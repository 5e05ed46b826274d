#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr::tz
{
/** A message-thread timer that ticks on the display refreshes of the window its component
    shows in, instead of keeping a timer of its own. The window system already wakes the
    message thread for every refresh of an open window (that is when pending repaints are
    drawn), so a tick there costs no wake-up, and nothing ticks while no window is open.

    Ticks fall on the first refresh at or after each due time, and the due times lie one
    interval apart: a single tick may come up to one frame late, but over many ticks the
    cadence is the interval. After a stall of more than an interval (a busy message thread)
    the next tick comes at once and the count starts again from there, so missed ticks are
    not made up in a burst. While the component is in no window, no refresh comes and the
    timer does not tick. */
class DisplayRefreshTimer
{
public:
    /** The component must outlive the timer. */
    explicit DisplayRefreshTimer (juce::Component& component);
    virtual ~DisplayRefreshTimer();

    /** Starts or restarts the timer; the first tick is due an interval after the next refresh. */
    void startTimer (int intervalMs);
    void stopTimer();
    bool isTimerRunning() const noexcept { return intervalMs > 0; }
    /** The interval in milliseconds, or 0 when stopped. */
    int getTimerInterval() const noexcept { return intervalMs; }

    /** Called on the message thread for each tick. */
    virtual void timerCallback() = 0;

    /** One refresh of the display at the given time of juce::Time::getMillisecondCounter:
        ticks when a tick is due. The window's refreshes call it. */
    void displayRefreshed (juce::uint32 nowMs);

private:
    juce::VBlankAttachment refreshes;
    int intervalMs = 0;
    bool scheduled = false;
    juce::uint32 nextTickMs = 0;

    JUCE_DECLARE_NON_COPYABLE (DisplayRefreshTimer)
};
} // namespace zr::tz
