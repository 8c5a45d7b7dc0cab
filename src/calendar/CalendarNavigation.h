#pragma once

#include "calendar/CalendarDate.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace VORLIX
{

/** Which four months the calendar shows and what today is, with the moves the keyboard and the
    clock make on them and on the selected day. The four months run from the month before the anchor
    month to the second after it. A plain value without a view: the owner shows what it holds. */
class CalendarNavigation
{
public:
    explicit CalendarNavigation (CalendarDate today);

    /** The first of the second month shown. */
    CalendarDate anchorMonth() const noexcept { return anchor; }
    CalendarDate today() const noexcept { return currentToday; }

    /** Whether `date` lies in one of the four months shown. */
    bool isShown (const CalendarDate& date) const;

    /** Moves the four months by `months`. */
    void stepView (int months);

    /** Shows today's month as the anchor month, as at the start. */
    void showTodaysMonth();

    /** Steps the view a month at a time until `date` is shown. */
    void bringIntoView (const CalendarDate& date);

    /** The day an unmodified arrow key moves the selection to (a day sideways, a week up or down,
        so the weekday column stays whichever day starts the week), or today for Home. Without a
        selection an arrow starts from today when its month is shown, else from the anchor month's
        first. Nothing for any other key. */
    std::optional<CalendarDate> dayForKey (const juce::KeyPress& key, std::optional<CalendarDate> selected) const;

    /** The month steps of Page Up and Page Down, or 0 for any other key. */
    static int monthStepForKey (const juce::KeyPress& key);

    /** Adopts the date the clock gives. A view still anchored on the old today's month follows to
        the new today's month; a view the user stepped away from stays. */
    void setToday (const CalendarDate& newToday);

private:
    CalendarDate anchor;
    CalendarDate currentToday;
};

} // namespace VORLIX
