// The real application binary on a private X server, driven with xdotool as a user would drive it.
#include "calendar/CalendarDate.h"
#include "ghost/GhostRegistry.h"
#include "persistence/SettingsStore.h"
#include "support/ContentLayout.h"
#include "support/DesktopSession.h"

#include <gtest/gtest.h>
#include <csignal>
#include <iostream>

namespace VORLIX::test
{
namespace
{
const juce::String fixtureTitle { "VORLIX Fixture 1.0.0" };

// On a 1920 x 1080 screen without panels the full window's default place is the top-right corner
// with a 24 px margin, and the ghost is half its size about the same centre.
const juce::Rectangle<int> defaultFull { 1256, 24, 640, 700 };
const juce::Rectangle<int> defaultGhost { 1416, 199, 320, 350 };

juce::var readJson (const juce::File& f)
{
    return f.existsAsFile() ? juce::JSON::parse (f.loadFileAsString()) : juce::var();
}

// Every step waits for what it caused to become visible before the next one; this only bounds a
// test that would otherwise hang when something is broken.
constexpr int generousMs = 30000;

class ApplicationEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (session.isReady()); }

    void TearDown() override
    {
        // A framework assertion in a program under test fails the test as one in this process does.
        for (const auto& log : session.homeFolder().findChildFiles (juce::File::findFiles, false, "*.log"))
        {
            EXPECT_FALSE (log.loadFileAsString().contains ("JUCE Assertion failure"))
                << log.getFileName() << ":\n" << log.loadFileAsString();
            if (HasFailure())
                std::cerr << "--- " << log.getFileName() << ":\n" << log.loadFileAsString() << std::endl;
        }
    }

    juce::File settingsFile (const juce::String& id = "vorlixlabs.calendar") const
    {
        return session.dataRoot().getChildFile ("Core").getChildFile (id + ".json");
    }
    juce::File ghostFile() const { return session.dataRoot().getChildFile ("GhostLayout/occupancy.json"); }
    juce::File visibleFile() const { return session.dataRoot().getChildFile ("GhostLayout/visible-occupancy-v2.json"); }
    juce::File memoFile() const { return session.dataRoot().getChildFile ("Calendar/memos.json"); }
    Settings savedSettings (const juce::String& id = "vorlixlabs.calendar") const { return SettingsStore (settingsFile (id)).load().settings; }

    std::unique_ptr<ChildProcess> start (const juce::String& program, const juce::String& title, const juce::String& log)
    {
        auto p = session.launch (program, log);
        EXPECT_NE (p, nullptr);
        const bool shown = waitFor ([&] { return ! session.findWindows (title).isEmpty(); });
        EXPECT_TRUE (shown) << session.logFile (log).loadFileAsString();
        return p;
    }

    static bool waitFor (const std::function<bool()>& condition) { return DesktopSession::waitFor (condition, generousMs); }

