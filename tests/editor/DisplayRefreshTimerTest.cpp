// A timer paced by a window's display refreshes: when its ticks fall for a given run of
// refreshes, and that it ticks from a real window's refreshes on a display.
#include "EditorTestSupport.h"

#include <DisplayRefreshTimer.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace
{
using zr::tz::DisplayRefreshTimer;
using Times = std::vector<juce::uint32>;

/** A component with the timer, recording the refresh time of every tick. */
class TickRecorder : public juce::Component, public DisplayRefreshTimer
{
public:
    // Component is the first base, so it is already constructed when DisplayRefreshTimer receives
    // it; the cast passes the Component part of this object, whose window supplies the refreshes.
    TickRecorder() : DisplayRefreshTimer (static_cast<juce::Component&> (*this)) { }

    // Records the time of the refresh that caused the tick rather than reading a clock, so ticks
    // compare with the simulated times; the real-window test never calls refreshAt and only counts
    // ticks.
    void timerCallback() override
    {
        ticks.push_back (now);
        if (onTick)
            onTick();
    }

    // Stands for one display refresh; now is set first so that a tick fired from within
    // displayRefreshed carries this refresh's time.
    void refreshAt (juce::uint32 nowMs)
    {
        now = nowMs;
        displayRefreshed (nowMs);
    }

    void refreshAt (const Times& times)
    {
        for (const auto time : times)
            refreshAt (time);
    }

    Times ticks;
    std::function<void()> onTick;

private:
    juce::uint32 now = 0;
};

/** Refreshes every periodMs (rounded to whole milliseconds) from start to end inclusive. */
Times refreshes (double periodMs, juce::uint32 start, juce::uint32 end)
{
    Times times;
    for (int frame = 0;; ++frame)
    {
        // Each offset comes from the frame number rather than a running sum, so rounding never
        // accumulates: at 1000 / 60 ms, frames 1, 2 and 3 fall at 17, 33 and 50. periodMs must be
        // positive or the loop never returns.
        const auto offset = static_cast<juce::uint32> (juce::roundToInt (frame * periodMs));
        // The span end - start is unsigned, so a run across the counter's wrap works: from
        // nearWrap to nearWrap + 130 the span is 130 although end is 100, and start + 30 lands on
        // 0.
        if (offset > end - start)
            return times;
        times.push_back (start + offset);
    }
}

Times joined (Times first, const Times& second)
{
    first.insert (first.end(), second.begin(), second.end());
    return first;
}

struct PacingCase
{
    std::string name;
    int intervalMs;
    Times refreshTimes;
    Times expectedTicks;
};

// Google Test prints a failing parameter through this overload, so a failure shows the case name
// instead of the time vectors.
void PrintTo (const PacingCase& c, std::ostream* os)
{
    *os << c.name;
}

class Pacing : public ::testing::TestWithParam<PacingCase>
{
};

TEST_P (Pacing, TicksAtTheFirstRefreshAtOrAfterEachDueTime)
{
    TickRecorder timer;
    timer.startTimer (GetParam().intervalMs);
    timer.refreshAt (GetParam().refreshTimes);
    EXPECT_EQ (timer.ticks, GetParam().expectedTicks);
}

constexpr juce::uint32 nearWrap = 0xffffffe2; // 30 ms before the millisecond counter wraps

// Traced against the expectations: at 60 Hz and 20 ms the dues 20, 40, 60 meet refreshes 33, 50,
// 67, and the due at 120 is met at 133 without pushing later ones back; after the stall the due at
// 150 is met at 600 and the next is 650, not 200; across the wrap the dues are 20 and 70, and 120
// lies past the last refresh.
INSTANTIATE_TEST_SUITE_P (
    RefreshRuns, Pacing,
    ::testing::Values (PacingCase {"HundredHertzDisplay", 50, refreshes (10.0, 0, 200), {50, 100, 150, 200}},
                       PacingCase {"SixtyHertzDisplay", 50, refreshes (1000.0 / 60.0, 0, 200), {50, 100, 150, 200}},
                       // Every 20 ms on average although a frame lasts 16.7 ms.
                       PacingCase {"SixtyHertzDisplayTwentyMilliseconds",
                                   20,
                                   refreshes (1000.0 / 60.0, 0, 200),
                                   {33, 50, 67, 83, 100, 133, 150, 167, 183, 200}},
                       // Half a second without a refresh gives one late tick, not ten at once.
                       PacingCase {"MessageThreadStalled",
                                   50,
                                   joined (refreshes (10.0, 0, 100), refreshes (10.0, 600, 700)),
                                   {50, 100, 600, 650, 700}},
                       PacingCase {
                           "MillisecondCounterWraps", 50, refreshes (10.0, nearWrap, nearWrap + 130), {20, 70}}),
    [] (const ::testing::TestParamInfo<PacingCase>& caseInfo) { return caseInfo.param.name; });

TEST (DisplayRefreshTimer, StoppedOrNeverStartedItDoesNotTick)
{
    TickRecorder neverStarted;
    neverStarted.refreshAt (refreshes (10.0, 0, 200));
    EXPECT_TRUE (neverStarted.ticks.empty());
    EXPECT_FALSE (neverStarted.isTimerRunning());

    TickRecorder stopped;
    stopped.startTimer (50);
    EXPECT_EQ (stopped.getTimerInterval(), 50);
    stopped.refreshAt (refreshes (10.0, 0, 60));
    // After the tick at 50, the refreshes from 70 to 300 give no tick, and the interval reads 0
    // once stopped.
    stopped.stopTimer();
    stopped.refreshAt (refreshes (10.0, 70, 300));
    EXPECT_EQ (stopped.ticks, (Times {50}));
    EXPECT_EQ (stopped.getTimerInterval(), 0);
}

TEST (DisplayRefreshTimer, StopsFromItsOwnTickAndARestartCountsFromTheNextRefresh)
{
    TickRecorder timer;
    timer.onTick = [&timer] { timer.stopTimer(); };
    timer.startTimer (50);
    timer.refreshAt (refreshes (10.0, 0, 200));
    EXPECT_EQ (timer.ticks, (Times {50}));

    timer.onTick = nullptr;
    // The restart counts from the next refresh, 205, so ticks fall at 235, 265 and 295.
    timer.startTimer (30);
    timer.refreshAt (refreshes (10.0, 205, 300));
    EXPECT_EQ (timer.ticks, (Times {50, 235, 265, 295}));
}

/** Delivers messages, waiting for each, until done says so or maxMessages were delivered. */
template <typename Done> void dispatchUntil (Done&& done, int maxMessages = 2000)
{
    // Dispatching with false waits for a message, so maxMessages is what ends the wait when the
    // condition never comes true.
    for (int i = 0; i < maxMessages && ! done(); ++i)
        juce::dispatchNextMessageOnSystemQueue (false);
}

TEST (DisplayRefreshTimer, TicksOnTheRefreshesOfTheWindowItIsInAndNotWithoutOne)
{
    if (! zr::tz::testing::hasDisplay())
        GTEST_SKIP() << "refreshes come from a window: run under a display (scripts/test.sh uses Xvfb)";

    juce::Component window;
    window.setSize (100, 100);
    TickRecorder inWindow;
    inWindow.setSize (50, 50);
    inWindow.startTimer (20);
    window.addAndMakeVisible (inWindow);

    TickRecorder inNoWindow;
    inNoWindow.startTimer (20);

    // Refreshes start only once the window is on the desktop; inNoWindow, never in a window, is
    // the control.
    window.addToDesktop (0);
    window.setVisible (true);
    dispatchUntil ([&inWindow] { return inWindow.ticks.size() >= 3; });
    EXPECT_GE (inWindow.ticks.size(), 3u);
    EXPECT_TRUE (inNoWindow.ticks.empty()) << "no window, no refreshes";
    window.removeFromDesktop();
}
} // namespace
