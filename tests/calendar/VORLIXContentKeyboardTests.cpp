// The calendar view's keys, its today that follows the wall clock and the first day of the week,
// driven through the content's own key handler and clock seam.
#include "calendar/VORLIXContent.h"

#include "ComponentTestSupport.h"
#include "ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VORLIX
{
namespace
{
using calendartest::click;
using calendartest::deliverPendingMessages;
using calendartest::ScratchFolder;
using Key = juce::KeyPress;

// One minute in the milliseconds that juce::Time and the clock seam count in: 60 * 1000 = 60000.
constexpr juce::int64 minute = 60 * 1000;

// Gives the dateKey text of a date, or "nothing" for an empty optional, so a failed EXPECT_EQ
// prints a readable value either way.
std::string text (std::optional<CalendarDate> date)
{
    return date.has_value() ? dateKey (*date).toStdString() : "nothing";
}

// Each test gets a 640x700 content with its memos in a scratch folder and its settings reports
// collected in changes. Its clock is the member now, which the lambda reads each time the content
// asks. The zone member is declared first, so the content is built and run under UTC0.
class ContentKeyboardTest : public testing::Test
{
protected:
    void SetUp() override
    {
        content.setSize (640, 700);
        content.actions.settingsChanged = [this] (Settings s) { changes.push_back (s); };
        // setNow runs before useWallClock so that the first reading already gives 2026-03-10
        // 09:00.
        setNow (2026, 3, 10, 9, 0);
        content.useWallClock ([this] { return now; });
    }

    static void useZone (const char* tz) { calendartest::ScopedTimeZone::use (tz); }

    void setNow (int year, int month, int day, int h, int m, int s = 0)
    {
        // juce::Time counts months from zero, hence month - 1. The false builds the instant in
        // UTC, which is also local time under the fixture's UTC0 zone.
        now = juce::Time (year, month - 1, day, h, m, s, 0, false).toMilliseconds();
    }

    // True when the content claims the key. False means the key is not its own and goes on to
    // other handlers.
    bool press (int keyCode) { return content.keyPressed (Key (keyCode)); }

    void type (const juce::String& typed)
    {
        // Inserts at the caret as typing would, then delivers pending messages so the editor's
        // change notifications reach the content. The first test shows the memo is then dirty but
        // not yet saved.
        content.memoEditor.insertTextAtCaret (typed);
        deliverPendingMessages();
    }

    juce::String savedTextFor (const CalendarDate& date) const
    {
        // A fresh store loaded from the file shows what reached disk, not what the content still
        // holds in memory.
        MemoStore saved (memoFile);
        saved.load();
        return saved.textFor (date);
    }

    // The anchor month as a dateKey. The year-end test shows that the anchor is drawn in the
    // second of the four grids, after the month before it.
    std::string anchor() const { return dateKey (content.getAnchorMonth()).toStdString(); }

    calendartest::ScopedTimeZone zone { "UTC0" };
    ScratchFolder folder;
    juce::File memoFile = folder.file ("Calendar/memos.json");
    VORLIXContent content { memoFile };
    juce::int64 now = 0;
    std::vector<Settings> changes;
};

TEST_F (ContentKeyboardTest, ArrowsOpenTheNextDaysMemoAfterSavingTheOneTypedIn)
{
    content.selectDate ({ 2026, 3, 10 });
    type ("Dentist");
    ASSERT_TRUE (content.isMemoDirty()) << "still within the pause before a save";

    ASSERT_TRUE (press (Key::rightKey));
    EXPECT_EQ (savedTextFor ({ 2026, 3, 10 }), "Dentist") << "saved before the next day is shown, as a click does";
    EXPECT_EQ (text (content.getSelectedDate()), "2026-03-11");
    EXPECT_TRUE (content.isMemoOpen());
    EXPECT_EQ (content.memoTitleLabel.getText(), "Wednesday, March 11, 2026");
    EXPECT_TRUE (content.memoEditor.isEmpty());

    // "Gym" goes to the 11th. Down, left and up then give 11 + 7 = 18, 18 - 1 = 17 and 17 - 7 =
    // 10, and the first step away saves the 11th's text.
    type ("Gym");
    ASSERT_TRUE (press (Key::downKey));
    ASSERT_TRUE (press (Key::leftKey));
    ASSERT_TRUE (press (Key::upKey));
    EXPECT_EQ (text (content.getSelectedDate()), "2026-03-10");
    EXPECT_EQ (savedTextFor ({ 2026, 3, 11 }), "Gym");
    EXPECT_EQ (content.memoEditor.getText(), "Dentist");
    EXPECT_TRUE (content.isKeyboardOnCalendar());

    // Every grid marks the same selection, not only the grid that holds it.
    for (const auto& grid : content.monthGrids)
        EXPECT_EQ (text (grid.selectedDate), "2026-03-10");
}

TEST_F (ContentKeyboardTest, LeavingTheFourMonthsStepsTheViewAcrossAYearEnd)
{
    // Installing the clock again makes the content read today afresh, so the anchor moves to
    // December.
    setNow (2026, 12, 30, 12, 0);
    content.useWallClock ([this] { return now; });
    EXPECT_EQ (anchor(), "2026-12-01");

    // With a December anchor the grids show November to February, so 24 February sits in the last
    // grid.
    content.selectDate ({ 2027, 2, 24 }); // the last month shown
    // Down adds a week. February 2027 has 28 days, so 24 + 7 = 31 becomes 3 March, one month past
    // the view.
    press (Key::downKey);
    EXPECT_EQ (text (content.getSelectedDate()), "2027-03-03");
    EXPECT_EQ (anchor(), "2027-01-01") << "one month on, so that March is the last shown";
    EXPECT_EQ (content.monthGrids[3].month, 3);

    // With the anchor now January, the grids run from December to March, so 1 December is in the
    // first grid.
    content.selectDate ({ 2026, 12, 1 }); // the first month shown
    EXPECT_EQ (anchor(), "2027-01-01");
    EXPECT_EQ (content.monthGrids[0].month, 12);
    // Left from the first day of the first month shown reaches 30 November, outside the view, so
    // the view steps back one month.
    press (Key::leftKey);
    EXPECT_EQ (text (content.getSelectedDate()), "2026-11-30");
    EXPECT_EQ (anchor(), "2026-12-01");
    EXPECT_EQ (content.monthGrids[0].year, 2026);
    EXPECT_EQ (content.monthGrids[0].month, 11);
    EXPECT_EQ (content.rangeLabel.getText(), "November 2026  -  February 2027");
}

TEST_F (ContentKeyboardTest, PageKeysStepTheViewAndHomeComesBackToToday)
{
    content.selectDate ({ 2026, 3, 20 });
    // The three presses net one month, March + 1 + 1 - 1 = April.
    EXPECT_TRUE (press (Key::pageDownKey));
    EXPECT_TRUE (press (Key::pageDownKey));
    EXPECT_TRUE (press (Key::pageUpKey));
    EXPECT_EQ (anchor(), "2026-04-01");
    EXPECT_EQ (text (content.getSelectedDate()), "2026-03-20") << "the page keys move the view, not the selection";

    // Fourteen more months from April 2026 give June 2027, well past the clock's year.
    for (int i = 0; i < 14; ++i)
        press (Key::pageDownKey);
    EXPECT_EQ (anchor(), "2027-06-01");

    // Home selects the clock's today, 10 March, brings the anchor back to its month and opens its
    // memo.
    EXPECT_TRUE (press (Key::homeKey));
    EXPECT_EQ (text (content.getSelectedDate()), "2026-03-10");
    EXPECT_EQ (anchor(), "2026-03-01");
    EXPECT_EQ (content.memoTitleLabel.getText(), "Tuesday, March 10, 2026");

    press (Key::homeKey);
    EXPECT_TRUE (content.isMemoOpen()) << "Home on the selected today keeps its memo open";
}

TEST_F (ContentKeyboardTest, TheFirstArrowWithAClosedMemoOpensTodayAndEnterGivesTheMemoTheKeyboard)
{
    EXPECT_FALSE (press (Key::returnKey)) << "nothing selected: Enter is not ours";
    // With nothing selected, the first arrow selects today instead of moving a day from it.
    EXPECT_TRUE (press (Key::rightKey));
    EXPECT_EQ (text (content.getSelectedDate()), "2026-03-10");
    EXPECT_TRUE (content.isMemoOpen());
    EXPECT_TRUE (content.isKeyboardOnCalendar());

    // Enter gives the keyboard to the memo editor and leaves the memo open.
    EXPECT_TRUE (press (Key::returnKey));
    EXPECT_FALSE (content.isKeyboardOnCalendar());
    EXPECT_TRUE (content.isMemoOpen());
}

TEST_F (ContentKeyboardTest, EscapeSavesTheMemoAndAClickOnTheSelectedDayGivesTheKeyboardBack)
{
    content.selectDate ({ 2026, 3, 12 });
    type ("Call the bank");
    ASSERT_TRUE (content.isMemoDirty());

    // The editor's own key handling, with no message delivered before the next key: an arrow typed
    // right after Escape belongs to the calendar, not to the editor's caret.
    ASSERT_NE (content.memoEditor.textEditor(), nullptr);
    // Escape in the editor saves at once, without waiting for the pause, and hands the keyboard
    // back to the calendar.
    EXPECT_TRUE (content.memoEditor.textEditor()->keyPressed (Key (Key::escapeKey)));
    EXPECT_FALSE (content.isMemoDirty());
    EXPECT_EQ (savedTextFor ({ 2026, 3, 12 }), "Call the bank");
    EXPECT_TRUE (content.isKeyboardOnCalendar());
    EXPECT_TRUE (press (Key::rightKey));
    EXPECT_EQ (text (content.getSelectedDate()), "2026-03-13");
    EXPECT_TRUE (press (Key::leftKey));

    content.selectDate ({ 2026, 3, 12 }); // the grids' click on the selected day
    EXPECT_TRUE (content.isMemoOpen()) << "the click gives the keyboard back instead of closing the memo";
    EXPECT_FALSE (content.isKeyboardOnCalendar());

    content.selectDate ({ 2026, 3, 12 });
    EXPECT_FALSE (content.isMemoOpen()) << "with the memo typing, a click on its day closes it as before";
}

TEST_F (ContentKeyboardTest, TheGhostChordStillWorksAndOtherKeysAreLeftAlone)
{
    int ghostAll = 0;
    content.actions.ghostAll = [&ghostAll] { ++ghostAll; };
    const auto shiftCtrl = juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier);
    // Shift+Ctrl+G is claimed and calls actions.ghostAll once.
    EXPECT_TRUE (content.keyPressed (Key ('g', shiftCtrl, 'g')));
    EXPECT_EQ (ghostAll, 1);

    // An arrow with a modifier and a plain letter are not claimed, and neither selects a date.
    EXPECT_FALSE (content.keyPressed (Key (Key::rightKey, juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0)));
    EXPECT_FALSE (content.keyPressed (Key ('x')));
    EXPECT_FALSE (content.getSelectedDate().has_value());

    // Outside the application mode the content claims neither arrows nor page keys, and the view
    // stays on March.
    for (const auto m : { ContentMode::settings, ContentMode::palette, ContentMode::ghost, ContentMode::transition })
    {
        content.setMode (m, Settings {});
        EXPECT_FALSE (press (Key::rightKey)) << static_cast<int> (m);
        EXPECT_FALSE (press (Key::pageDownKey)) << static_cast<int> (m);
    }
    EXPECT_EQ (anchor(), "2026-03-01");
    EXPECT_FALSE (content.getSelectedDate().has_value());
}

//==============================================================================
TEST_F (ContentKeyboardTest, TodaysFrameAndTheViewFollowTheClockOverAMonthAndAYearEnd)
{
    // In each case the clock stands 30 seconds before midnight, and one minute on it is 30 seconds
    // into the next day. The view was on today's month, so the month and year ends move the anchor
    // along, while 14 to 15 June leaves it on June.
    struct Case { int year, month, day; const char* newToday; const char* newAnchor; };
    const Case cases[] = {
        { 2026, 1, 31, "2026-02-01", "2026-02-01" },
        { 2026, 12, 31, "2027-01-01", "2027-01-01" },
        { 2026, 6, 14, "2026-06-15", "2026-06-01" },
    };
    for (const auto& c : cases)
    {
        setNow (c.year, c.month, c.day, 23, 59, 30);
        // Installing the clock again after setNow starts each case on its own day, with the view
        // on that day's month.
        content.useWallClock ([this] { return now; });
        now += minute;
        // checkToday reads the clock again and updates today, the anchor and every grid's today.
        content.checkToday();
        EXPECT_EQ (text (content.getToday()), c.newToday);
        EXPECT_EQ (anchor(), c.newAnchor);
        for (const auto& grid : content.monthGrids)
            EXPECT_EQ (text (grid.today), c.newToday) << "every grid frames the new day";
    }
}

TEST_F (ContentKeyboardTest, AViewTheUserSteppedAwayFromStaysWhenTheMonthChanges)
{
    setNow (2026, 1, 31, 23, 59, 30);
    content.useWallClock ([this] { return now; });
    content.selectDate ({ 2026, 1, 20 });
    // Previous steps the view from January back to December 2025, away from today's month.
    click (content.previousButton);
    now += minute;
    // Today moves to 1 February, but the view the user moved stays on December. Only a view left
    // on today's month follows the clock.
    content.checkToday();
    EXPECT_EQ (text (content.getToday()), "2026-02-01");
    EXPECT_EQ (anchor(), "2025-12-01");
    EXPECT_EQ (text (content.getSelectedDate()), "2026-01-20") << "the open memo stays";
    EXPECT_TRUE (content.isMemoOpen());
}

TEST_F (ContentKeyboardTest, TodayFollowsAcrossADaylightSavingChangeAndAClockJump)
{
    // The 8th of March has no midnight in this zone: the clocks go from 00:00 to 01:00.
    useZone ("MID3MDT,M3.2.0/0,M11.1.0/0");
    now = juce::Time (2026, 2, 8, 2, 59, 30, 0, false).toMilliseconds(); // 23:59:30 on the 7th
    content.useWallClock ([this] { return now; });
    EXPECT_EQ (text (content.getToday()), "2026-03-07");
    // By the existing note on the previous line, the zone is three hours behind UTC here. One
    // minute on passes the missing midnight and lands on the 8th.
    now += minute;
    content.checkToday();
    EXPECT_EQ (text (content.getToday()), "2026-03-08");

    // 40 days from 8 March is 8 + 40 = 48, less March's 31 days, giving 17 April. A single
    // checkToday covers the whole gap, and the view follows to April.
    now += 40 * 24 * 60 * minute; // back from a long suspend
    content.checkToday();
    EXPECT_EQ (text (content.getToday()), "2026-04-17");
    EXPECT_EQ (anchor(), "2026-04-01");
}

//==============================================================================
TEST_F (ContentKeyboardTest, WeekStartsOnMondayInTheGridsAndThePanel)
{
    Settings monday;
    monday.firstDayOfWeek = 1;
    // setMode in the application mode passes firstDayOfWeek on to every grid, with 1 for Monday
    // and 0 for Sunday as the toggle pair shows.
    content.setMode (ContentMode::application, monday);
    for (const auto& grid : content.monthGrids)
        EXPECT_EQ (grid.firstDayOfWeek, 1);

    content.setMode (ContentMode::settings, monday);
    EXPECT_TRUE (content.weekFromMondayToggle.getToggleState());
    EXPECT_FALSE (content.weekFromSundayToggle.getToggleState());
    EXPECT_TRUE (content.weekFromSundayToggle.isVisible());

    // The Sunday toggle reports once with firstDayOfWeek 0. The other fields, such as darkTheme,
    // come through as they were presented.
    click (content.weekFromSundayToggle);
    ASSERT_EQ (changes.size(), 1u) << "one report for a choice, not one per button of the pair";
    EXPECT_EQ (changes[0].firstDayOfWeek, 0);
    EXPECT_EQ (changes[0].darkTheme, monday.darkTheme);

    // The reported settings are presented again, as the owner would, before clicking back to
    // Monday.
    content.setMode (ContentMode::settings, changes[0]);
    click (content.weekFromMondayToggle);
    ASSERT_EQ (changes.size(), 2u);
    EXPECT_EQ (changes[1].firstDayOfWeek, 1);

    content.setMode (ContentMode::application, changes[1]);
    EXPECT_FALSE (content.weekFromMondayToggle.isVisible());
    // A week step keeps the weekday column whichever day starts the week.
    content.selectDate ({ 2026, 3, 8 });
    // 8 March 2026 is a Sunday, the last column of a week that starts on Monday. Down gives the
    // 15th, also a Sunday, and grid 1 holds March.
    press (Key::downKey);
    EXPECT_EQ (content.monthGrids[1].dayCell (15).getX(), content.monthGrids[1].dayCell (8).getX());
    EXPECT_EQ (text (content.getSelectedDate()), "2026-03-15");
}

} // namespace
} // namespace VORLIX
