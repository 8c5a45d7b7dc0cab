/*
 * Keeps the calendar's four-month window as an anchor month plus today's date, and maps keys and
 * clock changes onto it. The window is measured by month offsets from the anchor, so `isShown`,
 * `bringIntoView` and `dayForKey` all rely on `monthsBetween` and the limits below. `stepView`,
 * `bringIntoView`, `showTodaysMonth` and `setToday` change only `anchor` (and `setToday` also
 * today). The key methods change nothing and only return what the owner should do.
 */
#include "calendar/CalendarNavigation.h"

namespace VORLIX
{

namespace
{
// Shown months are anchor offsets -1 through 2, four in all.
constexpr int monthsBeforeAnchor = 1;
constexpr int monthsAfterAnchor = 2;

// A key held with any modifier is not a navigation key here, so combinations stay free for other
// uses.
bool isPlain (const juce::KeyPress& key)
{
    return ! key.getModifiers().isAnyModifierKeyDown();
}
} // namespace

CalendarNavigation::CalendarNavigation (CalendarDate today)
    : anchor (firstOfMonth (today)), currentToday (today)
{
}

bool CalendarNavigation::isShown (const CalendarDate& date) const
{
    const int offset = monthsBetween (anchor, date);
    return offset >= -monthsBeforeAnchor && offset <= monthsAfterAnchor;
}

void CalendarNavigation::stepView (int months)
{
    anchor = addMonths (anchor, months);
}

void CalendarNavigation::showTodaysMonth()
{
    anchor = firstOfMonth (currentToday);
}

void CalendarNavigation::bringIntoView (const CalendarDate& date)
{
    const int offset = monthsBetween (anchor, date);

    // The anchor moves just far enough that the date lands on an edge. With the anchor in March
    // and a July date, the offset is 4, so the anchor moves 2 to May, showing April to July. With
    // a January date, the offset is -2, so the anchor moves -1 to February, showing January to
    // April.
    if (offset < -monthsBeforeAnchor)
        anchor = addMonths (anchor, offset + monthsBeforeAnchor);
    else if (offset > monthsAfterAnchor)
        anchor = addMonths (anchor, offset - monthsAfterAnchor);
}

std::optional<CalendarDate> CalendarNavigation::dayForKey (const juce::KeyPress& key,
                                                           std::optional<CalendarDate> selected) const
{
    if (! isPlain (key))
        return std::nullopt;

    const int code = key.getKeyCode();
    if (code == juce::KeyPress::homeKey)
        return currentToday;

    int days = 0;
    if (code == juce::KeyPress::leftKey)
        days = -1;
    else if (code == juce::KeyPress::rightKey)
        days = 1;
    else if (code == juce::KeyPress::upKey)
        days = -7;
    else if (code == juce::KeyPress::downKey)
        days = 7;
    else
        return std::nullopt;

    // The first arrow press lands on the day the moves start from, which the user can then see.
    if (! selected.has_value() || ! isValidDate (*selected))
        return isShown (currentToday) ? currentToday : anchor;
    // `addDays` needs a valid date, which the check above guarantees.
    return addDays (*selected, days);
}

int CalendarNavigation::monthStepForKey (const juce::KeyPress& key)
{
    if (! isPlain (key))
        return 0;
    if (key.getKeyCode() == juce::KeyPress::pageUpKey)
        return -1;
    if (key.getKeyCode() == juce::KeyPress::pageDownKey)
        return 1;
    return 0;
}

void CalendarNavigation::setToday (const CalendarDate& newToday)
{
    // Compares against the old today before overwriting it, so only a view still on today's month
    // follows the clock.
    if (anchor == firstOfMonth (currentToday))
        anchor = firstOfMonth (newToday);
    currentToday = newToday;
}

} // namespace VORLIX
