#pragma once

#include "calendar/CalendarDate.h"

#include <juce_events/juce_events.h>

#include <functional>

namespace VORLIX
{

/** Notices when the local date changes: at midnight, and after the wall clock jumps (a resume
    from suspend, a change of time zone or of the system time). One timer is aimed at the next
    local midnight, but never further than a minute ahead, so that a jump is seen within a minute
    and an idle window wakes about once a minute. */
class TodayWatch : private juce::Timer
{
public:
    /** Milliseconds since 1970 on the wall clock; tests put their own clock here. */
    using WallClock = std::function<juce::int64()>;

    TodayWatch();
    ~TodayWatch() override;

    /** Reads the clock, takes its date as today without reporting it and arms the timer. */
    void start (WallClock clock);
    void stop();

    /** Reads the clock now: reports a new date through `onNewDay` and re-aims the timer. */
    void check();

    CalendarDate today() const noexcept { return current; }
    /** How long the armed timer waits; 0 when stopped. */
    int millisecondsUntilNextCheck() const noexcept { return isTimerRunning() ? getTimerInterval() : 0; }

    std::function<void (CalendarDate)> onNewDay;

    static constexpr int longestWaitMs = 60 * 1000;

private:
    void timerCallback() override;
    void aim (juce::int64 now);

    WallClock clock;
    CalendarDate current;

    JUCE_DECLARE_NON_COPYABLE (TodayWatch)
};

} // namespace VORLIX
