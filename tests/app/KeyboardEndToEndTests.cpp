// The calendar's keys, its focus mark and the week's first day in the real application on a private
// X server, driven with xdotool.
#include "calendar/CalendarDate.h"
#include "persistence/MemoStore.h"
#include "persistence/SettingsStore.h"
#include "support/ContentLayout.h"
#include "support/DesktopSession.h"

#include <gtest/gtest.h>

namespace VORLIX::test
{
namespace
{
constexpr int generousMs = 30000;

// The anchor month, today's when the view is not stepped, is the second grid.
constexpr int anchorGrid = 1;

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

    bool waitForSize (int width, int timeoutMs = generousMs)
    {
        return DesktopSession::waitFor ([&] { return geometry().getWidth() == width; }, timeoutMs);
    }

    /** Starts the calendar and hovers its ghost until the full window is up; returns its place. */
    juce::Rectangle<int> startFull()
    {
        app = session.launch (VORLIX_APP_PATH, "calendar");
        EXPECT_NE (app, nullptr);
        EXPECT_TRUE (waitForSize (320)) << session.logFile ("calendar").loadFileAsString();
        const auto ghost = geometry();
        session.movePointer (ghost.getCentre() + juce::Point<int> (1, 1));
        session.movePointer (ghost.getCentre());
        EXPECT_TRUE (waitForSize (640)) << "the ghost did not grow";
        // The pointer stays over the window, so the window stays up while the keys are pressed.
        return geometry();
    }

    bool windowHasKeyboardFocus() const
    {
        const auto focused = session.xdotool ({ "getwindowfocus" }).trim();
        return focused.isNotEmpty() && session.findWindows (calendarTitle).contains (focused);
    }

    /** Whether the keyboard's ring is drawn on `cell`: ringed in the text colour, white in the dark theme. */
    bool focusMarkOn (juce::Rectangle<int> cell) const
    {
        return session.screenshot().getPixelAt (cell.getX(), cell.getCentreY()).getBrightness() > 0.9f;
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
        return DesktopSession::waitFor ([&] { return savedTextFor (day) == text; }, generousMs);
    }

    DesktopSession session;
    std::unique_ptr<ChildProcess> app;
};

TEST_F (KeyboardEndToEnd, ArrowsEscapeEnterAndThePageKeysDriveTheMemosOfTheRealWindow)
{
    const auto today = currentLocalDate();
    const CalendarDate the15th { today.year, today.month, 15 };
    const auto full = startFull();
    const ContentLayout closed (full, ContentMode::application);
    const ContentLayout open (full, ContentMode::application, the15th);

    ASSERT_TRUE (session.clickAndWaitForChange (closed.dayOfCurrentMonth (15), open.onScreen (open.content.memoEditor)))
        << "the memo did not open";
    ASSERT_TRUE (DesktopSession::waitFor ([&] { return windowHasKeyboardFocus(); }, generousMs)) << "the window never took the keyboard";
    type ("fifteen");
    key ("Escape");
    ASSERT_TRUE (waitForMemo (the15th, "fifteen")) << "Escape saves what was typed";

    // Keys follow Escape at once, as a quick typist's do. Right, Right, Down: the 24th, in the same
    // column as the 17th.
    key ("Right");
    key ("Right");
    key ("Down");
    const CalendarDate the24th { today.year, today.month, 24 };
    const auto cellOfThe24th = open.dayCellInGrid (anchorGrid, the24th);
    const bool marked = DesktopSession::waitFor ([&] { return focusMarkOn (cellOfThe24th); }, generousMs);
    session.screenshot (DesktopSession::screenshotFile ("e2e-keyboard-focus"));
    ASSERT_TRUE (marked) << "no focus mark on the 24th";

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
    ASSERT_TRUE (waitForMemo (weeksBack, "back")) << dateKey (weeksBack);

    // Home comes back to today's month; Page Down twice and a click on the 15th of the anchor grid
    // open the 15th two months on. The keys and the click reach the window in the order they were
    // made, and each key is handled before the next event is read: the memo file is the proof.
    key ("Home");
    key ("Page_Down");
    key ("Page_Down");
    const auto later = addMonths (the15th, 2);
    session.click (open.dayInGrid (anchorGrid, later));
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

    // Where the 15th lies in a week from Sunday, worked out here by hand: in a week from Monday every
    // day sits one place earlier, where the day before it sits in a week from Sunday; a month that
    // starts on a Sunday starts with a row of six days from Monday.
    const ContentLayout sundayWeeks (full, ContentMode::application);
    const bool startsOnSunday = weekdayOf ({ today.year, today.month, 1 }) == 0;
    const CalendarDate placeOfThe15th { today.year, today.month, startsOnSunday ? 21 : 14 };
    session.click (sundayWeeks.dayOfCurrentMonth (placeOfThe15th.day));
    ASSERT_TRUE (DesktopSession::waitFor ([&] { return windowHasKeyboardFocus(); }, generousMs)) << "the window never took the keyboard";
    type ("monday grid");
    EXPECT_TRUE (waitForMemo (the15th, "monday grid"));
    session.screenshot (DesktopSession::screenshotFile ("e2e-week-from-monday"));

    Settings mondayWeeks;
    mondayWeeks.firstDayOfWeek = 1;
    const ContentLayout calendar (full, ContentMode::application, the15th, mondayWeeks);
    const ContentLayout settings (full, ContentMode::settings, {}, mondayWeeks);
    ASSERT_TRUE (session.clickAndWaitForChange (calendar.centreOf (calendar.content.settingsButton),
                                                settings.onScreen (settings.content.weekFromSundayToggle)))
        << "the settings panel did not open";
    session.screenshot (DesktopSession::screenshotFile ("e2e-settings-week-from-monday"));
    session.click (settings.centreOf (settings.content.weekFromSundayToggle));
    EXPECT_TRUE (DesktopSession::waitFor ([&] {
        const auto text = settingsFile().loadFileAsString();
        return text.contains ("\"firstDayOfWeek\": \"sunday\"");
    }, generousMs)) << settingsFile().loadFileAsString();
}

} // namespace
} // namespace VORLIX::test
