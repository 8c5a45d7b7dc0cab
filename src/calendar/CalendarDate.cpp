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
} // namespace

CalendarDate currentLocalDate()
{
    const auto seconds = static_cast<std::time_t> (juce::Time::getCurrentTime().toMilliseconds() / 1000);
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
