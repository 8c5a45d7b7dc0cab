// The real application binary on a private X server, driven with xdotool as a user would drive it.
#include "calendar/CalendarDate.h"
#include "calendar/MonthGrid.h"
#include "ghost/GhostRegistry.h"
#include "persistence/SettingsStore.h"
#include "support/DesktopSession.h"

#include <gtest/gtest.h>
#include <csignal>
#include <iostream>

namespace VORLIX::test
{
namespace
{
const juce::String calendarTitle { "VORLIX Calendar 1.0.0" };
const juce::String fixtureTitle { "VORLIX Fixture 1.0.0" };

// On a 1920 x 1080 screen without panels the full window's default place is the top-right corner
// with a 24 px margin, and the ghost is half its size about the same centre.
const juce::Rectangle<int> defaultFull { 1256, 24, 640, 700 };
const juce::Rectangle<int> defaultGhost { 1416, 199, 320, 350 };

juce::File screenshotFile (const juce::String& name)
{
    return juce::File (VORLIX_TEST_BINARY_DIR).getChildFile ("screenshots").getChildFile ("e2e-" + name + ".png");
}

juce::var readJson (const juce::File& f)
{
    return f.existsAsFile() ? juce::JSON::parse (f.loadFileAsString()) : juce::var();
}

class ApplicationEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (session.isReady()); }

    juce::File settingsFile (const juce::String& id = "vorlixlabs.calendar") const
    {
        return session.dataRoot().getChildFile ("Core").getChildFile (id + ".json");
    }
    juce::File ghostFile() const { return session.dataRoot().getChildFile ("GhostLayout/occupancy.json"); }
    juce::File visibleFile() const { return session.dataRoot().getChildFile ("GhostLayout/visible-occupancy-v2.json"); }
    juce::File memoFile() const { return session.dataRoot().getChildFile ("Calendar/memos.json"); }

    std::unique_ptr<ChildProcess> start (const juce::String& program, const juce::String& title, const juce::String& log)
    {
        auto p = session.launch (program, log);
        EXPECT_NE (p, nullptr);
        const bool shown = DesktopSession::waitFor ([&] { return ! session.findWindows (title).isEmpty(); }, 20000);
        EXPECT_TRUE (shown) << session.logFile (log).loadFileAsString();
        return p;
    }

    juce::Rectangle<int> geometry (const juce::String& title) const
    {
        const auto ids = session.findWindows (title);
        if (ids.isEmpty())
            return {};
        return session.windowGeometry (ids[0]).value_or (juce::Rectangle<int>());
    }

    bool waitForGeometry (const juce::String& title, std::function<bool (juce::Rectangle<int>)> test, int timeoutMs = 5000)
    {
        return DesktopSession::waitFor ([&] { return test (geometry (title)); }, timeoutMs);
    }

    static bool isFull (juce::Rectangle<int> r) { return r.getWidth() >= 640 && r.getHeight() >= 580; }
    static bool isGhostSized (juce::Rectangle<int> r) { return r.getWidth() > 0 && r.getWidth() < 400 && r.getHeight() < 500; }

    /** Hovers the ghost of `title` until its full window is up; returns the full rectangle. */
    juce::Rectangle<int> growFromGhost (const juce::String& title)
    {
        const auto ghost = geometry (title);
        session.movePointer (ghost.getCentre() + juce::Point<int> (1, 1));
        session.movePointer (ghost.getCentre());
        EXPECT_TRUE (waitForGeometry (title, isFull)) << "the ghost did not grow";
        juce::Thread::sleep (100);
        return geometry (title);
    }

