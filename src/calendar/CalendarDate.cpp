#include "calendar/CalendarDate.h"

#include <array>
#include <climits>
#include <clocale>
#include <cstdint>
#include <ctime>
#include <cwchar>
#include <locale.h>

namespace VORLIX
{

namespace
{
const std::array<const char*, 12> monthNames { "January", "February", "March", "April", "May", "June",
                                               "July", "August", "September", "October", "November",
                                               "December" };

bool isMonthInRange (int month) noexcept
{
    return month >= 1 && month <= 12;
}

int64_t floorDivide (int64_t value, int64_t divisor) noexcept
{
    const auto quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

int clampToInt (int64_t value) noexcept
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int> (value);
}

// Breaks down noon of the given day in local time; noon keeps the day clear of daylight-saving
// changes, which happen around midnight. False when the year cannot be represented or the C
// library cannot convert it.
bool localNoon (int year, int month, int day, std::tm& result) noexcept
{
    const auto tmYear = static_cast<int64_t> (year) - 1900;
    if (tmYear < INT_MIN || tmYear > INT_MAX)
        return false;

    std::tm request {};
    request.tm_year = static_cast<int> (tmYear);
    request.tm_mon = month - 1;
    request.tm_mday = day;
    request.tm_hour = 12;
    request.tm_min = 0;
    request.tm_sec = 0;
    request.tm_isdst = -1;

    // -1 would only be a genuine result for noon in a zone twelve hours and a second ahead of
    // UTC, which does not exist, so it always means the library could not normalise the day.
    const auto seconds = std::mktime (&request);
    if (seconds == static_cast<std::time_t> (-1))
        return false;

    return localtime_r (&seconds, &result) != nullptr;
}

// Weekday and month names must be English whatever locale the process runs under, so the
// formatting runs with the "C" locale installed for this thread only.
juce::String formatInCLocale (const wchar_t* format, const std::tm& time)
{
    const auto cLocale = newlocale (LC_ALL_MASK, "C", static_cast<locale_t> (nullptr));
    if (cLocale == static_cast<locale_t> (nullptr))
        return {};

    const auto previous = uselocale (cLocale);
    std::array<wchar_t, 128> buffer {};
    const auto length = std::wcsftime (buffer.data(), buffer.size(), format, &time);
    uselocale (previous);
    freelocale (cLocale);

    if (length == 0)
        return {};

    return juce::String (buffer.data(), length);
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's civil algorithms).
int64_t daysFromCivil (int64_t y, int64_t m, int64_t d) noexcept
{
    y -= m <= 2 ? 1 : 0;
    const auto era = floorDivide (y, 400);
    const auto yearOfEra = y - era * 400;
    const auto dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const auto dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CalendarDate civilFromDays (int64_t z) noexcept
{
    z += 719468;
    const auto era = floorDivide (z, 146097);
    const auto dayOfEra = z - era * 146097;
    const auto yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const auto dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const auto mp = (5 * dayOfYear + 2) / 153;
    const auto d = dayOfYear - (153 * mp + 2) / 5 + 1;
    const auto m = mp < 10 ? mp + 3 : mp - 9;
    const auto y = yearOfEra + era * 400 + (m <= 2 ? 1 : 0);
    return { clampToInt (y), static_cast<int> (m), static_cast<int> (d) };
}
} // namespace

CalendarDate currentLocalDate()
{
    return localDateAt (juce::Time::getCurrentTime().toMilliseconds());
}

CalendarDate localDateAt (juce::int64 millisecondsSinceEpoch)
{
    const auto seconds = static_cast<std::time_t> (floorDivide (millisecondsSinceEpoch, 1000));
    std::tm local {};
    if (localtime_r (&seconds, &local) == nullptr)
        return { 1900, 1, 0 };

    return { local.tm_year + 1900, local.tm_mon + 1, local.tm_mday };
}

bool isLeapYear (int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int daysInMonth (int year, int month)
{
    static constexpr std::array<int, 12> lengths { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (! isMonthInRange (month))
        return 0;
    if (month == 2 && isLeapYear (year))
        return 29;
    return lengths[static_cast<size_t> (month - 1)];
}

bool isValidDate (const CalendarDate& date)
{
    return isMonthInRange (date.month) && date.day >= 1 && date.day <= daysInMonth (date.year, date.month);
}

CalendarDate addMonths (const CalendarDate& date, int delta)
{
    // 64-bit so that extreme years or deltas cannot overflow; years beyond int saturate.
    const auto index = static_cast<int64_t> (date.year) * 12 + (static_cast<int64_t> (date.month) - 1) + delta;
    const auto newYear = floorDivide (index, 12);
    const auto newMonth = static_cast<int> (index - newYear * 12) + 1;

    CalendarDate result;
    result.year = clampToInt (newYear);
    result.month = newMonth;
    result.day = juce::jlimit (1, daysInMonth (result.year, result.month), date.day);
    return result;
}

int firstWeekdayOfMonth (int year, int month)
{
    if (! isMonthInRange (month))
        return 0;

    std::tm local {};
    if (! localNoon (year, month, 1, local))
        return 0;
    return local.tm_wday;
}

CalendarDate addDays (const CalendarDate& date, int delta)
{
    return civilFromDays (daysFromCivil (date.year, date.month, date.day) + delta);
}

int weekdayOf (const CalendarDate& date)
{
    // 1970-01-01 was a Thursday.
    const auto days = daysFromCivil (date.year, date.month, date.day);
    return static_cast<int> (days - floorDivide (days + 4, 7) * 7 + 4);
}

CalendarDate firstOfMonth (const CalendarDate& date)
{
    return { date.year, date.month, 1 };
}

int monthsBetween (const CalendarDate& from, const CalendarDate& to)
{
    const auto months = (static_cast<int64_t> (to.year) - from.year) * 12 + (to.month - from.month);
    return clampToInt (months);
}

juce::int64 localStartOfNextDay (const CalendarDate& date)
{
    const auto next = addDays (date, 1);
    std::tm request {};
    request.tm_year = next.year - 1900;
    request.tm_mon = next.month - 1;
    request.tm_mday = next.day;
    request.tm_isdst = -1;
    auto seconds = std::mktime (&request);
    if (seconds == static_cast<std::time_t> (-1))
        return daysFromCivil (next.year, next.month, next.day) * 86400000LL;

    // Where the clocks jump over midnight, mktime may land on either side of the gap; the day
    // begins at the first moment that exists, so the hour steps go to the first one that names it.
    const auto dateAt = [] (std::time_t t) { return localDateAt (static_cast<juce::int64> (t) * 1000); };
    for (int step = 0; step < 3 && dateAt (seconds) != next; ++step)
        seconds += 3600;
    for (int step = 0; step < 3 && dateAt (seconds - 3600) == next; ++step)
        seconds -= 3600;
    return static_cast<juce::int64> (seconds) * 1000;
}

juce::String dateKey (const CalendarDate& date)
{
    return juce::String::formatted ("%04d-%02d-%02d", date.year, date.month, date.day);
}

juce::String monthAndYearText (int year, int month)
{
    if (! isMonthInRange (month))
        return {};
    return juce::String (monthNames[static_cast<size_t> (month - 1)]) + " " + juce::String (year);
}

juce::String longDateText (const CalendarDate& date)
{
    if (! isValidDate (date))
        return {};

    std::tm local {};
    if (! localNoon (date.year, date.month, date.day, local))
        return {};
    return formatInCLocale (L"%A, %B %d, %Y", local);
}

} // namespace VORLIX