    /** True when `condition` holds at every look for `milliseconds`: something that must not happen
        can only be watched for a while. */
    static bool holdsThroughout (const std::function<bool()>& condition, int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            if (! condition())
                return false;
            juce::Thread::sleep (15);
        }
        return condition();
    }

    juce::Rectangle<int> geometry (const juce::String& title) const
    {
        const auto ids = session.findWindows (title);
        if (ids.isEmpty())
            return {};
        return session.windowGeometry (ids[0]).value_or (juce::Rectangle<int>());
    }

    bool waitForGeometry (const juce::String& title, std::function<bool (juce::Rectangle<int>)> test)
    {
        return waitFor ([&] { return test (geometry (title)); });
    }

    /** Waits until the window has this exact rectangle and keeps it from one look to the next. */
    bool waitForSettledGeometry (const juce::String& title, std::function<bool (juce::Rectangle<int>)> test)
    {
        juce::Rectangle<int> previous;
        return waitFor ([&] {
            const auto now = geometry (title);
            const bool settled = test (now) && now == previous;
            previous = now;
            return settled;
        });
    }

    static bool isFull (juce::Rectangle<int> r) { return r.getWidth() >= 640 && r.getHeight() >= 580; }
    static bool isGhostSized (juce::Rectangle<int> r) { return r.getWidth() > 0 && r.getWidth() < 400 && r.getHeight() < 500; }

    /** Whether the window at `window` shows the calendar rather than a frame of its growth (which
        paints only the ghost's border): the centre of the close button's glyph on the screen has
        the colour that the content, laid out and painted in this process, gives it. */
    bool showsTheCalendar (juce::Rectangle<int> window) const
    {
        ContentLayout layout (window, ContentMode::application);
        auto& content = layout.content;
        juce::Image painted (juce::Image::ARGB, content.getWidth(), content.getHeight(), true);
        {
            juce::Graphics g (painted);
            content.paintEntireComponent (g, true);
        }
        const auto glyph = content.closeButton.getBounds().getCentre();
        const auto expected = painted.getPixelAt (glyph.x, glyph.y);
        const auto onScreen = layout.centreOf (content.closeButton);
        const auto shown = session.screenshot().getPixelAt (onScreen.x, onScreen.y);
        const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= 40; };
        return near (shown.getRed(), expected.getRed()) && near (shown.getGreen(), expected.getGreen())
               && near (shown.getBlue(), expected.getBlue());
    }

    /** Rests the pointer on `ghost` until `condition` holds. The pointer moves by a pixel every half
        second, so that a ghost that ignored the pointer for a while (just after a drag, or while
        another window was up) wakes once it may. */
    bool restOnUntil (juce::Rectangle<int> ghost, const std::function<bool()>& condition)
    {
        double lastNudge = 0.0;
        int nudges = 0;
        return waitFor ([&] {
            if (juce::Time::getMillisecondCounterHiRes() - lastNudge > 500.0)
            {
                session.movePointer (ghost.getCentre() + juce::Point<int> (nudges++ % 2, 0));
                lastNudge = juce::Time::getMillisecondCounterHiRes();
            }
            return condition();
        });
    }

    /** Rests the pointer on the ghost of `title` until its full window shows the calendar; returns
        the full rectangle. The window reaches full size while it still grows, and ignores clicks
        until the growth ends. */
    juce::Rectangle<int> growFromGhost (const juce::String& title)
    {
        const bool grew = restOnUntil (geometry (title), [&] {
            const auto now = geometry (title);
            return isFull (now) && showsTheCalendar (now);
        });
        EXPECT_TRUE (grew) << "the ghost did not grow: " << geometry (title).toString();
        return geometry (title);
    }

    /** Grows the calendar from its ghost and clicks the 15th of the current month; returns once that
        day's memo is open and the window has the keyboard, with the full window's rectangle. */
    juce::Rectangle<int> openMemoOfThe15th()
    {
        const auto today = currentLocalDate();
        EXPECT_TRUE (waitForGeometry (calendarTitle, isGhostSized));
        const auto full = growFromGhost (calendarTitle);
        const ContentLayout closed (full, ContentMode::application);
        const ContentLayout open (full, ContentMode::application, CalendarDate { today.year, today.month, 15 });
        EXPECT_TRUE (clickAndWaitForChange (closed.dayOfCurrentMonth (15), open.onScreen (open.content.memoEditor)))
            << "the memo did not open";
        EXPECT_TRUE (waitFor ([&] { return windowHasKeyboardFocus (calendarTitle); })) << "the window never took the keyboard";
        return full;
    }

    bool clickAndWaitForChange (juce::Point<int> at, juce::Rectangle<int> area)
    {
        return session.clickAndWaitForChange (at, area, generousMs);
    }

    bool windowHasKeyboardFocus (const juce::String& title) const
    {
        const auto focused = session.xdotool ({ "getwindowfocus" }).trim();
        return focused.isNotEmpty() && session.findWindows (title).contains (focused);
    }

    void quitThroughCloseButton (ChildProcess& app, juce::Rectangle<int> full)
    {
        const ContentLayout layout (full, ContentMode::application);
        session.click (layout.centreOf (layout.content.closeButton));
        const auto code = app.waitForExit (generousMs);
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
    session.screenshot (DesktopSession::screenshotFile ("e2e-first-start-ghost"));
}

