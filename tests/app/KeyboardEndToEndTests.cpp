// The calendar's keys, its focus mark and the week's first day in the real application on a private
// X server, driven with xdotool.
#include "calendar/CalendarDate.h"
#include "calendar/MonthGrid.h"
#include "persistence/MemoStore.h"
#include "persistence/SettingsStore.h"
#include "support/DesktopSession.h"

#include <gtest/gtest.h>

namespace VORLIX::test
{
namespace
{
const juce::String calendarTitle { "VORLIX Calendar 1.0.0" };

// The grids' places in the 640 x 700 window: the anchor month is the top-right one, at
// 290 x 275 with the memo closed and 290 x 182 with it open.
const juce::Point<int> anchorGridOrigin { 328, 118 };

juce::File screenshotFile (const juce::String& name)
{
    return juce::File (VORLIX_TEST_BINARY_DIR).getChildFile ("screenshots").getChildFile ("e2e-" + name + ".png");
}

/** Where `day` lies in the anchor grid of a week from Sunday. */
juce::Rectangle<int> anchorCell (CalendarDate day, bool memoOpen)
{
    MonthGrid grid;
    grid.setSize (290, memoOpen ? 182 : 275);
    grid.year = day.year;
    grid.month = day.month;
    return grid.dayCell (day.day) + anchorGridOrigin;
}

class KeyboardEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (session.isReady()); }

    juce::File settingsFile() const { return session.dataRoot().getChildFile ("Core/vorlixlabs.calendar.json"); }
    juce::File memoFile() const { return session.dataRoot().getChildFile ("Calendar/memos.json"); }

    juce::Rectangle<int> geometry() const
    {
        const auto ids = session.findWindows (calendarTitle);
        return ids.isEmpty() ? juce::Rectangle<int>() : session.windowGeometry (ids[0]).value_or (juce::Rectangle<int>());
    }

    bool waitForSize (int width, int timeoutMs = 8000)
    {
        return DesktopSession::waitFor ([&] { return geometry().getWidth() == width; }, timeoutMs);
    }

    /** Starts the calendar and hovers its ghost until the full window is up; returns its place. */
    juce::Rectangle<int> startFull()
    {
        app = session.launch (VORLIX_APP_PATH, "calendar");
        EXPECT_NE (app, nullptr);
        EXPECT_TRUE (waitForSize (320, 20000)) << session.logFile ("calendar").loadFileAsString();
        const auto ghost = geometry();
        session.movePointer (ghost.getCentre() + juce::Point<int> (1, 1));
        session.movePointer (ghost.getCentre());
        EXPECT_TRUE (waitForSize (640)) << "the ghost did not grow";
        // The pointer stays over the window, so the window stays up while the keys are pressed.
        return geometry();
    }

    void key (const juce::String& name) const { session.xdotool ({ "key", "--clearmodifiers", name }); }
    void type (const juce::String& text) const { session.xdotool ({ "type", "--delay", "30", text }); }

    juce::String savedTextFor (CalendarDate day) const
    {
        MemoStore saved (memoFile());
        saved.load();
        return saved.textFor (day);
    }

    bool waitForMemo (CalendarDate day, const juce::String& text) const
    {
        return DesktopSession::waitFor ([&] { return savedTextFor (day) == text; }, 8000);
    }

    DesktopSession session;
    std::unique_ptr<ChildProcess> app;
};

TEST_F (KeyboardEndToEnd, ArrowsEscapeEnterAndThePageKeysDriveTheMemosOfTheRealWindow)
{
    const auto today = currentLocalDate();
    const CalendarDate the15th { today.year, today.month, 15 };
    const auto full = startFull();

    session.click (full.getPosition() + anchorCell (the15th, false).getCentre());
    type ("fifteen");
    key ("Escape");
    ASSERT_TRUE (waitForMemo (the15th, "fifteen")) << "Escape saves what was typed";

    // Right, Right, Down: the 24th, in the same column as the 17th.
    key ("Right");
    key ("Right");
    key ("Down");
    const CalendarDate the24th { today.year, today.month, 24 };
    // The keyboard's place is ringed in the text colour (white in the dark theme).
    ASSERT_TRUE (DesktopSession::waitFor ([&] {
        const auto cell = anchorCell (the24th, true) + full.getPosition();
        const auto shot = session.screenshot();
        return shot.getPixelAt (cell.getX(), cell.getCentreY()).getBrightness() > 0.9f;
    }, 30000)) << "no focus mark on the 24th";
    session.screenshot (screenshotFile ("keyboard-focus"));

    key ("Return");
    type ("24");
    key ("Escape");
    ASSERT_TRUE (waitForMemo (the24th, "24"));
    EXPECT_EQ (savedTextFor (the15th), "fifteen");

    // Eight weeks up leaves the four months shown: the view steps back to show the day.
    for (int i = 0; i < 8; ++i)
        key ("Up");
    const auto weeksBack = addDays (the24th, -56);
    key ("Return");
    type ("back");
    key ("Escape");
    EXPECT_TRUE (waitForMemo (weeksBack, "back")) << dateKey (weeksBack);

    // Home comes back to today's month; Page Down twice and a click on the 15th of the anchor grid
    // open the 15th two months on.
    key ("Home");
    key ("Page_Down");
    key ("Page_Down");
    const auto later = addMonths (the15th, 2);
    juce::Thread::sleep (200); // let the window lay out the grids it shows; the memo file is the proof
    session.click (full.getPosition() + anchorCell (later, true).getCentre());
    type ("later");
    EXPECT_TRUE (waitForMemo (later, "later")) << dateKey (later);

    // The ghost command still reaches the window while the calendar has had the keys.
    key ("Escape");
    key ("ctrl+shift+g");
    EXPECT_TRUE (waitForSize (320)) << "ctrl+shift+G did not ghost the window";
}

TEST_F (KeyboardEndToEnd, AWeekFromMondayInTheSettingsFileLaysOutTheGridsAndThePanelChangesIt)
{
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (settingsFile().replaceWithText (R"({"settings": {"firstDayOfWeek": "monday"}})"));
    const auto today = currentLocalDate();
    const CalendarDate the15th { today.year, today.month, 15 };
    const auto full = startFull();

    // In a week from Monday every day sits one place earlier than in a week from Sunday, where the
    // day before it sits; a month that starts on a Sunday starts with a row of six days from Monday.
    const bool startsOnSunday = weekdayOf ({ today.year, today.month, 1 }) == 0;
    const CalendarDate placeOfThe15th { today.year, today.month, startsOnSunday ? 21 : 14 };
    session.click (full.getPosition() + anchorCell (placeOfThe15th, false).getCentre());
    type ("monday grid");
    EXPECT_TRUE (waitForMemo (the15th, "monday grid"));
    session.screenshot (screenshotFile ("week-from-monday"));

    session.click (full.getPosition() + juce::Point<int> (640 - 88 + 17, 6 + 15)); // the gear
    juce::Thread::sleep (300);
    session.screenshot (screenshotFile ("settings-week-from-monday"));
    session.click (full.getPosition() + juce::Point<int> (288 + 20, 446 + 14)); // "Sunday"
    EXPECT_TRUE (DesktopSession::waitFor ([&] {
        const auto text = settingsFile().loadFileAsString();
        return text.contains ("\"firstDayOfWeek\": \"sunday\"");
    }, 8000)) << settingsFile().loadFileAsString();
}

} // namespace
} // namespace VORLIX::test
