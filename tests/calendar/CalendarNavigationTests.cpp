/*
 * Tests CalendarNavigation, which anchors a four-month view on one month and shows the month
 * before it and the two after it. It also turns keys into dates or month steps, moves the anchor
 * so that a day is shown, and follows a change of today. Each test builds a navigator from a today
 * date and checks results as strings from dateKey. The order stepView, then setToday, matters: a
 * view moved away from today's month stays where it is.
 */
#include "calendar/CalendarNavigation.h"

#include <gtest/gtest.h>

namespace VORLIX
{
namespace
{
using Key = juce::KeyPress;

// An empty optional becomes "nothing", so a missing result fails as an ordinary string mismatch
// with a readable value instead of dereferencing an empty optional.
std::string text (std::optional<CalendarDate> date)
{
    return date.has_value() ? dateKey (*date).toStdString() : "nothing";
}

// For anchor January 2026 the view runs from 2025-12-01 to 2026-03-31, and each edge is checked
// from both sides by a single day.
TEST (CalendarNavigation, StartsWithTodaysMonthAsTheAnchorAndShowsTheMonthBeforeAndTwoAfter)
{
    const CalendarNavigation nav ({ 2026, 1, 20 });
    EXPECT_EQ (dateKey (nav.anchorMonth()), "2026-01-01");
    EXPECT_EQ (dateKey (nav.today()), "2026-01-20");

    EXPECT_FALSE (nav.isShown ({ 2025, 11, 30 }));
    EXPECT_TRUE (nav.isShown ({ 2025, 12, 1 }));
    EXPECT_TRUE (nav.isShown ({ 2026, 3, 31 }));
    EXPECT_FALSE (nav.isShown ({ 2026, 4, 1 }));
}

// The cases cross month, year and February edges. In non-leap 2026, Left from March 1 gives
// February 28. In leap 2024, Up from March 3 gives 3 - 7 = -4, and 29 - 4 = 25, so February 25.
// Results in 2027 lie outside the navigator's February to May view and are still returned.
TEST (CalendarNavigation, ArrowKeysMoveADayOrAWeekAcrossMonthAndYearEdges)
{
    struct Case { CalendarDate from; int key; CalendarDate expected; };
    const Case cases[] = {
        { { 2026, 3, 15 }, Key::rightKey, { 2026, 3, 16 } },   { { 2026, 3, 15 }, Key::leftKey, { 2026, 3, 14 } },
        { { 2026, 3, 15 }, Key::downKey, { 2026, 3, 22 } },    { { 2026, 3, 15 }, Key::upKey, { 2026, 3, 8 } },
        { { 2026, 3, 31 }, Key::rightKey, { 2026, 4, 1 } },    { { 2026, 3, 1 }, Key::leftKey, { 2026, 2, 28 } },
        { { 2026, 3, 28 }, Key::downKey, { 2026, 4, 4 } },     { { 2024, 3, 3 }, Key::upKey, { 2024, 2, 25 } },
        { { 2026, 12, 31 }, Key::rightKey, { 2027, 1, 1 } },   { { 2027, 1, 1 }, Key::leftKey, { 2026, 12, 31 } },
        { { 2026, 12, 29 }, Key::downKey, { 2027, 1, 5 } },    { { 2027, 1, 4 }, Key::upKey, { 2026, 12, 28 } },
    };
    const CalendarNavigation nav ({ 2026, 3, 10 });

    for (const auto& c : cases)
        EXPECT_EQ (text (nav.dayForKey (Key (c.key), c.from)), text (c.expected)) << text (c.from) << " key " << c.key;
}

TEST (CalendarNavigation, HomeGoesToTodayAndTheFirstArrowWithoutASelectionLandsOnAShownDay)
{
    CalendarNavigation nav ({ 2026, 3, 10 });
    // Home ignores the selection, even one far outside the view, and returns today.
    EXPECT_EQ (text (nav.dayForKey (Key (Key::homeKey), CalendarDate { 2025, 1, 5 })), "2026-03-10");
    // With no selection, the first arrow lands on today itself rather than moving a day from it.
    EXPECT_EQ (text (nav.dayForKey (Key (Key::rightKey), std::nullopt)), "2026-03-10") << "today, where the eye is";

    nav.stepView (6);
    // After six steps the anchor is September, so August to November are shown. The first arrow
    // lands on the anchor month's first day, not on August 1, the first shown day.
    EXPECT_EQ (text (nav.dayForKey (Key (Key::downKey), std::nullopt)), "2026-09-01") << "today is not shown";
}

// Any one of Shift, Ctrl, Alt or Command makes arrows and Home give no date and Page Down give no
// step. Keys other than the arrows and Home, End included, give no date. Only Page Up and Page
// Down give a month step.
TEST (CalendarNavigation, OtherKeysAndModifiedArrowsAreLeftToOthers)
{
    const CalendarNavigation nav ({ 2026, 3, 10 });
    const CalendarDate selected { 2026, 3, 12 };
    for (const auto mods : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                             juce::ModifierKeys::altModifier, juce::ModifierKeys::commandModifier })
    {
        EXPECT_FALSE (nav.dayForKey (Key (Key::rightKey, juce::ModifierKeys (mods), 0), selected).has_value());
        EXPECT_FALSE (nav.dayForKey (Key (Key::homeKey, juce::ModifierKeys (mods), 0), selected).has_value());
        EXPECT_EQ (CalendarNavigation::monthStepForKey (Key (Key::pageDownKey, juce::ModifierKeys (mods), 0)), 0);
    }
    for (const auto& key : { Key ('a'), Key (Key::returnKey), Key (Key::escapeKey), Key (Key::endKey), Key (Key::tabKey) })
        EXPECT_FALSE (nav.dayForKey (key, selected).has_value()) << key.getTextDescription();