TEST_F (ApplicationEndToEnd, HoverGrowsTheGhostAndLeavingTurnsItBackAfterTheDelays)
{
    auto app = start (VORLIX_APP_PATH, calendarTitle, "calendar");
    ASSERT_TRUE (waitForGeometry (calendarTitle, [] (auto r) { return r == defaultGhost; }));

    // Only lower bounds: the delays must happen; how fast the machine is belongs to the benchmarks.
    const auto hoverStart = juce::Time::getMillisecondCounterHiRes();
    session.movePointer (defaultGhost.getCentre());
    ASSERT_TRUE (waitForGeometry (calendarTitle, [] (auto r) { return r == defaultFull; }))
        << geometry (calendarTitle).toString();
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - hoverStart, 200.0) << "130 ms hover delay plus a 130 ms animation";
    session.screenshot (DesktopSession::screenshotFile ("e2e-calendar"));

    const auto leaveStart = juce::Time::getMillisecondCounterHiRes();
    session.movePointer ({ 200, 900 });
    ASSERT_TRUE (waitForGeometry (calendarTitle, [] (auto r) { return r == defaultGhost; }))
        << geometry (calendarTitle).toString();
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - leaveStart, 400.0) << "200 ms leave delay plus a 260 ms animation";
}

TEST_F (ApplicationEndToEnd, ShiftLetsThePointerCrossTheGhostAndShiftDragMovesIt)
{
    auto app = start (VORLIX_APP_PATH, calendarTitle, "calendar");
    ASSERT_TRUE (waitForGeometry (calendarTitle, [] (auto r) { return r == defaultGhost; }));

    session.xdotool ({ "keydown", "shift" });
    for (int x = defaultGhost.getX() - 30; x < defaultGhost.getRight() + 30; x += 40)
        session.movePointer ({ x, defaultGhost.getCentreY() });
    // Five times the hover delay with the pointer resting on the ghost, Shift still held.
    session.movePointer (defaultGhost.getCentre());
    EXPECT_TRUE (holdsThroughout ([&] { return geometry (calendarTitle) == defaultGhost; }, 700))
        << "crossing with Shift held woke the ghost: " << geometry (calendarTitle).toString();

    // Shift-drag the ghost 400 px to the left.
    session.xdotool ({ "mousedown", "1" });
    for (int step = 1; step <= 10; ++step)
        session.movePointer (defaultGhost.getCentre() - juce::Point<int> (40 * step, 0));
    session.xdotool ({ "mouseup", "1" });
    session.xdotool ({ "keyup", "shift" });
    const auto moved = defaultGhost - juce::Point<int> (400, 0);
    ASSERT_TRUE (waitForSettledGeometry (calendarTitle, [&] (auto r) { return r == moved; }))
        << geometry (calendarTitle).toString();

    // The full window now comes back centred on the moved ghost.
    const auto full = growFromGhost (calendarTitle);
    EXPECT_EQ (full.getCentre(), moved.getCentre()) << full.toString();
}

