#pragma once

#include <juce_core/juce_core.h>

namespace VORLIX
{

/** A day of the proleptic Gregorian calendar. Construction validates nothing. */
struct CalendarDate
{
    int year = 1970;
    int month = 1;
    int day = 1;

    bool operator== (const CalendarDate& other) const noexcept
    {
        return year == other.year && month == other.month && day == other.day;
    }
    bool operator!= (const CalendarDate& other) const noexcept { return ! (*this == other); }
};

CalendarDate currentLocalDate();
bool isLeapYear (int year);
int daysInMonth (int year, int month);
bool isValidDate (const CalendarDate& date);
CalendarDate addMonths (const CalendarDate& date, int delta);
int firstWeekdayOfMonth (int year, int month);
/** The date `delta` days later (earlier when negative); `date` must be valid. */
CalendarDate addDays (const CalendarDate& date, int delta);
/** 0 for Sunday to 6 for Saturday, as `firstWeekdayOfMonth` counts. */
int weekdayOf (const CalendarDate& date);
/** The first of the month holding `date`. */
CalendarDate firstOfMonth (const CalendarDate& date);
/** Whole months from the month of `from` to the month of `to`. */
int monthsBetween (const CalendarDate& from, const CalendarDate& to);
/** The local date at a wall-clock instant in milliseconds since 1970. */
CalendarDate localDateAt (juce::int64 millisecondsSinceEpoch);
/** The wall-clock instant in milliseconds since 1970 at which the local day after `date` begins;
    days with a daylight-saving change are 23 or 25 hours long. */
juce::int64 localStartOfNextDay (const CalendarDate& date);
juce::String dateKey (const CalendarDate& date);
juce::String monthAndYearText (int year, int month);
juce::String longDateText (const CalendarDate& date);

} // namespace VORLIX