    EXPECT_EQ (CalendarNavigation::monthStepForKey (Key (Key::pageUpKey)), -1);
    EXPECT_EQ (CalendarNavigation::monthStepForKey (Key (Key::pageDownKey)), 1);
    EXPECT_EQ (CalendarNavigation::monthStepForKey (Key (Key::upKey)), 0);
}

// The anchor moves the fewest months that put the day in anchor - 1 to anchor + 2. For 2027-01-01,
// January 2027 must be anchor + 2, so the anchor is November 2026, eight steps from March.
TEST (CalendarNavigation, BringingADayIntoViewStepsTheFourMonthsOnlyAsFarAsNeeded)
{
    struct Case { CalendarDate day; const char* anchor; };
    const Case cases[] = {
        { { 2026, 2, 28 }, "2026-03-01" }, // the month before the anchor is shown
        { { 2026, 5, 1 }, "2026-03-01" },  // so are the two after it
        { { 2026, 1, 31 }, "2026-02-01" }, // one month too early: one step back
        { { 2026, 6, 1 }, "2026-04-01" },  // one month too late: one step on
        { { 2025, 12, 31 }, "2026-01-01" },
        { { 2027, 1, 1 }, "2026-11-01" },
    };
    for (const auto& c : cases)
    {
        // A new navigator for each case, so every case starts anchored on March 2026.
        CalendarNavigation nav ({ 2026, 3, 10 });
        nav.bringIntoView (c.day);
        EXPECT_EQ (dateKey (nav.anchorMonth()).toStdString(), c.anchor) << text (c.day);
        EXPECT_TRUE (nav.isShown (c.day));
    }
}

// setToday moves the anchor to the new today's month only when the anchor is still on the old
// today's month. If the view was stepped away, it stays, as with the -2 case that remains on
// November 2025.
TEST (CalendarNavigation, ANewTodayTakesAlongAViewStillOnTheOldTodaysMonth)
{
    struct Case { CalendarDate oldToday; int stepped; CalendarDate newToday; const char* anchor; };
    const Case cases[] = {
        { { 2026, 1, 31 }, 0, { 2026, 2, 1 }, "2026-02-01" },   // a month end
        { { 2026, 12, 31 }, 0, { 2027, 1, 1 }, "2027-01-01" },  // a year end
        { { 2026, 3, 9 }, 0, { 2026, 3, 10 }, "2026-03-01" },   // same month: nothing moves
        { { 2026, 1, 31 }, 1, { 2026, 2, 1 }, "2026-02-01" },   // stepped away, and the new month happens to be the view
        { { 2026, 1, 31 }, -2, { 2026, 2, 1 }, "2025-11-01" },  // stepped away: the view stays
        { { 2026, 1, 31 }, 0, { 2026, 1, 12 }, "2026-01-01" },  // the clock went back within the month
        { { 2026, 5, 20 }, 0, { 2026, 2, 2 }, "2026-02-01" },   // the clock went back months
    };
    for (const auto& c : cases)
    {
        CalendarNavigation nav (c.oldToday);
        nav.stepView (c.stepped);
        // Today is always updated, whether or not the anchor follows.
        nav.setToday (c.newToday);
        EXPECT_EQ (dateKey (nav.today()), dateKey (c.newToday));
        EXPECT_EQ (dateKey (nav.anchorMonth()).toStdString(), c.anchor) << text (c.oldToday) << " stepped " << c.stepped;
    }

    // Three steps on and three back leave the anchor on today's month, and the view then follows
    // the new today. Where the anchor stands decides this, not whether steps were taken.
    CalendarNavigation back ({ 2026, 1, 31 });
    back.stepView (3);
    back.stepView (-3);
    back.setToday ({ 2026, 2, 1 });
    EXPECT_EQ (dateKey (back.anchorMonth()), "2026-02-01") << "back on today's month counts as not stepped away";
}

} // namespace
} // namespace VORLIX