    /** Grows the calendar from its ghost and clicks the 15th of the current month, which opens
        that day's memo; returns the full window's rectangle. */
    juce::Rectangle<int> openMemoOfThe15th()
    {
        const auto today = currentLocalDate();
        MonthGrid grid;
        grid.setSize (290, 275); // the anchor month's grid at 640 x 700 with the memo closed
        grid.year = today.year;
        grid.month = today.month;
        const auto cell = grid.dayCell (15) + juce::Point<int> (328, 118);

        EXPECT_TRUE (waitForGeometry (calendarTitle, isGhostSized));
        juce::Thread::sleep (300);
        const auto full = growFromGhost (calendarTitle);
        session.click (full.getPosition() + cell.getCentre());
        juce::Thread::sleep (300);
        return full;
    }

    void quitThroughCloseButton (ChildProcess& app, juce::Rectangle<int> full)
    {
        session.click ({ full.getRight() - 46 + 17, full.getY() + 6 + 15 });
        const auto code = app.waitForExit (10000);
        ASSERT_TRUE (code.has_value());
        EXPECT_EQ (*code, 0);
    }

    DesktopSession session;
};

TEST_F (ApplicationEndToEnd, FirstStartShowsTheGhostAtItsClaimedSpotAndWritesItsFiles)
{
    auto app = start (VORLIX_APP_PATH, calendarTitle, "calendar");
    ASSERT_TRUE (waitForGeometry (calendarTitle, [] (auto r) { return r == defaultGhost; }))
        << geometry (calendarTitle).toString();
    EXPECT_EQ (session.findWindows (calendarTitle).size(), 1);

    EXPECT_TRUE (settingsFile().existsAsFile());
    const auto entries = readJson (ghostFile());
    ASSERT_TRUE (entries.isArray());
    ASSERT_EQ (entries.size(), 1);
    EXPECT_EQ (entries[0]["kind"].toString(), "ghost");
    EXPECT_EQ ((int) entries[0]["x"], defaultGhost.getX());
    EXPECT_EQ ((int) entries[0]["width"], defaultGhost.getWidth());
    EXPECT_TRUE (entries[0]["owner"].toString().startsWith ("vorlixlabs.calendar-"));
    session.screenshot (screenshotFile ("first-start-ghost"));
}

TEST_F (ApplicationEndToEnd, HoverGrowsTheGhostAndLeavingTurnsItBackAfterTheDelays)
{
    auto app = start (VORLIX_APP_PATH, calendarTitle, "calendar");
    ASSERT_TRUE (waitForGeometry (calendarTitle, [] (auto r) { return r == defaultGhost; }));

    const auto hoverStart = juce::Time::getMillisecondCounterHiRes();
    session.movePointer (defaultGhost.getCentre());
    ASSERT_TRUE (waitForGeometry (calendarTitle, [] (auto r) { return r == defaultFull; }, 5000))
        << geometry (calendarTitle).toString();
    const auto grownAfter = juce::Time::getMillisecondCounterHiRes() - hoverStart;
    EXPECT_GE (grownAfter, 200.0) << "130 ms hover delay plus a 130 ms animation";
    EXPECT_LT (grownAfter, 3000.0);
    session.screenshot (screenshotFile ("calendar"));

    const auto leaveStart = juce::Time::getMillisecondCounterHiRes();
    session.movePointer ({ 200, 900 });
    ASSERT_TRUE (waitForGeometry (calendarTitle, [] (auto r) { return r == defaultGhost; }, 5000))
        << geometry (calendarTitle).toString();
    const auto ghostedAfter = juce::Time::getMillisecondCounterHiRes() - leaveStart;
    EXPECT_GE (ghostedAfter, 400.0) << "200 ms leave delay plus a 260 ms animation";
    EXPECT_LT (ghostedAfter, 4000.0);
}

