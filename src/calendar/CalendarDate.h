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
juce::String dateKey (const CalendarDate& date);
juce::String monthAndYearText (int year, int month);
juce::String longDateText (const CalendarDate& date);

} // namespace VORLIX
