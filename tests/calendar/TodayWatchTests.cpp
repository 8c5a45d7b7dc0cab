#include "calendar/TodayWatch.h"

#include "ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VORLIX
{
namespace
{
constexpr juce::int64 second = 1000;
constexpr juce::int64 minute = 60 * second;
constexpr juce::int64 hour = 60 * minute;

juce::int64 utc (int year, int month, int day, int h, int m, int s = 0)
{
    return juce::Time (year, month - 1, day, h, m, s, 0, false).toMilliseconds();
}

/** Runs the watch in a fixed time zone on a clock the test moves by hand. */
class TodayWatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        watch.onNewDay = [this] (CalendarDate d) { reported.push_back (dateKey (d).toStdString()); };
    }

    void TearDown() override { watch.stop(); }

    static void useZone (const char* tz) { calendartest::ScopedTimeZone::use (tz); }

    void startAt (juce::int64 t)
    {
        now = t;
        watch.start ([this] { return now; });
    }

    calendartest::ScopedTimeZone zone { "UTC0" };
    juce::int64 now = 0;
    TodayWatch watch;
    std::vector<std::string> reported;
};

TEST_F (TodayWatchTest, TakesTheClocksDateAtTheStartWithoutReportingIt)
{
    startAt (utc (2026, 1, 31, 15, 0));
    EXPECT_EQ (dateKey (watch.today()), "2026-01-31");
    EXPECT_TRUE (reported.empty());
    EXPECT_EQ (watch.millisecondsUntilNextCheck(), TodayWatch::longestWaitMs) << "far from midnight: the coarse check";
}

TEST_F (TodayWatchTest, AimsAtMidnightAndReportsEachNewDayOnce)
{
    struct Case { juce::int64 start; const char* nextDay; };
    const Case cases[] = {
        { utc (2026, 1, 31, 23, 59, 30), "2026-02-01" },  // a month end
        { utc (2026, 12, 31, 23, 59, 50), "2027-01-01" }, // a year end
        { utc (2028, 2, 28, 23, 59, 55), "2028-02-29" },  // a leap day
    };
    for (const auto& c : cases)
    {
        reported.clear();
        startAt (c.start);
        const auto untilMidnight = localStartOfNextDay (watch.today()) - now;
        const auto wait = watch.millisecondsUntilNextCheck();
        EXPECT_GT (wait, untilMidnight) << "a check on the old day would wait a minute more";
        EXPECT_LT (wait, untilMidnight + second);

        now += wait;
        watch.check();
        watch.check();
        EXPECT_EQ (reported, std::vector<std::string> { c.nextDay });
        EXPECT_EQ (watch.millisecondsUntilNextCheck(), TodayWatch::longestWaitMs);
    }
}

TEST_F (TodayWatchTest, SeesJumpsOfTheWallClockBothWaysAndZoneChanges)
{
    startAt (utc (2026, 6, 10, 12, 0));
    now += 3 * 24 * hour + 5 * minute; // a resume after a long suspend
    watch.check();
    now -= 5 * 24 * hour; // the clock set back
    watch.check();
    now += 30 * minute; // the same day: nothing to report
    watch.check();
    EXPECT_EQ (reported, (std::vector<std::string> { "2026-06-13", "2026-06-08" }));

    // 23:00 UTC is the next day in a zone east of UTC.
    reported.clear();
    startAt (utc (2026, 6, 10, 23, 0));
    useZone ("EAST-2");
    watch.check();
    EXPECT_EQ (reported, std::vector<std::string> { "2026-06-11" });
}

TEST_F (TodayWatchTest, CrossesADaylightSavingChangeAtMidnight)
{
    // Clocks go from 00:00 to 01:00 on 8 March: the last minute of the 7th is followed by 01:00.
    useZone ("MID3MDT,M3.2.0/0,M11.1.0/0");
    startAt (utc (2026, 3, 8, 2, 59, 10)); // 23:59:10 on the 7th, standard time
    EXPECT_EQ (dateKey (watch.today()), "2026-03-07");
    const auto wait = watch.millisecondsUntilNextCheck();
    EXPECT_GT (wait, 50 * second);
    EXPECT_LT (wait, 51 * second);

    now += wait;
    watch.check();
    EXPECT_EQ (reported, std::vector<std::string> { "2026-03-08" });
}

TEST_F (TodayWatchTest, WaitsAtMostAMinuteSoThatAnIdleWindowWakesRarelyButSeesJumpsSoon)
{
    startAt (utc (2026, 6, 10, 0, 0, 1));
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (watch.millisecondsUntilNextCheck(), TodayWatch::longestWaitMs);
        now += TodayWatch::longestWaitMs;
        watch.check();
    }
    EXPECT_TRUE (reported.empty());
    watch.stop();
    EXPECT_EQ (watch.millisecondsUntilNextCheck(), 0);
}

} // namespace
} // namespace VORLIX