TEST_F (ApplicationEndToEnd, ShiftLetsThePointerCrossTheGhostAndShiftDragMovesIt)
{
    auto app = start (VORLIX_APP_PATH, calendarTitle, "calendar");
    ASSERT_TRUE (waitForGeometry (calendarTitle, [] (auto r) { return r == defaultGhost; }));

    session.xdotool ({ "keydown", "shift" });
    for (int x = defaultGhost.getX() - 30; x < defaultGhost.getRight() + 30; x += 40)
        session.movePointer ({ x, defaultGhost.getCentreY() });
    juce::Thread::sleep (700);
    EXPECT_EQ (geometry (calendarTitle), defaultGhost) << "crossing with Shift held woke the ghost";

    // Shift-drag the ghost 400 px to the left.
    session.movePointer (defaultGhost.getCentre());
    session.xdotool ({ "mousedown", "1" });
    for (int step = 1; step <= 10; ++step)
        session.movePointer (defaultGhost.getCentre() - juce::Point<int> (40 * step, 0));
    session.xdotool ({ "mouseup", "1" });
    session.xdotool ({ "keyup", "shift" });
    const auto moved = defaultGhost - juce::Point<int> (400, 0);
    ASSERT_TRUE (waitForGeometry (calendarTitle, [&] (auto r) { return r == moved; }, 3000))
        << geometry (calendarTitle).toString();
    juce::Thread::sleep (600); // past the quiet period after a drag

    // The full window now comes back centred on the moved ghost.
    session.movePointer (moved.getCentre() + juce::Point<int> (5, 5));
    ASSERT_TRUE (waitForGeometry (calendarTitle, isFull));
    juce::Thread::sleep (200);
    const auto full = geometry (calendarTitle);
    EXPECT_EQ (full.getCentre(), moved.getCentre()) << full.toString();
}

TEST_F (ApplicationEndToEnd, PinKeepsTheWindowUpAndTheGhostCommandGhostsAndUnpinsIt)
{
    auto app = start (VORLIX_APP_PATH, calendarTitle, "calendar");
    ASSERT_TRUE (waitForGeometry (calendarTitle, [] (auto r) { return r == defaultGhost; }));
    const auto full = growFromGhost (calendarTitle);

    session.click ({ full.getRight() - 130 + 17, full.getY() + 21 }); // the pin button
    ASSERT_TRUE (DesktopSession::waitFor ([&] {
        return SettingsStore (settingsFile()).load().settings.pinned;
    }, 3000));

    session.movePointer ({ 100, 900 });
    juce::Thread::sleep (1200);
    EXPECT_EQ (geometry (calendarTitle), full) << "a pinned window ghosted";

    session.movePointer ({ full.getX() + 200, full.getY() + 20 }); // back onto the header
    session.xdotool ({ "key", "--clearmodifiers", "ctrl+shift+g" });
    ASSERT_TRUE (waitForGeometry (calendarTitle, isGhostSized, 3000)) << geometry (calendarTitle).toString();
    EXPECT_FALSE (SettingsStore (settingsFile()).load().settings.pinned);
    const auto command = readJson (session.dataRoot().getChildFile ("Core/global-ghost.json"));
    EXPECT_EQ (command["command"].toString(), "ghost-all");
}

TEST_F (ApplicationEndToEnd, ResizingByTheCornerNeverGhostsTheWindowMidDrag)
{
    auto app = start (VORLIX_APP_PATH, calendarTitle, "calendar");
    ASSERT_TRUE (waitForGeometry (calendarTitle, [] (auto r) { return r == defaultGhost; }));
    const auto full = growFromGhost (calendarTitle);

    // Drag the corner far past the minimum size, so the pointer ends up outside the window.
    session.movePointer (full.getBottomRight() - juce::Point<int> (3, 3));
    session.xdotool ({ "mousedown", "1" });
    for (int step = 1; step <= 8; ++step)
        session.movePointer (full.getBottomRight() - juce::Point<int> (3 + 100 * step, 3 + 50 * step));
    juce::Thread::sleep (1200);
    const auto during = geometry (calendarTitle);
    EXPECT_TRUE (isFull (during)) << "ghosted while the user was resizing: " << during.toString();
    EXPECT_EQ (during.getWidth(), 640);
    EXPECT_EQ (during.getHeight(), 580);

    session.xdotool ({ "mouseup", "1" });
    EXPECT_TRUE (waitForGeometry (calendarTitle, isGhostSized, 5000)) << "the pointer is outside after the drag";
    const auto saved = SettingsStore (settingsFile()).load();
    EXPECT_EQ (saved.visible.bounds.getWidth(), 640);
    EXPECT_EQ (saved.visible.bounds.getHeight(), 580);
}