TEST_F (ApplicationEndToEnd, PinKeepsTheWindowUpAndTheGhostCommandGhostsAndUnpinsIt)
{
    auto app = start (VORLIX_APP_PATH, calendarTitle, "calendar");
    ASSERT_TRUE (waitForGeometry (calendarTitle, [] (auto r) { return r == defaultGhost; }));
    const auto full = growFromGhost (calendarTitle);
    ASSERT_FALSE (savedSettings().pinned);

    const ContentLayout layout (full, ContentMode::application);
    session.click (layout.centreOf (layout.content.pinButton));
    ASSERT_TRUE (waitFor ([&] { return savedSettings().pinned; })) << "the click on the pin was lost";

    // Well past the 200 ms leave delay and the 260 ms animation with the pointer outside.
    session.movePointer ({ 100, 900 });
    EXPECT_TRUE (holdsThroughout ([&] { return geometry (calendarTitle) == full; }, 1200))
        << "a pinned window ghosted: " << geometry (calendarTitle).toString();

    session.movePointer (layout.centreOf (layout.content.titleLabel)); // back onto the header
    session.xdotool ({ "key", "--clearmodifiers", "ctrl+shift+g" });
    ASSERT_TRUE (waitForGeometry (calendarTitle, isGhostSized)) << geometry (calendarTitle).toString();
    EXPECT_TRUE (waitFor ([&] { return ! savedSettings().pinned; })) << "the ghost command unpins";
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
    const auto minimum = [] (juce::Rectangle<int> r) { return r.getWidth() == 640 && r.getHeight() == 580; };
    ASSERT_TRUE (waitForSettledGeometry (calendarTitle, minimum)) << "the drag did not resize: " << geometry (calendarTitle).toString();
    EXPECT_TRUE (holdsThroughout ([&] { return minimum (geometry (calendarTitle)); }, 1200))
        << "ghosted while the user was resizing: " << geometry (calendarTitle).toString();

    session.xdotool ({ "mouseup", "1" });
    EXPECT_TRUE (waitForGeometry (calendarTitle, isGhostSized)) << "the pointer is outside after the drag";
    EXPECT_TRUE (waitFor ([&] {
        const auto saved = SettingsStore (settingsFile()).load();
        return saved.visible.bounds.getWidth() == 640 && saved.visible.bounds.getHeight() == 580;
    })) << settingsFile().loadFileAsString();
}

TEST_F (ApplicationEndToEnd, SettingsPanelChangesScaleAndColourOfTheNextGhost)
{
    auto app = start (VORLIX_APP_PATH, calendarTitle, "calendar");
    ASSERT_TRUE (waitForGeometry (calendarTitle, [] (auto r) { return r == defaultGhost; }));
    const auto full = growFromGhost (calendarTitle);
    const ContentLayout calendar (full, ContentMode::application);
    const ContentLayout settings (full, ContentMode::settings);
    const ContentLayout palette (full, ContentMode::palette);

    // Each click waits until the panel it opens or closes shows where it differs from the last.
    ASSERT_TRUE (clickAndWaitForChange (calendar.centreOf (calendar.content.settingsButton),
                                        settings.onScreen (settings.content.ghostScaleSlider)))
        << "the settings panel did not open";
    session.screenshot (DesktopSession::screenshotFile ("e2e-settings"));

    session.click (settings.textBoxOf (settings.content.ghostScaleSlider));
    session.xdotool ({ "key", "ctrl+a" });
    session.xdotool ({ "type", "0.3" });
    session.xdotool ({ "key", "Return" });
    ASSERT_TRUE (waitFor ([&] { return std::abs (savedSettings().ghostScale - 0.3) < 1e-9; }))
        << settingsFile().loadFileAsString();

    const auto& swatch = palette.content.colourButtons[4]; // colour 5, 0xE6FF4040
    ASSERT_TRUE (clickAndWaitForChange (settings.centreOf (settings.content.borderColourButton), palette.onScreen (swatch)))
        << "the palette did not open";
    session.screenshot (DesktopSession::screenshotFile ("e2e-palette"));
    session.click (palette.centreOf (swatch));
    ASSERT_TRUE (waitFor ([&] { return savedSettings().baseColour == juce::Colour (0xE6FF4040u); }))
        << settingsFile().loadFileAsString();

    ASSERT_TRUE (clickAndWaitForChange (palette.centreOf (palette.content.backButton), palette.onScreen (swatch)))
        << "Back did not leave the palette";
    ASSERT_TRUE (clickAndWaitForChange (settings.centreOf (settings.content.settingsButton),
                                        calendar.onScreen (calendar.content.monthGrids[0])))
        << "the settings button did not close the panel";
    const auto text = settingsFile().loadFileAsString();
    EXPECT_TRUE (text.contains ("\"baseColour\": \"e6ff4040\"")) << text;

    session.movePointer ({ 100, 900 });
    const auto scaled = [] (juce::Rectangle<int> r) { return r.getWidth() == 192 && r.getHeight() == 210; }; // 640 x 700 times 0.3
    ASSERT_TRUE (waitForSettledGeometry (calendarTitle, scaled)) << geometry (calendarTitle).toString();
    const auto ghost = geometry (calendarTitle);
    const auto border = juce::Point<int> (ghost.getX() + ghost.getWidth() / 2, ghost.getY() + 1);
    const auto isRed = [] (juce::Colour c) { return c.getRed() > 150 && c.getGreen() < 120 && c.getBlue() < 120; };
    EXPECT_TRUE (waitFor ([&] { return isRed (session.screenshot().getPixelAt (border.x, border.y)); }))
        << session.screenshot().getPixelAt (border.x, border.y).toString();
    session.screenshot (DesktopSession::screenshotFile ("e2e-ghost-red-border"));
}

