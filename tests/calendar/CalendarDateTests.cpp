/*
 * Tests the calendar helpers in two groups: pure date arithmetic (leap years, month lengths,
 * validity, adding months and days, keys, captions, weekdays) called directly, and local-time
 * functions run once under each POSIX zone in a fixture that switches the process time zone. A
 * derived fixture compiles a German locale into a temporary folder once per suite and points
 * LOCPATH at it, so English output can be checked under a foreign process locale and a foreign
 * thread locale. The suite setup must run before those tests, and each of them stops at its first
 * assertion when the compile produced nothing.
 */
#include "calendar/CalendarDate.h"
#include "calendar/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <locale.h>
#include <string>

namespace VORLIX
{
namespace
{

// Used only in failure messages; unlike dateKey it does not pad, so { 2026, 3, 1 } prints as
// "2026-3-1".
std::string describe (const CalendarDate& date)
{
    return std::to_string (date.year) + "-" + std::to_string (date.month) + "-" + std::to_string (date.day);
}

//==============================================================================
TEST (CalendarDateTest, LeapYearsFollowTheGregorianRule)
{
    // Year 0 and negative years follow the same rule, so 0, -4 and -400 are leap and -100 is not.
    // INT_MIN is a multiple of 4 but not of 100, so it must come out leap, and the rule has to
    // hold at the very ends of int.
    struct Case { int year; bool leap; };
    const Case cases[] = {
        { 2024, true }, { 2000, true }, { 1600, true }, { 2400, true }, { 0, true }, { -4, true }, { -400, true },
        { 2026, false }, { 1900, false }, { 2100, false }, { 1, false }, { -1, false }, { -100, false },
        { INT_MAX, false }, { INT_MIN, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isLeapYear (c.year), c.leap) << c.year;
}

TEST (CalendarDateTest, DaysInMonthTableAndOutOfRangeMonths)
{
    struct Case { int year; int month; int days; };
    // Months outside 1 to 12, including INT_MIN and INT_MAX, must give 0 rather than reach past
    // the table.
    const Case cases[] = {
        { 2026, 1, 31 }, { 2026, 2, 28 }, { 2026, 3, 31 }, { 2026, 4, 30 }, { 2026, 5, 31 }, { 2026, 6, 30 },
        { 2026, 7, 31 }, { 2026, 8, 31 }, { 2026, 9, 30 }, { 2026, 10, 31 }, { 2026, 11, 30 }, { 2026, 12, 31 },
        { 2024, 2, 29 }, { 2100, 2, 28 }, { 2000, 2, 29 }, { 1900, 2, 28 },
        { 2026, 0, 0 }, { 2026, 13, 0 }, { 2026, -1, 0 }, { 2024, INT_MIN, 0 }, { 2024, INT_MAX, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (daysInMonth (c.year, c.month), c.days) << c.year << "/" << c.month;
}

TEST (CalendarDateTest, ValidityChecksMonthAndDayBounds)
{
    struct Case { CalendarDate date; bool valid; };
    // Negative years stay valid as long as month and day fit. Day 0, negative days and INT_MAX are
    // all rejected.
    const Case cases[] = {
        { { 2026, 4, 30 }, true },  { { 2026, 4, 31 }, false }, { { 2025, 2, 29 }, false },
        { { 2024, 2, 29 }, true },  { { 2026, 1, 0 }, false },  { { 2026, 0, 1 }, false },
        { { 2026, 13, 1 }, false }, { { 2026, 12, 31 }, true }, { { 2026, 1, 1 }, true },
        { { 2026, 1, -1 }, false }, { { 2026, 1, INT_MAX }, false }, { { -5, 3, 15 }, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isValidDate (c.date), c.valid) << describe (c.date);
}

TEST (CalendarDateTest, AddMonthsStepsAcrossYearsAndLimitsTheDay)
{
    struct Case { CalendarDate from; int delta; CalendarDate expected; };
    // Worked example for the negative index: { 0, 1, 5 } minus 1 month is index 0 * 12 + 0 - 1 =
    // -1, and floor division gives year -1 with remainder 11, which is December. For { -1, 1, 5 }
    // minus 11 the index is -12 - 11 = -23, which floors to year -2 with remainder 1, which is
    // February.
    const Case cases[] = {
        { { 2026, 1, 15 }, -1, { 2025, 12, 15 } },
        { { 2026, 3, 31 }, -1, { 2026, 2, 28 } },
        { { 2024, 1, 31 }, 1, { 2024, 2, 29 } },
        { { 2025, 12, 10 }, 2, { 2026, 2, 10 } },
        { { 2026, 5, 20 }, 0, { 2026, 5, 20 } },
        { { 2026, 1, 31 }, 3, { 2026, 4, 30 } },
        { { 2026, 1, 1 }, -12, { 2025, 1, 1 } },
        { { 2026, 1, 1 }, -13, { 2024, 12, 1 } },
        { { 2026, 1, 1 }, 24, { 2028, 1, 1 } },
        { { 2026, 12, 1 }, 1, { 2027, 1, 1 } },
        // The index goes negative: floor division keeps month and year consistent.
        { { 0, 1, 5 }, -1, { -1, 12, 5 } },
        { { -1, 1, 5 }, -11, { -2, 2, 5 } },
        { { -1, 3, 31 }, -1, { -1, 2, 28 } },
        { { -4, 3, 31 }, -1, { -4, 2, 29 } },
        { { 0, 1, 1 }, -25, { -3, 12, 1 } },
        // Impossible input days are brought into the new month.
        { { 2026, 6, 0 }, 1, { 2026, 7, 1 } },
        { { 2026, 6, -7 }, 0, { 2026, 6, 1 } },
        { { 2026, 6, 99 }, 0, { 2026, 6, 30 } },
        // An out-of-range month is part of the index, as if it overflowed into the year.
        { { 2026, 13, 1 }, 0, { 2027, 1, 1 } },
        { { 2026, 0, 1 }, 0, { 2025, 12, 1 } },
    };
    for (const auto& c : cases)
    {
        const auto result = addMonths (c.from, c.delta);
        EXPECT_EQ (result, c.expected) << describe (c.from) << " + " << c.delta << " gave " << describe (result);
    }
}

TEST (CalendarDateTest, AddMonthsWithExtremeValuesStaysAValidMonth)
{
    struct Case { CalendarDate from; int delta; };
    // These inputs overflow any exact int result, so only validity is checked here; the three
    // lines after the loop pin down the exact values.
    const Case cases[] = {
        { { INT_MAX, 12, 31 }, INT_MAX }, { { INT_MIN, 1, 1 }, INT_MIN }, { { INT_MAX, INT_MAX, 1 }, INT_MAX },
        { { INT_MIN, INT_MIN, INT_MIN }, INT_MIN }, { { 2026, 1, 1 }, INT_MIN }, { { 2026, 1, 1 }, INT_MAX },
    };
    for (const auto& c : cases)
    {
        const auto result = addMonths (c.from, c.delta);
        EXPECT_TRUE (isValidDate (result)) << describe (c.from) << " + " << c.delta << " gave " << describe (result);
    }

    // INT_MAX months is 178956970 years plus 7 months. Starting in January, the 7 leftover months
    // land in August with no extra carry, so the year is exactly 2026 + INT_MAX / 12.
    EXPECT_EQ (addMonths ({ 2026, 1, 1 }, INT_MAX).year, 2026 + INT_MAX / 12);
    // At either end of int the year stays at the limit instead of wrapping around to the other
    // sign.
    EXPECT_EQ (addMonths ({ INT_MAX, 12, 1 }, 1).year, INT_MAX) << "years beyond int saturate";
    EXPECT_EQ (addMonths ({ INT_MIN, 1, 1 }, -1).year, INT_MIN);
}

TEST (CalendarDateTest, DateKeyPadsWithoutValidating)
{
    struct Case { CalendarDate date; const char* key; };
    // Years below 1000 are padded to four digits and longer years are kept whole. Impossible dates
    // such as 02-30 and 00-00 are formatted as they are.
    const Case cases[] = {
        { { 2026, 3, 1 }, "2026-03-01" }, { { 987, 5, 3 }, "0987-05-03" }, { { 2026, 12, 31 }, "2026-12-31" },
        { { 12345, 1, 1 }, "12345-01-01" }, { { 2026, 2, 30 }, "2026-02-30" }, { { 2026, 0, 0 }, "2026-00-00" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (dateKey (c.date), juce::String (c.key));
}

TEST (CalendarDateTest, MonthAndYearCaption)
{
    struct Case { int year; int month; const char* text; };
    // Names are English, and the year is printed unpadded and may be negative. Any month outside 1
    // to 12 gives an empty string.
    const Case cases[] = {
        { 2026, 3, "March 2026" }, { 2026, 12, "December 2026" }, { 2026, 1, "January 2026" },
        { 2025, 2, "February 2025" }, { 2025, 4, "April 2025" }, { 2025, 5, "May 2025" }, { 2025, 6, "June 2025" },
        { 2025, 7, "July 2025" }, { 2025, 8, "August 2025" }, { 2025, 9, "September 2025" },
        { 2025, 10, "October 2025" }, { 2025, 11, "November 2025" },
        { -44, 3, "March -44" }, { 7, 7, "July 7" },
        { 2026, 0, "" }, { 2026, 13, "" }, { 2026, -3, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (monthAndYearText (c.year, c.month), juce::String (c.text)) << c.year << "/" << c.month;
}

//==============================================================================
// The local-time functions depend on the process's time zone and locale; the fixture switches
// them for one test and puts the previous ones back.
class LocalTimeTest : public ::testing::Test
{
protected:
    // Tests call this again and again inside their zone loops; putting the original zone back is
    // left to the one member below, for the whole test.
    static void useTimeZone (const char* tz) { calendartest::ScopedTimeZone::use (tz); }

    calendartest::ScopedTimeZone restoredAtTheEnd;

    // POSIX zone strings need no time-zone database: far east and far west of UTC, and zones whose
    // daylight-saving changes fall at midnight or in the small hours.
    static constexpr const char* timeZones[] = {
        "UTC0",
        "EAST-14",                                // UTC+14
        "WEST12",                                 // UTC-12
        "EST5EDT,M3.2.0,M11.1.0",                 // changes at 02:00
        "MID3MDT,M3.2.0/0,M11.1.0/0",             // changes at midnight
        "SOUTH-10SDT,M10.1.0,M4.1.0/3",           // southern hemisphere
    };
};

TEST_F (LocalTimeTest, FirstWeekdayOfMonthInEveryZone)
{
    // Weekdays count from 0 for Sunday; 2026-03-01 is a Sunday. The same answer is expected in
    // every zone, even though UTC+14 and UTC-12 are 26 hours apart. Months out of range give 0.
    struct Case { int year; int month; int weekday; };
    const Case cases[] = {
        { 2026, 3, 0 },  { 2026, 1, 4 },  { 2026, 2, 0 },  { 2024, 2, 4 },  { 2024, 3, 5 },  { 2000, 1, 6 },
        { 1970, 1, 4 },  { 1969, 12, 1 }, { 1900, 1, 1 },  { 2038, 2, 1 },  { 2100, 3, 1 },  { 2025, 11, 6 },
        { 2025, 10, 3 }, { 2026, 0, 0 },  { 2026, 13, 0 }, { 2026, -1, 0 },
    };
    for (const auto* tz : timeZones)
    {
        useTimeZone (tz);
        for (const auto& c : cases)
            EXPECT_EQ (firstWeekdayOfMonth (c.year, c.month), c.weekday) << tz << " " << c.year << "/" << c.month;
    }
}

TEST_F (LocalTimeTest, LongDateTextInEveryZone)
{
    struct Case { CalendarDate date; const char* text; };
    // The format is the full weekday, the full month, a two-digit day and the year; dates that are
    // not valid give an empty string.
    const Case cases[] = {
        { { 2026, 3, 7 }, "Saturday, March 07, 2026" },
        { { 2026, 3, 8 }, "Sunday, March 08, 2026" },   // a daylight-saving change in one of the zones
        { { 2025, 11, 2 }, "Sunday, November 02, 2025" },
        { { 2024, 2, 29 }, "Thursday, February 29, 2024" },
        { { 2000, 1, 1 }, "Saturday, January 01, 2000" },
        { { 1969, 12, 31 }, "Wednesday, December 31, 1969" },
        { { 2026, 6, 15 }, "Monday, June 15, 2026" },
        { { 2026, 8, 19 }, "Wednesday, August 19, 2026" },
        { { 2026, 9, 4 }, "Friday, September 04, 2026" },
        { { 2026, 10, 27 }, "Tuesday, October 27, 2026" },
        { { 2026, 2, 30 }, "" },
        { { 2026, 0, 1 }, "" },
        { { 2026, 1, 0 }, "" },
    };
    for (const auto* tz : timeZones)
    {
        useTimeZone (tz);
        for (const auto& c : cases)
            EXPECT_EQ (longDateText (c.date), juce::String (c.text)) << tz << " " << describe (c.date);
    }
}

TEST_F (LocalTimeTest, LongDateTextAgreesWithTheFrameworkFormatting)
{
    // This zone changes at 02:00, and every sample is taken at noon, away from the change.
    useTimeZone ("EST5EDT,M3.2.0,M11.1.0");
    for (int month = 1; month <= 12; ++month)
    {
        for (int day = 1; day <= daysInMonth (2026, month); day += 3)
        {
            // juce::Time takes a zero-based month, hence month - 1. Stepping the day by 3 samples
            // about ten days of each month.
            const auto expected = juce::Time (2026, month - 1, day, 12, 0).formatted ("%A, %B %d, %Y");
            EXPECT_EQ (longDateText ({ 2026, month, day }), expected) << month << "/" << day;
        }
    }
}

TEST_F (LocalTimeTest, CurrentLocalDateIsTodayInTheLocalZone)
{
    for (const auto* tz : timeZones)
    {
        useTimeZone (tz);
        // Retry when midnight passes between the two readings.
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            const auto before = juce::Time::getCurrentTime();
            const auto today = currentLocalDate();
            const auto after = juce::Time::getCurrentTime();
            // A date change between the two clock readings makes the expected day ambiguous. If
            // all three attempts straddle midnight, nothing is checked for that zone.
            if (before.getDayOfMonth() != after.getDayOfMonth())
                continue;

            // juce::Time::getMonth is zero-based, so 1 is added to match CalendarDate.
            const CalendarDate expected { before.getYear(), before.getMonth() + 1, before.getDayOfMonth() };
            EXPECT_EQ (today, expected) << tz << " gave " << describe (today);
            break;
        }
    }
}

//==============================================================================
// Month and weekday names must stay English under any locale. A German locale is compiled into a
// private folder so the test does not depend on which locales the machine has installed.
class ForeignLocaleTest : public LocalTimeTest
{
protected:
    static void SetUpTestSuite()
    {
        // createTempFile only picks an unused name; the next line turns that name into a
        // directory.
        folder = juce::File::createTempFile ("locales");
        folder.createDirectory();
        const auto target = folder.getChildFile ("de_DE.UTF-8").getFullPathName();
        const auto command = "localedef -i de_DE -f UTF-8 '" + target + "' >/dev/null 2>&1";
        // localedef exits non-zero for mere warnings, so judge by what it produced.
        [[maybe_unused]] const auto status = std::system (command.toRawUTF8());
        // The build counts as done only if the LC_TIME file exists, whatever status localedef
        // returned.
        compiled = juce::File (target).getChildFile ("LC_TIME").existsAsFile();
        // The 1 overwrites any LOCPATH already set, so setlocale looks for locales in this folder.
        setenv ("LOCPATH", folder.getFullPathName().toRawUTF8(), 1);
    }

    static void TearDownTestSuite()
    {
        unsetenv ("LOCPATH");
        folder.deleteRecursively();
    }

    static std::string weekdayName (const std::tm& time)
    {
        // The buffer is zeroed, so a strftime that writes nothing yields an empty string.
        char buffer[64] {};
        std::strftime (buffer, sizeof (buffer), "%A", &time);
        return buffer;
    }

    // Builds Saturday 7 March 2026 at noon: tm_year counts from 1900 (126 is 2026) and tm_mon from
    // 0 (2 is March). tm_isdst = -1 lets mktime decide daylight saving, and mktime fills in
    // tm_wday, which %A reads.
    static std::tm saturdayNoon()
    {
        std::tm t {};
        t.tm_year = 126;
        t.tm_mon = 2;
        t.tm_mday = 7;
        t.tm_hour = 12;
        t.tm_isdst = -1;
        mktime (&t);
        return t;
    }

    static inline juce::File folder;
    static inline bool compiled = false;
};

TEST_F (ForeignLocaleTest, LongDateTextIsEnglishUnderAGermanProcessLocale)
{
    ASSERT_TRUE (compiled) << "localedef could not build de_DE.UTF-8: its sources come with the locales package (scripts/setup.sh)";
    useTimeZone ("UTC0");
    // Copied into a std::string because a later setlocale call may overwrite the string the
    // previous call returned.
    const std::string previous = std::setlocale (LC_ALL, nullptr);
    ASSERT_NE (std::setlocale (LC_ALL, "de_DE.UTF-8"), nullptr);
    const auto localName = weekdayName (saturdayNoon());

    const auto text = longDateText ({ 2026, 3, 7 });
    const auto march = longDateText ({ 2026, 3, 1 });
    // The process locale is restored before any expectation runs, so no failing check can leave
    // German active for later tests.
    std::setlocale (LC_ALL, previous.c_str());

    // Checks the name read while German was active, which shows the locale really took effect.
    EXPECT_EQ (localName, "Samstag") << "the German locale must really be active for this test to mean anything";
    EXPECT_EQ (text.toStdString(), "Saturday, March 07, 2026");
    EXPECT_EQ (march.toStdString(), "Sunday, March 01, 2026");
}

TEST_F (ForeignLocaleTest, LongDateTextIsEnglishUnderAGermanThreadLocaleAndLeavesItInPlace)
{
    ASSERT_TRUE (compiled) << "localedef could not build de_DE.UTF-8: its sources come with the locales package (scripts/setup.sh)";
    useTimeZone ("UTC0");
    // Copied from the process locale: glibc's newlocale() leaks its search path when LOCPATH is set.
    const std::string global = std::setlocale (LC_ALL, nullptr);
    ASSERT_NE (std::setlocale (LC_ALL, "de_DE.UTF-8"), nullptr);
    // The German locale is duplicated for this thread only and the global locale is then put back,
    // so only uselocale makes the thread German.
    const auto german = duplocale (LC_GLOBAL_LOCALE);
    std::setlocale (LC_ALL, global.c_str());
    ASSERT_NE (german, static_cast<locale_t> (nullptr));
    const auto previous = uselocale (german);

    const auto text = longDateText ({ 2026, 3, 7 });
    // Read after longDateText, this shows the call left the thread's German locale in place.
    const auto afterwards = weekdayName (saturdayNoon());
    // uselocale returns the locale that was in effect, so it must still be german. It is freed
    // only after the thread has switched back.
    const auto current = uselocale (previous);
    freelocale (german);

    EXPECT_EQ (text.toStdString(), "Saturday, March 07, 2026");
    EXPECT_EQ (afterwards, "Samstag") << "the thread's own locale must be restored";
    EXPECT_EQ (current, german);
}

} // namespace
} // namespace VORLIX

namespace VORLIX
{
namespace
{
TEST (CalendarDateArithmetic, AddDaysCrossesMonthYearAndLeapDayEdges)
{
    struct Case { CalendarDate from; int days; CalendarDate expected; };
    // The last case goes back from year 1 into year 0. The pairs of 365 and 366 days check whole
    // years with and without a leap day.
    const Case cases[] = {
        { { 2026, 3, 15 }, 0, { 2026, 3, 15 } },     { { 2026, 1, 31 }, 1, { 2026, 2, 1 } },
        { { 2026, 3, 1 }, -1, { 2026, 2, 28 } },     { { 2024, 3, 1 }, -1, { 2024, 2, 29 } },
        { { 2024, 2, 28 }, 1, { 2024, 2, 29 } },     { { 2100, 2, 28 }, 1, { 2100, 3, 1 } },
        { { 2000, 2, 28 }, 1, { 2000, 2, 29 } },     { { 2026, 12, 31 }, 1, { 2027, 1, 1 } },
        { { 2027, 1, 3 }, -7, { 2026, 12, 27 } },    { { 2026, 12, 28 }, 7, { 2027, 1, 4 } },
        { { 1970, 1, 1 }, -1, { 1969, 12, 31 } },    { { 2026, 1, 1 }, 365, { 2027, 1, 1 } },
        { { 2024, 1, 1 }, 366, { 2025, 1, 1 } },     { { 1, 1, 1 }, -1, { 0, 12, 31 } },
    };
    // Dates are compared as keys so that a failure prints readable dates.
    for (const auto& c : cases)
        EXPECT_EQ (dateKey (addDays (c.from, c.days)), dateKey (c.expected)) << dateKey (c.from) << " + " << c.days;
}

TEST (CalendarDateArithmetic, WeekdayOfAgreesWithTheCLibraryForEveryFirstOfTheMonth)
{
    // This covers 201 years × 12 = 2412 firsts of the month. ASSERT stops at the first mismatch
    // rather than reporting hundreds of them. The check is run in whatever zone the process
    // already has.
    for (int year = 1900; year <= 2100; ++year)
        for (int month = 1; month <= 12; ++month)
            ASSERT_EQ (weekdayOf ({ year, month, 1 }), firstWeekdayOfMonth (year, month)) << year << "/" << month;

    // 1969-12-31 is a Wednesday (3) and 2026-12-13 a Sunday (0).
    EXPECT_EQ (weekdayOf ({ 1969, 12, 31 }), 3);
    EXPECT_EQ (weekdayOf ({ 2026, 12, 13 }), 0);
}

TEST (CalendarDateArithmetic, MonthsBetweenCountsWholeMonthsAcrossYears)
{
    // Days are ignored: 31 March against 1 March is 0, 1 December to 31 January is 1, and the
    // result is negative when the second date is earlier.
    EXPECT_EQ (monthsBetween ({ 2026, 3, 31 }, { 2026, 3, 1 }), 0);
    EXPECT_EQ (monthsBetween ({ 2026, 12, 1 }, { 2027, 1, 31 }), 1);
    EXPECT_EQ (monthsBetween ({ 2027, 1, 1 }, { 2026, 11, 30 }), -2);
    EXPECT_EQ (dateKey (firstOfMonth ({ 2026, 7, 19 })), "2026-07-01");
}

TEST_F (LocalTimeTest, EachLocalDayStartsWhereTheDayBeforeEndsInEveryZone)
{
    for (const auto* tz : timeZones)
    {
        useTimeZone (tz);
        // Walks every day of 2026 and stops once addDays steps into 2027.
        for (CalendarDate date { 2026, 1, 1 }; date.year == 2026; date = addDays (date, 1))
        {
            // The start is in milliseconds: the start itself must belong to the next day and one
            // millisecond earlier to this date. This holds even in the zone whose midnight is
            // skipped.
            const auto start = localStartOfNextDay (date);
            ASSERT_EQ (dateKey (localDateAt (start)), dateKey (addDays (date, 1))) << tz << " " << dateKey (date);
            ASSERT_EQ (dateKey (localDateAt (start - 1)), dateKey (date)) << tz << " " << dateKey (date);
        }
    }
}

TEST_F (LocalTimeTest, DaysOfADaylightSavingChangeAreAnHourShorterOrLonger)
{
    constexpr juce::int64 hour = 3600 * 1000;
    useTimeZone ("EST5EDT,M3.2.0,M11.1.0");
    // A day's length is the start of the next day minus the start of the day itself.
    const auto length = [] (CalendarDate d) { return localStartOfNextDay (d) - localStartOfNextDay (addDays (d, -1)); };
    // In this zone M3.2.0 is the second Sunday of March (8 March 2026) and M11.1.0 the first
    // Sunday of November (1 November 2026).
    EXPECT_EQ (length ({ 2026, 3, 8 }), 23 * hour);
    EXPECT_EQ (length ({ 2026, 11, 1 }), 25 * hour);
    EXPECT_EQ (length ({ 2026, 6, 1 }), 24 * hour);
    // 2026-03-09 00:00 EDT is 04:00 UTC.
    EXPECT_EQ (localStartOfNextDay ({ 2026, 3, 8 }), juce::Time (2026, 2, 9, 4, 0, 0, 0, false).toMilliseconds());

    useTimeZone ("MID3MDT,M3.2.0/0,M11.1.0/0");
    // Midnight is skipped: the 8th of March begins at 01:00 daylight time, 03:00 UTC.
    EXPECT_EQ (localStartOfNextDay ({ 2026, 3, 7 }), juce::Time (2026, 2, 8, 3, 0, 0, 0, false).toMilliseconds());
}
} // namespace
} // namespace VORLIX