TEST_F (ApplicationEndToEnd, SettingsPanelChangesScaleAndColourOfTheNextGhost)
{
    auto app = start (VORLIX_APP_PATH, calendarTitle, "calendar");
    ASSERT_TRUE (waitForGeometry (calendarTitle, [] (auto r) { return r == defaultGhost; }));
    const auto full = growFromGhost (calendarTitle);
    const auto at = [&] (int x, int y) { return full.getPosition() + juce::Point<int> (x, y); };

    session.click (at (640 - 88 + 17, 21)); // settings button
    juce::Thread::sleep (400);
    session.screenshot (screenshotFile ("settings"));

    // The ghost scale slider's text box sits at the left of its track (288, 130, 300 x 34).
    session.click (at (288 + 29, 147));
    session.xdotool ({ "key", "ctrl+a" });
    session.xdotool ({ "type", "0.3" });
    session.xdotool ({ "key", "Return" });
    ASSERT_TRUE (DesktopSession::waitFor ([&] {
        return std::abs (SettingsStore (settingsFile()).load().settings.ghostScale - 0.3) < 1e-9;
    }, 3000));

    session.click (at (110 + 65, 390 + 16)); // "Border Color"
    juce::Thread::sleep (300);
    session.screenshot (screenshotFile ("palette"));
    session.click (at (155 + 36, 130 + 86 + 36)); // colour 5, 0xE6FF4040
    ASSERT_TRUE (DesktopSession::waitFor ([&] {
        return SettingsStore (settingsFile()).load().settings.baseColour == juce::Colour (0xE6FF4040u);
    }, 3000));
    session.click (at (36 + 45, 700 - 58 + 16)); // "Back"
    juce::Thread::sleep (200);
    session.click (at (640 - 88 + 17, 21)); // settings button closes the panel
    juce::Thread::sleep (300);

    const auto text = settingsFile().loadFileAsString();
    EXPECT_TRUE (text.contains ("\"baseColour\": \"e6ff4040\"")) << text;

    session.movePointer ({ 100, 900 });
    ASSERT_TRUE (waitForGeometry (calendarTitle, isGhostSized, 5000));
    juce::Thread::sleep (400);
    const auto ghost = geometry (calendarTitle);
    EXPECT_EQ (ghost.getWidth(), 192);  // 640 x 0.3
    EXPECT_EQ (ghost.getHeight(), 210); // 700 x 0.3
    const auto shot = session.screenshot (screenshotFile ("ghost-red-border"));
    ASSERT_TRUE (shot.isValid());
    const auto border = shot.getPixelAt (ghost.getX() + ghost.getWidth() / 2, ghost.getY() + 1);
    EXPECT_GT (border.getRed(), 150) << border.toString();
    EXPECT_LT (border.getGreen(), 120) << border.toString();
    EXPECT_LT (border.getBlue(), 120) << border.toString();
}

TEST_F (ApplicationEndToEnd, MemoTypedForADayIsSavedAndShownAgainAfterARestart)
{
    const auto today = currentLocalDate();
    const CalendarDate day { today.year, today.month, 15 };

    juce::String expected = "Dentist at 9";
    for (int run = 0; run < 2; ++run)
    {
        auto app = start (VORLIX_APP_PATH, calendarTitle, "calendar");
        const auto full = openMemoOfThe15th();
        if (run == 0)
            session.xdotool ({ "type", "--delay", "30", expected });
        else
        {
            // The editor must hold the saved text again: typing at its end extends it.
            session.xdotool ({ "key", "ctrl+End" });
            session.xdotool ({ "type", "!" });
            expected += "!";
        }
        const auto saved = DesktopSession::waitFor ([&] {
            const auto memos = readJson (memoFile())["memos"];
            return memos.isArray() && memos.size() == 1 && memos[0]["date"].toString() == dateKey (day)
                   && memos[0]["text"].toString() == expected;
        }, 4000);
        EXPECT_TRUE (saved) << memoFile().loadFileAsString();
        session.screenshot (screenshotFile ("memo-" + juce::String (run)));
        quitThroughCloseButton (*app, full);
    }
}