TEST_F (ApplicationEndToEnd, MemoTypedForADayIsSavedAndShownAgainAfterARestart)
{
    const auto today = currentLocalDate();
    const CalendarDate day { today.year, today.month, 15 };

    juce::String expected = "Dentist at 9";
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE ("run " + juce::String (run));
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
        const auto saved = waitFor ([&] {
            const auto memos = readJson (memoFile())["memos"];
            return memos.isArray() && memos.size() == 1 && memos[0]["date"].toString() == dateKey (day)
                   && memos[0]["text"].toString() == expected;
        });
        EXPECT_TRUE (saved) << memoFile().loadFileAsString();
        session.screenshot (DesktopSession::screenshotFile ("e2e-memo-" + juce::String (run)));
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
    // Past the start-up writes: the ghost has refreshed its claim at least once since.
    const auto claimedAt = (double) readJson (ghostFile())[0]["updatedAt"];
    ASSERT_TRUE (waitFor ([&] { return (double) readJson (ghostFile())[0]["updatedAt"] > claimedAt; }))
        << ghostFile().loadFileAsString();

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
    const auto code = second->waitForExit (generousMs);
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
    const auto code = app->waitForExit (generousMs);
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
    ASSERT_TRUE (waitForSettledGeometry (fixtureTitle, isGhostSized));

    const auto keptApart = [] (juce::Rectangle<int> a, juce::Rectangle<int> b) {
        return ! a.expanded (12).intersects (b) && ! b.expanded (12).intersects (a);
    };
    EXPECT_TRUE (waitFor ([&] { return keptApart (geometry (calendarTitle), geometry (fixtureTitle)); }))
        << geometry (calendarTitle).toString() << " / " << geometry (fixtureTitle).toString();
    session.screenshot (DesktopSession::screenshotFile ("e2e-family-ghosts"));

    // While the calendar's unpinned full window is up, resting on the fixture's ghost grows nothing
    // until the calendar has turned into its ghost.
    const auto full = growFromGhost (calendarTitle);
    ASSERT_TRUE (waitForSettledGeometry (fixtureTitle, [&] (auto g) { return isGhostSized (g) && ! g.intersects (full); }))
        << "the fixture's ghost stayed on the full window: " << geometry (fixtureTitle).toString();
    bool bothFull = false;
    const bool fixtureGrew = restOnUntil (geometry (fixtureTitle), [&] {
        const bool calendarFull = isFull (geometry (calendarTitle));
        const bool fixtureFull = isFull (geometry (fixtureTitle));
        bothFull = bothFull || (calendarFull && fixtureFull);
        return fixtureFull && ! calendarFull;
    });
    EXPECT_TRUE (fixtureGrew) << "calendar " << geometry (calendarTitle).toString() << ", fixture " << geometry (fixtureTitle).toString();
    EXPECT_FALSE (bothFull);

    // ctrl+shift+G in the fixture ghosts the calendar too: pin the calendar's full window first so
    // that both are up together.
    session.movePointer ({ 100, 1000 });
    ASSERT_TRUE (waitForGeometry (fixtureTitle, isGhostSized));
    const auto calendarFull = growFromGhost (calendarTitle);
    const ContentLayout layout (calendarFull, ContentMode::application);
    session.click (layout.centreOf (layout.content.pinButton));
    ASSERT_TRUE (waitFor ([&] { return savedSettings().pinned; })) << "the click on the pin was lost";
    ASSERT_TRUE (waitForSettledGeometry (fixtureTitle, [&] (auto g) { return isGhostSized (g) && ! g.intersects (calendarFull); }));
    const auto fixtureFull = growFromGhost (fixtureTitle);
    ASSERT_TRUE (isFull (geometry (calendarTitle))) << "the pinned calendar went down";
    session.movePointer ({ fixtureFull.getX() + 200, fixtureFull.getY() + 20 });
    session.xdotool ({ "key", "--clearmodifiers", "ctrl+shift+g" });
    EXPECT_TRUE (waitForGeometry (fixtureTitle, isGhostSized));
    EXPECT_TRUE (waitForGeometry (calendarTitle, isGhostSized)) << "the calendar ignored the fixture's ghost command";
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
    const auto pressesSince = [&] (int offset) { return xevLog.loadFileAsString().substring (offset).contains ("ButtonPress"); };
    // xev reports its window's events line by line; a test click shows that it is mapped and listening.
    ASSERT_TRUE (waitFor ([&] {
        session.click ({ 1860, 600 });
        return pressesSince (0);
    })) << xevLog.loadFileAsString();

    auto app = start (VORLIX_APP_PATH, calendarTitle, "calendar");
    ASSERT_TRUE (waitForSettledGeometry (calendarTitle, [] (auto r) { return r == defaultGhost; }));
    session.screenshot (DesktopSession::screenshotFile ("e2e-borderless-ghost"));

    // The ghost above xev lets the click through once its input shape is in place; until then a
    // click is the ghost's, which ignores it outside the label.
    const auto before = xevLog.loadFileAsString().length();
    EXPECT_TRUE (waitFor ([&] {
        session.click (defaultGhost.getTopLeft() + juce::Point<int> (20, 20));
        return pressesSince (before);
    })) << "the click did not fall through the ghost";
    EXPECT_EQ (geometry (calendarTitle), defaultGhost);

    // A click on the label itself belongs to the ghost and wakes it.
    const auto afterFirst = xevLog.loadFileAsString().length();
    session.click (defaultGhost.getCentre());
    EXPECT_TRUE (waitForGeometry (calendarTitle, isFull));
    EXPECT_FALSE (pressesSince (afterFirst));
}