TEST_F (ApplicationEndToEnd, TypingWithoutPauseIsSavedWhileItGoesOnSoThatAKillLosesLittle)
{
    auto app = start (VORLIX_APP_PATH, calendarTitle, "calendar");
    openMemoOfThe15th();

    // Eighty keys a few tens of milliseconds apart never leave the pause after which a save is
    // made. The memo must reach the file while the typing goes on; the process is then killed in
    // the middle of it.
    const juce::String typed = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqr";
    ChildProcess typist;
    const auto typingBegan = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (typist.start ({ "xdotool", "type", "--delay", "100", typed }, session.environment()));
    const bool savedEarly = DesktopSession::waitFor ([&] { return memoFile().existsAsFile() || ! typist.isRunning(); }, 30000);
    ASSERT_TRUE (savedEarly);
    EXPECT_TRUE (typist.isRunning()) << "the memo was first saved once the typing had stopped";
    const auto firstSaveAfter = juce::Time::getMillisecondCounterHiRes() - typingBegan;
    ASSERT_TRUE (app->kill());
    typist.kill();

    const auto memos = readJson (memoFile())["memos"];
    ASSERT_TRUE (memos.isArray() && memos.size() == 1) << "nothing was saved while typing: " << memoFile().loadFileAsString();
    const auto saved = memos[0]["text"].toString();
    EXPECT_TRUE (saved.isNotEmpty());
    EXPECT_TRUE (typed.startsWith (saved)) << saved;
    std::cout << "typing without pause: the first save, " << juce::roundToInt (firstSaveAfter)
              << " ms after the typing began, held " << saved.length() << " characters\n";
}

TEST_F (ApplicationEndToEnd, SecondStartExitsAtOnceAndChangesNoFile)
{
    auto first = start (VORLIX_APP_PATH, calendarTitle, "calendar");
    ASSERT_TRUE (waitForGeometry (calendarTitle, [] (auto r) { return r == defaultGhost; }));
    juce::Thread::sleep (1500); // let the ghost's periodic refreshes run once

    const auto snapshot = [&] {
        juce::StringArray state;
        for (const auto& f : session.dataRoot().findChildFiles (juce::File::findFiles, true))
            if (f.getFileName() != "occupancy.json" && f.getFileName() != "visible-occupancy-v2.json")
                state.add (f.getFullPathName() + " " + juce::String (f.getLastModificationTime().toMilliseconds())
                           + " " + f.loadFileAsString());
        return state.joinIntoString ("\n");
    };
    // The running ghost itself refreshes its occupancy entry; the second process must not add one.
    const auto before = snapshot();

    auto second = session.launch (VORLIX_APP_PATH, "second");
    ASSERT_NE (second, nullptr);
    const auto code = second->waitForExit (10000);
    ASSERT_TRUE (code.has_value()) << "the second instance did not exit";
    EXPECT_EQ (*code, 0);
    EXPECT_EQ (session.findWindows (calendarTitle).size(), 1);
    EXPECT_EQ (snapshot(), before);
    const auto entries = readJson (ghostFile());
    EXPECT_EQ (entries.size(), 1);
    EXPECT_TRUE (first->isRunning());
}

TEST_F (ApplicationEndToEnd, UnusableLockFolderIsReportedInsteadOfPassingForASecondInstance)
{
    // A file where the per-user lock folder belongs: the guard cannot work, and the user is told.
    ASSERT_TRUE (session.lockFolder().replaceWithText ("in the way"));
    auto app = session.launch (VORLIX_APP_PATH, "blocked");
    ASSERT_NE (app, nullptr);
    const auto code = app->waitForExit (10000);
    ASSERT_TRUE (code.has_value());
    EXPECT_EQ (*code, 1);
    EXPECT_TRUE (session.logFile ("blocked").loadFileAsString().contains ("cannot use the lock folder"));
    EXPECT_TRUE (session.findWindows (calendarTitle).isEmpty());
    EXPECT_FALSE (session.dataRoot().exists());
}

TEST_F (ApplicationEndToEnd, TwoFamilyMembersKeepApartYieldToEachOtherAndShareTheGhostCommand)
{
    auto calendar = start (VORLIX_APP_PATH, calendarTitle, "calendar");
    ASSERT_TRUE (waitForGeometry (calendarTitle, [] (auto r) { return r == defaultGhost; }));
    auto fixture = start (VORLIX_FIXTURE_PATH, fixtureTitle, "fixture");
    ASSERT_TRUE (waitForGeometry (fixtureTitle, isGhostSized));
    juce::Thread::sleep (600);

    const auto a = geometry (calendarTitle);
    const auto b = geometry (fixtureTitle);
    EXPECT_FALSE (a.expanded (12).intersects (b)) << a.toString() << " / " << b.toString();
    EXPECT_FALSE (b.expanded (12).intersects (a)) << a.toString() << " / " << b.toString();
    session.screenshot (screenshotFile ("family-ghosts"));

    // While the calendar's unpinned full window is up, resting on the fixture's ghost grows nothing
    // until the calendar has turned into its ghost.
    const auto full = growFromGhost (calendarTitle);
    juce::Thread::sleep (800); // the fixture's ghost moves off the full window's rectangle
    const auto fixtureGhost = geometry (fixtureTitle);
    ASSERT_FALSE (fixtureGhost.intersects (full)) << fixtureGhost.toString();
    session.movePointer (fixtureGhost.getCentre());
    session.movePointer (fixtureGhost.getCentre() + juce::Point<int> (2, 2));
    bool bothFull = false;
    const bool fixtureGrew = DesktopSession::waitFor ([&] {
        const bool calendarFull = isFull (geometry (calendarTitle));
        const bool fixtureFull = isFull (geometry (fixtureTitle));
        bothFull = bothFull || (calendarFull && fixtureFull);
        return fixtureFull && ! calendarFull;
    }, 6000);
    EXPECT_TRUE (fixtureGrew);
    EXPECT_FALSE (bothFull);

    // ctrl+shift+G in the fixture ghosts the calendar too: pin the calendar's full window first so
    // that both are up together.
    session.movePointer ({ 100, 1000 });
    ASSERT_TRUE (waitForGeometry (fixtureTitle, isGhostSized, 5000));
    juce::Thread::sleep (500);
    const auto calendarFull = growFromGhost (calendarTitle);
    session.click ({ calendarFull.getRight() - 130 + 17, calendarFull.getY() + 21 }); // pin
    juce::Thread::sleep (400);
    const auto fixtureGhost2 = geometry (fixtureTitle);
    session.movePointer (fixtureGhost2.getCentre());
    session.movePointer (fixtureGhost2.getCentre() + juce::Point<int> (2, 2));
    ASSERT_TRUE (waitForGeometry (fixtureTitle, isFull, 5000));
    juce::Thread::sleep (300);
    const auto fixtureFull = geometry (fixtureTitle);
    session.movePointer ({ fixtureFull.getX() + 200, fixtureFull.getY() + 20 });
    const auto commandAt = juce::Time::getMillisecondCounterHiRes();
    session.xdotool ({ "key", "--clearmodifiers", "ctrl+shift+g" });
    ASSERT_TRUE (waitForGeometry (calendarTitle, [] (auto r) { return r.getWidth() < 640; }, 3000));
    const auto reactedAfter = juce::Time::getMillisecondCounterHiRes() - commandAt;
    EXPECT_LT (reactedAfter, 1500.0) << "the calendar polls the command every 240 ms";
    EXPECT_TRUE (waitForGeometry (fixtureTitle, isGhostSized, 3000));
    EXPECT_TRUE (waitForGeometry (calendarTitle, isGhostSized, 3000));
}