TEST_F (ApplicationEndToEnd, QuitThroughCloseButtonOrTerminationSavesAndReleasesClaims)
{
    for (const bool viaSignal : { false, true })
    {
        SCOPED_TRACE (viaSignal ? "termination request" : "close button");
        auto app = start (VORLIX_APP_PATH, calendarTitle, "calendar");
        ASSERT_TRUE (waitForGeometry (calendarTitle, isGhostSized));
        const auto full = growFromGhost (calendarTitle);
        ASSERT_TRUE (waitFor ([&] { return readJson (visibleFile()).size() == 1; }));

        if (viaSignal)
        {
            app->signal (SIGTERM);
            const auto code = app->waitForExit (generousMs);
            ASSERT_TRUE (code.has_value());
            EXPECT_EQ (*code, 0);
        }
        else
            quitThroughCloseButton (*app, full);

        const auto saved = SettingsStore (settingsFile()).load();
        EXPECT_TRUE (saved.visible.valid);
        EXPECT_EQ (saved.visible.bounds, full);
        EXPECT_EQ (readJson (ghostFile()).size(), 0);
        EXPECT_EQ (readJson (visibleFile()).size(), 0);
        session.movePointer ({ 100, 1000 });
    }
}

} // namespace
} // namespace VORLIX::test