TEST_F (ApplicationEndToEnd, ClickOutsideTheLabelOfABorderlessGhostReachesTheWindowBelow)
{
    PersistentState state;
    state.settings.borderEnabled = false;
    state.settings.labelEnabled = true;
    ASSERT_TRUE (SettingsStore (settingsFile()).save (state));

    const auto xevLog = session.logFile ("xev");
    ChildProcess xev;
    ASSERT_TRUE (xev.start ({ "stdbuf", "-oL", "xev", "-geometry", "500x500+1380+150", "-event", "button" }, session.environment(), xevLog));
    // xev reports its window's events line by line; a test click shows that it is mapped and listening.
    ASSERT_TRUE (DesktopSession::waitFor ([&] {
        session.click ({ 1860, 600 });
        return xevLog.loadFileAsString().contains ("ButtonPress");
    }, 5000)) << xevLog.loadFileAsString();
    juce::Thread::sleep (300);

    auto app = start (VORLIX_APP_PATH, calendarTitle, "calendar");
    ASSERT_TRUE (waitForGeometry (calendarTitle, [] (auto r) { return r == defaultGhost; }));
    juce::Thread::sleep (500);
    session.screenshot (screenshotFile ("borderless-ghost"));

    const auto before = xevLog.loadFileAsString().length();
    session.click (defaultGhost.getTopLeft() + juce::Point<int> (20, 20));
    EXPECT_TRUE (DesktopSession::waitFor ([&] {
        return xevLog.loadFileAsString().substring (before).contains ("ButtonPress");
    }, 3000)) << "the click did not fall through the ghost";
    EXPECT_EQ (geometry (calendarTitle), defaultGhost);

    // A click on the label itself belongs to the ghost and wakes it.
    const auto afterFirst = xevLog.loadFileAsString().length();
    session.click (defaultGhost.getCentre());
    EXPECT_TRUE (waitForGeometry (calendarTitle, isFull, 5000));
    EXPECT_FALSE (xevLog.loadFileAsString().substring (afterFirst).contains ("ButtonPress"));
}

TEST_F (ApplicationEndToEnd, QuitThroughCloseButtonOrTerminationSavesAndReleasesClaims)
{
    for (const bool viaSignal : { false, true })
    {
        SCOPED_TRACE (viaSignal ? "termination request" : "close button");
        auto app = start (VORLIX_APP_PATH, calendarTitle, "calendar");
        ASSERT_TRUE (waitForGeometry (calendarTitle, isGhostSized));
        juce::Thread::sleep (300);
        const auto full = growFromGhost (calendarTitle);
        ASSERT_TRUE (DesktopSession::waitFor ([&] { return readJson (visibleFile()).size() == 1; }, 3000));

        if (viaSignal)
        {
            app->signal (SIGTERM);
            const auto code = app->waitForExit (10000);
            ASSERT_TRUE (code.has_value());
            EXPECT_EQ (*code, 0);
        }
        else
            quitThroughCloseButton (*app, full);

        const auto state = SettingsStore (settingsFile()).load();
        EXPECT_TRUE (state.visible.valid);
        EXPECT_EQ (state.visible.bounds, full);
        EXPECT_EQ (readJson (ghostFile()).size(), 0);
        EXPECT_EQ (readJson (visibleFile()).size(), 0);
        session.movePointer ({ 100, 1000 });
    }
}

} // namespace
} // namespace VORLIX::test
