// The engine's start, timer loop, events, panels, settings, pinning and shutdown, driven through a
// fake window with fake clocks, against real settings and occupancy files in a temporary folder.
#include "ghost/EngineFixture.h"
#include "ghost/CaseName.h"
#include "ghost/GhostGeometry.h"
#include "support/FileWriteCounter.h"

#include <iostream>

namespace VORLIX::test
{
namespace
{

TEST_F (EngineFixture, ConstructionTouchesNoFileAndNoWindow)
{
    // makeEngine only constructs: no host call is recorded, the timer period stays 0 and the data
    // folder is not created until start.
    makeEngine();
    EXPECT_TRUE (host.records.empty());
    EXPECT_EQ (engine->timerPeriodMs(), 0);
    EXPECT_EQ (engine->currentState(), EngineState::visible);
    EXPECT_FALSE (dataRoot.exists());
}

TEST_F (EngineFixture, OwnerIdIsTheIdentifierAndAFreshUuidEveryRun)
{
    juce::StringArray ids;
    // Two engines are made in turn; each id must be the identifier, a dash and 32 lowercase hex
    // digits, and the two runs must differ.
    for (int run = 0; run < 2; ++run)
    {
        makeEngine();
        ids.add (engine->ownerId());
    }
    for (const auto& id : ids)
    {
        ASSERT_TRUE (id.startsWith ("vorlixlabs.calendar-")) << id;
        const auto hex = id.fromFirstOccurrenceOf ("vorlixlabs.calendar-", false, false);
        EXPECT_EQ (hex.length(), 32) << id;
        // Uppercase digits or dashes inside the hex part fail here.
        EXPECT_TRUE (hex.containsOnly ("0123456789abcdef")) << id;
    }
    EXPECT_NE (ids[0], ids[1]);
}

TEST_F (EngineFixture, NothingReactsBeforeStart)
{
    makeEngine();
    host.inside = true;
    engine->pointerEntered ({ 10, 10 });
    engine->pointerLeft();
    engine->beginUserMove();
    engine->endUserMove();
    engine->openSettings();
    engine->setPinned (true);
    engine->applySettings (Settings());
    engine->requestGhost();
    engine->globalGhostCommand();
    // Every entry point, and a tick 1000 ms later, is tried before start; none may record a host
    // call, start the timer or create the data folder.
    tickAfter (1000);

    EXPECT_TRUE (host.records.empty());
    EXPECT_EQ (engine->timerPeriodMs(), 0);
    EXPECT_FALSE (dataRoot.exists());
}

TEST_F (EngineFixture, ShutdownBeforeStartKeepsTheSettingsFile)
{
    // A settings file from an earlier run must not be overwritten by the defaults of an engine
    // that never loaded it.
    PersistentState earlier;
    // Non-default values make the file text differ from what a defaults-only save would write, so
    // an overwrite would show in the byte comparison below.
    earlier.settings.ghostScale = 0.3;
    earlier.visible = { { 50, 60, 700, 720 }, displayArea, 2.0, true };
    ASSERT_TRUE (SettingsStore (settingsFile()).save (earlier));
    const auto before = settingsFile().loadFileAsString();

    makeEngine();
    engine->shutdown();
    EXPECT_EQ (engine->currentState(), EngineState::shutDown);
    // Once shut down, start is a no-op; the state stays shutDown.
    engine->start(); // too late: ignored
    // Destroying the engine must not write the file either.
    engine.reset();

    EXPECT_EQ (settingsFile().loadFileAsString(), before);
    EXPECT_TRUE (host.records.empty());
}

//==============================================================================
TEST_F (EngineFixture, FirstStartEntersTheGhostAtItsHomeSpot)
{
    auto& e = startAsGhost();

    EXPECT_EQ (e.currentState(), EngineState::ghost);
    // A ghost ticks every 33 ms. The expected call order is resizable(false), then setBounds, then
    // the ghost drawing with its label.
    EXPECT_EQ (e.timerPeriodMs(), 33);
    EXPECT_EQ (host.bounds, homeGhost);
    ASSERT_EQ (host.callsSince (0), (std::vector<Call> { Call::resizable, Call::setBounds, Call::ghost }));
    EXPECT_FALSE (host.records[0].resizable);
    EXPECT_EQ (host.records[2].bounds, homeGhost);
    EXPECT_EQ (host.records[2].label, "Calendar");

    // The settings file holds both the full window's default rectangle and the ghost's home, with
    // the fake display's area and scale 2.0.
    const auto s = saved();
    EXPECT_TRUE (s.visible.valid);
    EXPECT_EQ (s.visible.bounds, defaultWindow);
    EXPECT_TRUE (s.ghost.valid);
    EXPECT_EQ (s.ghost.bounds, homeGhost);
    EXPECT_EQ (s.ghost.displayBounds, displayArea);
    EXPECT_DOUBLE_EQ (s.ghost.displayScale, 2.0);

    // The ghost claims only in the ghost file, under this process's pid; the visible file holds no
    // entry of its own.
    const auto own = ownEntries (ghostFile());
    ASSERT_EQ (own.size(), 1u);
    EXPECT_EQ (own[0].bounds, homeGhost);
    EXPECT_EQ (own[0].kind, OccupancyKind::ghost);
    EXPECT_EQ (own[0].pid, (juce::int64) getpid());
    EXPECT_TRUE (ownEntries (visibleFile()).empty());
}

TEST_F (EngineFixture, StartMovesTheGhostOffAnotherWindowAndTheFullWindowWithIt)
{
    // Another process's ghost entry sits exactly on the home spot, so the start must move this
    // ghost.
    addOtherWindow (ghostFile(), homeGhost, OccupancyKind::ghost);
    host.pointer = { 700, 300 };
    startAsGhost();

    // The nearest clear spot is to the left of the other ghost, 12 pixels away from it.
    const Rect claimed { 604, 224, 320, 350 };
    // The full window shifts by the same offset as the ghost, 604 − 936 = −332 pixels horizontally
    // and none vertically.
    const Rect followingWindow = defaultWindow.translated (604 - 936, 0);
    EXPECT_EQ (host.bounds, claimed);
    EXPECT_EQ (saved().ghost.bounds, claimed);
    EXPECT_EQ (saved().visible.bounds, followingWindow);

    const auto own = ownEntries (ghostFile());
    ASSERT_EQ (own.size(), 1u);
    EXPECT_EQ (own[0].bounds, claimed);
    // Two entries: the other window's untouched and this one's at the claimed spot.
    EXPECT_EQ (entries (ghostFile()).size(), 2u);

    // The full window comes back centred on its ghost.
    hoverAndBecomeVisible();
    EXPECT_EQ (host.bounds, followingWindow);
}

TEST_F (EngineFixture, StartWithoutDisplaysUsesTheFallbackArea)
{
    displays.clear();
    // With no display, the ghost still lands at home; the saved display area is empty and the
    // scale falls back to 1.0.
    startAsGhost();

    EXPECT_EQ (host.bounds, homeGhost);
    const auto s = saved();
    EXPECT_EQ (s.visible.bounds, defaultWindow);
    EXPECT_EQ (s.ghost.displayBounds, Rect());
    EXPECT_DOUBLE_EQ (s.ghost.displayScale, 1.0);
    EXPECT_TRUE (s.ghost.valid);
}

TEST_F (EngineFixture, StartAsFullWindowClaimsItAndWaitsForThePointer)
{
    descriptor.startsAsGhost = false;
    makeEngine().start();

    EXPECT_EQ (engine->currentState(), EngineState::visible);
    // A full window ticks every 250 ms. It claims its rectangle in both files, marked visible.
    EXPECT_EQ (engine->timerPeriodMs(), 250);
    EXPECT_EQ (host.bounds, defaultWindow);
    ASSERT_EQ (host.callsSince (0), (std::vector<Call> { Call::setBounds, Call::resizable, Call::application }));
    EXPECT_TRUE (host.records[1].resizable);

    for (const auto& file : { visibleFile(), ghostFile() })
    {
        const auto own = ownEntries (file);
        ASSERT_EQ (own.size(), 1u) << file.getFileName();
        EXPECT_EQ (own[0].bounds, defaultWindow);
        EXPECT_EQ (own[0].kind, OccupancyKind::visible);
    }
    EXPECT_EQ (saved().visible.bounds, defaultWindow);
    EXPECT_EQ (saved().ghost.bounds, homeGhost);

    // The pointer was never over the window: leaving it does not ghost it.
    host.inside = false;
    engine->pointerLeft();
    // Never entered, the window is not armed, so leaving it starts no countdown even after 1500
    // ms.
    run (1500);
    EXPECT_EQ (engine->currentState(), EngineState::visible);
}

TEST_F (EngineFixture, PointerMovingOverTheFullWindowDoesNotHoldBackItsTicks)
{
    descriptor.startsAsGhost = false;
    makeEngine().start();
    host.inside = true;
    const auto claimedAt = ownEntries (visibleFile()).at (0).updatedAt;

    // The window reports every pointer move; ticks (and with them the heartbeat that keeps the
    // window's claim alive for the other processes) must go on all the same.
    for (int i = 0; i < 15; ++i)
    {
        // The fake clocks are advanced by hand; the real dispatch loop below lets the engine's
        // timer actually fire.
        wallSeconds += 0.1;
        monotonicMs += 100.0;
        engine->pointerEntered ({ 900 + i, 300 });
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    }
    EXPECT_EQ (engine->currentState(), EngineState::visible);
    // After 1.5 s of fake time the claim's timestamp must have moved by more than 0.5 s, which
    // needs heartbeat writes while pointer events keep arriving.
    EXPECT_GT (ownEntries (visibleFile()).at (0).updatedAt, claimedAt + 0.5);
}

struct MinimumSizeCase
{
    const char* name;
    DisplayInfo display;
    Rect savedWindow;
    Rect expected;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo (const MinimumSizeCase& c, std::ostream* os) { *os << c.name; }

class StartMinimumSize : public EngineFixture, public ::testing::WithParamInterface<MinimumSizeCase> {};

TEST_P (StartMinimumSize, GrowsTheFullWindowAsFarAsTheDisplayAllows)
{
    const auto& c = GetParam();
    displays = { c.display };
    PersistentState earlier;
    // The saved window is recorded with the display's total area and scale 1.0.
    earlier.visible = { c.savedWindow, c.display.totalArea, 1.0, true };
    ASSERT_TRUE (SettingsStore (settingsFile()).save (earlier));

    startAsGhost();
    EXPECT_EQ (engine->persistentState().visible.bounds, c.expected);
    EXPECT_EQ (saved().visible.bounds, c.expected);
}

// A 400 × 300 window grows to 640 × 700 and moves to y 25 inside the user area; on a 600 × 500
// display it is capped to the whole display; an 800 × 800 window already meets the minimum and
// keeps its place.
INSTANTIATE_TEST_SUITE_P (
    Cases, StartMinimumSize,
    ::testing::Values (
        MinimumSizeCase { "small window grown and pulled below the menu bar", { displayArea, userArea, 1.0, true },
                          { 100, 100, 400, 300 }, { 0, 25, 640, 700 } },
        MinimumSizeCase { "display smaller than the minimum", { { 0, 0, 600, 500 }, { 0, 0, 600, 500 }, 1.0, true },
                          { 10, 10, 300, 200 }, { 0, 0, 600, 500 } },
        MinimumSizeCase { "large enough window left alone", { displayArea, userArea, 1.0, true },
                          { 100, 60, 800, 800 }, { 100, 60, 800, 800 } }),
    [] (const auto& info) { return test::caseName (info.param.name); });

//==============================================================================
TEST_F (EngineFixture, LeavingTheFullWindowCountsDownThenShrinks)
{
    startVisibleAndArmed();
    EXPECT_EQ (engine->timerPeriodMs(), 250);

    host.inside = false;
    // On the first tick with the pointer outside, the countdown starts and the timer speeds up to
    // 16 ms.
    engine->tick();
    EXPECT_EQ (engine->currentState(), EngineState::leavePending);
    EXPECT_EQ (engine->timerPeriodMs(), 16);

    tickAfter (199);
    // 199 ms in, the countdown has not ended; the shrink comes at 200 ms.
    EXPECT_EQ (engine->currentState(), EngineState::leavePending);

    // Back over the window before the end: the countdown is abandoned.
    host.inside = true;
    tickAfter (1);
    EXPECT_EQ (engine->currentState(), EngineState::visible);
    EXPECT_EQ (engine->timerPeriodMs(), 250);

    host.inside = false;
    // The next 250 ms tick notices the pointer outside; 100 + 100 ms later the 200 ms countdown
    // ends and the shrink begins.
    tickAfter (250);
    ASSERT_EQ (engine->currentState(), EngineState::leavePending);
    tickAfter (100);
    EXPECT_EQ (engine->currentState(), EngineState::leavePending);
    tickAfter (100);
    EXPECT_EQ (engine->currentState(), EngineState::shrinkingToGhost);
}

TEST_F (EngineFixture, GhostRequestDuringTheLeaveCountdownShrinksAtOnce)
{
    startVisibleAndArmed();
    host.inside = false;
    engine->pointerLeft();
    ASSERT_EQ (engine->currentState(), EngineState::leavePending);

    tickAfter (50);
    // A request skips the rest of the countdown and shrinks to the home spot at once.
    engine->requestGhost();
    EXPECT_EQ (engine->currentState(), EngineState::shrinkingToGhost);
    EXPECT_EQ (engine->timerPeriodMs(), 16);
    ASSERT_TRUE (runUntil (EngineState::ghost));
    EXPECT_EQ (host.bounds, homeGhost);
}

enum class LeaveExit
{
    pointerInsideOnATick,
    pointerEntered,
    beginUserMove
};

class LeavePendingExit : public EngineFixture, public ::testing::WithParamInterface<LeaveExit> {};

TEST_P (LeavePendingExit, ReturnsToTheFullWindow)
{
    startVisibleAndArmed();
    host.inside = false;
    engine->pointerLeft();
    ASSERT_EQ (engine->currentState(), EngineState::leavePending);

    // 100 ms into the countdown, each parameter returns the pointer by a different path.
    advance (100);
    host.inside = true;
    switch (GetParam())
    {
        case LeaveExit::pointerInsideOnATick: engine->tick(); break;
        case LeaveExit::pointerEntered:       engine->pointerEntered (host.pointer); break;
        case LeaveExit::beginUserMove:        engine->beginUserMove(); break;
    }

    EXPECT_EQ (engine->currentState(), EngineState::visible);
    // A drag stops the timer (period 0) instead of going back to 250 ms.
    EXPECT_EQ (engine->timerPeriodMs(), GetParam() == LeaveExit::beginUserMove ? 0 : 250);
    // The abandoned countdown must not fire later.
    run (1000);
    EXPECT_EQ (engine->currentState(), EngineState::visible);
}

INSTANTIATE_TEST_SUITE_P (Exits, LeavePendingExit,
                          ::testing::Values (LeaveExit::pointerInsideOnATick, LeaveExit::pointerEntered, LeaveExit::beginUserMove));

struct PointerLeftCase
{
    // armed means the pointer entered the window before leaving it.
    bool armed;
    bool pinned;
    EngineState expected;
};

class PointerLeftFromFullWindow : public EngineFixture, public ::testing::WithParamInterface<PointerLeftCase> {};

TEST_P (PointerLeftFromFullWindow, StartsTheCountdownOnlyWhenArmedAndUnpinned)
{
    descriptor.startsAsGhost = false;
    makeEngine().start();
    if (GetParam().armed)
        engine->pointerEntered ({ 900, 300 });
    if (GetParam().pinned)
        engine->setPinned (true);

    engine->pointerLeft();
    EXPECT_EQ (engine->currentState(), GetParam().expected);
    // The 16 ms period is used only while the countdown runs.
    EXPECT_EQ (engine->timerPeriodMs(), GetParam().expected == EngineState::leavePending ? 16 : 250);
}

INSTANTIATE_TEST_SUITE_P (Cases, PointerLeftFromFullWindow,
                          ::testing::Values (PointerLeftCase { true, false, EngineState::leavePending },
                                             PointerLeftCase { false, false, EngineState::visible },
                                             PointerLeftCase { true, true, EngineState::visible }));

//==============================================================================
TEST_F (EngineFixture, PinnedWindowNeverGhostsByItselfAndIsUnpinnedByARequest)
{
    startVisibleAndArmed();
    const auto mark = host.mark();
    // Pinning records a single application call carrying pinned settings, saves the flag and
    // re-marks both claims as pinned.
    engine->setPinned (true);

    EXPECT_EQ (host.callsSince (mark), std::vector<Call> { Call::application });
    EXPECT_TRUE (host.records.back().settings.pinned);
    EXPECT_TRUE (saved().settings.pinned);
    for (const auto& file : { visibleFile(), ghostFile() })
    {
        const auto own = ownEntries (file);
        ASSERT_EQ (own.size(), 1u);
        EXPECT_EQ (own[0].kind, OccupancyKind::pinned) << file.getFileName();
    }

    host.inside = false;
    engine->pointerLeft();
    run (2000);
    EXPECT_EQ (engine->currentState(), EngineState::visible);

    // A ghost request unpins first and saves that, then shrinks; the visible claim is dropped and
    // the ghost entry goes back to the ghost kind.
    engine->requestGhost();
    EXPECT_EQ (engine->currentState(), EngineState::shrinkingToGhost);
    EXPECT_FALSE (engine->persistentState().settings.pinned);
    EXPECT_FALSE (saved().settings.pinned);
    ASSERT_TRUE (runUntil (EngineState::ghost));
    EXPECT_TRUE (ownEntries (visibleFile()).empty());
    EXPECT_EQ (ownEntries (ghostFile()).at (0).kind, OccupancyKind::ghost);
}

TEST_F (EngineFixture, SetPinnedActsOnlyOnTheFullWindow)
{
    startAsGhost();
    const auto mark = host.mark();
    // On a ghost, pinning changes nothing and records no host call.
    engine->setPinned (true);
    EXPECT_FALSE (engine->persistentState().settings.pinned);
    EXPECT_EQ (host.mark(), mark);
}

//==============================================================================
TEST_F (EngineFixture, ResizeIsClaimedAndSaved180msAfterTheLastChange)
{
    startVisibleAndArmed();
    const Rect moved { 700, 49, 640, 700 };
    const Rect resized { 700, 49, 700, 720 };

    host.userMovesTo (moved);
    // 100 ms after the first change, neither the settings file nor the claim has changed.
    tickAfter (100);
    EXPECT_EQ (saved().visible.bounds, defaultWindow);

    // Measured from the second change, 179 ms is not enough and 180 ms is.
    host.userMovesTo (resized); // a second change restarts the wait
    tickAfter (179);
    EXPECT_EQ (saved().visible.bounds, defaultWindow);
    EXPECT_EQ (ownEntries (visibleFile()).at (0).bounds, defaultWindow);

    tickAfter (1);
    const auto s = saved();
    EXPECT_EQ (s.visible.bounds, resized);
    // The ghost home is half the full window, centred on it: 700 × 720 gives 350 × 360, centre
    // (1050, 409), so the corner is (875, 229).
    EXPECT_EQ (s.ghost.bounds, Rect (875, 229, 350, 360)); // the ghost's home follows the full window
    EXPECT_EQ (ownEntries (visibleFile()).at (0).bounds, resized);
    // While the window is full, its ghost-file entry also holds the full window's rectangle.
    EXPECT_EQ (ownEntries (ghostFile()).at (0).bounds, resized);
}

TEST_F (EngineFixture, DraggedGhostIsSavedAtTheEndOfTheDragAndIgnoresHoversForAQuietPeriod)
{
    host.pointer = { 1000, 300 };
    host.inside = true;
    startAsGhost();

    engine->beginUserMove();
    // A drag stops the timer until it ends.
    EXPECT_EQ (engine->timerPeriodMs(), 0);
    const Rect dropped { 500, 500, 320, 350 };
    host.pointer = { 600, 520 };
    host.userMovesTo (dropped);
    EXPECT_EQ (engine->persistentState().ghost.bounds, dropped);
    // Memory follows the drag at once while the file waits: ghost centre (660, 675) gives a 640 ×
    // 700 window at (340, 325).
    EXPECT_EQ (engine->persistentState().visible.bounds, Rect (340, 325, 640, 700));

    // The tick is called by hand; with a drag under way, a pointer over the ghost does not start a
    // hover.
    tickAfter (100); // a tick during the drag: no hover although the pointer moved over the ghost
    EXPECT_EQ (engine->currentState(), EngineState::ghost);
    EXPECT_EQ (saved().ghost.bounds, homeGhost);

    advance (50);
    engine->endUserMove();
    EXPECT_EQ (engine->currentState(), EngineState::ghost);
    EXPECT_EQ (engine->timerPeriodMs(), 33);
    // Ending the drag saves both rectangles, claims the dropped spot and restarts the 33 ms timer.
    EXPECT_EQ (saved().ghost.bounds, dropped);
    EXPECT_EQ (saved().visible.bounds, Rect (340, 325, 640, 700));
    EXPECT_EQ (ownEntries (ghostFile()).at (0).bounds, dropped);

    host.pointer = { 620, 540 };
    // Hovers are ignored for 340 ms after the drag and noticed on the next 33 ms tick.
    run (340);
    EXPECT_EQ (engine->currentState(), EngineState::ghost);
    tickAfter (33);
    EXPECT_EQ (engine->currentState(), EngineState::hoverPending);

    // The full window comes back centred on the moved ghost.
    ASSERT_TRUE (runUntil (EngineState::visible));
    EXPECT_EQ (host.bounds, Rect (340, 325, 640, 700));
}

TEST_F (EngineFixture, DraggedFullWindowIsClaimedAtTheEndOfTheDragAndStaysUpForAQuietPeriod)
{
    startVisibleAndArmed();
    engine->beginUserMove();
    host.inside = false;
    const Rect dropped { 300, 100, 640, 700 };
    // The pointer is outside the window, but no countdown starts during a drag.
    host.userMovesTo (dropped);

    tickAfter (100); // pointer outside, but nothing ghosts during a drag
    EXPECT_EQ (engine->currentState(), EngineState::visible);
    EXPECT_EQ (saved().visible.bounds, defaultWindow);
    EXPECT_EQ (ownEntries (visibleFile()).at (0).bounds, defaultWindow);

    advance (50);
    engine->endUserMove();
    EXPECT_EQ (engine->timerPeriodMs(), 250);
    EXPECT_EQ (saved().visible.bounds, dropped);
    // The ghost home follows the drop: centre (620, 450) gives a 320 × 350 ghost at (460, 275).
    EXPECT_EQ (saved().ghost.bounds, Rect (460, 275, 320, 350));
    EXPECT_EQ (ownEntries (visibleFile()).at (0).bounds, dropped);
    EXPECT_EQ (ownEntries (ghostFile()).at (0).bounds, dropped);

    run (340);
    EXPECT_EQ (engine->currentState(), EngineState::visible);
    // After the quiet period, the next 250 ms tick finds the pointer outside and starts the
    // countdown.
    tickAfter (250);
    EXPECT_EQ (engine->currentState(), EngineState::leavePending);
}

TEST_F (EngineFixture, GhostDroppedOnAnotherGhostSlidesOffIt)
{
    host.pointer = { 1000, 300 };
    startAsGhost();
    addOtherWindow (ghostFile(), { 200, 300, 320, 350 }, OccupancyKind::ghost);

    engine->beginUserMove();
    // The drop overlaps the other ghost, so ending the drag goes to settling instead of straight
    // to ghost.
    host.userMovesTo ({ 250, 320, 320, 350 });
    engine->endUserMove();

    EXPECT_EQ (engine->currentState(), EngineState::settling);
    ASSERT_TRUE (runUntil (EngineState::ghost));
    const auto other = Rect (200, 300, 320, 350).expanded (12);
    // The final place must stay clear of the other ghost grown by a 12 pixel margin on each side,
    // and is saved as it is.
    EXPECT_FALSE (host.bounds.intersects (other)) << host.bounds.toString();
    EXPECT_EQ (saved().ghost.bounds, host.bounds);
}

//==============================================================================
TEST_F (EngineFixture, PointerRestingWhereTheGhostLandsDoesNotWakeIt)
{
    host.pointer = { 1000, 300 };
    host.inside = true;
    startAsGhost();

    run (1000);
    // A pointer event at the spot where the ghost was anchored does not count as a hover, even
    // after a long rest.
    engine->pointerEntered (host.pointer);
    run (1000);
    EXPECT_EQ (engine->currentState(), EngineState::ghost);

    // A 1 pixel move off the anchor is enough to start the countdown.
    host.pointer += juce::Point<int> (1, 0);
    tickAfter (33);
    EXPECT_EQ (engine->currentState(), EngineState::hoverPending);
    EXPECT_EQ (engine->timerPeriodMs(), 16);
}

TEST_F (EngineFixture, PointerEnteringTheGhostStartsTheCountdown)
{
    host.pointer = { 1000, 300 };
    host.inside = true;
    startAsGhost();

    // (1000, 300) is the anchor from the start, so entering there wakes nothing.
    engine->pointerEntered ({ 1000, 300 }); // where it was anchored: nothing
    EXPECT_EQ (engine->currentState(), EngineState::ghost);

    host.pointer = { 1005, 300 };
    engine->pointerEntered (host.pointer);
    EXPECT_EQ (engine->currentState(), EngineState::hoverPending);
    EXPECT_EQ (engine->timerPeriodMs(), 16);

    // The hover countdown is 130 ms: still pending at 129 ms, growing at 130 ms.
    tickAfter (129);
    EXPECT_EQ (engine->currentState(), EngineState::hoverPending);
    tickAfter (1);
    EXPECT_EQ (engine->currentState(), EngineState::growingToVisible);
}

TEST_F (EngineFixture, ShiftLetsThePointerCrossTheGhost)
{
    host.pointer = { 1000, 300 };
    host.inside = true;
    startAsGhost();

    // Moving over the ghost with Shift held re-anchors it instead of waking it.
    shift = true;
    host.pointer = { 1010, 310 };
    // With Shift held, the new point becomes the anchor, so a later rest there without Shift wakes
    // nothing.
    tickAfter (33);
    EXPECT_EQ (engine->currentState(), EngineState::ghost);
    shift = false;
    run (500);
    EXPECT_EQ (engine->currentState(), EngineState::ghost);

    shift = true;
    host.pointer = { 1020, 320 };
    engine->pointerEntered (host.pointer);
    shift = false;
    run (500);
    EXPECT_EQ (engine->currentState(), EngineState::ghost);

    // Pressing Shift during the countdown cancels it, on a tick or on a pointer event.
    host.pointer = { 1030, 330 };
    tickAfter (33);
    ASSERT_EQ (engine->currentState(), EngineState::hoverPending);
    shift = true;
    // Cancelling returns the timer to 33 ms; the pointer then rests on the new anchor.
    tickAfter (16);
    EXPECT_EQ (engine->currentState(), EngineState::ghost);
    EXPECT_EQ (engine->timerPeriodMs(), 33);
    shift = false;
    run (500);
    EXPECT_EQ (engine->currentState(), EngineState::ghost);

    host.pointer = { 1040, 340 };
    tickAfter (33);
    ASSERT_EQ (engine->currentState(), EngineState::hoverPending);
    shift = true;
    engine->pointerEntered (host.pointer);
    EXPECT_EQ (engine->currentState(), EngineState::ghost);
}

// The Shift state costs a round trip to the window system: an idle ghost asks for it only when
// the pointer is about to wake it, not on every tick.
TEST_F (EngineFixture, AnIdleGhostAsksForShiftOnlyWhenThePointerIsAboutToWakeIt)
{
    host.pointer = { 100, 900 };
    host.inside = false;
    startAsGhost();
    // Queries made during start are not counted.
    shiftQueries = 0;

    // The pointer moves about elsewhere and rests there.
    for (const auto p : { juce::Point<int> { 300, 900 }, { 600, 200 }, { 1500, 700 } })
    {
        host.pointer = p;
        run (300);
    }
    EXPECT_EQ (engine->currentState(), EngineState::ghost);
    // With the pointer off the ghost, no tick asks for Shift.
    EXPECT_EQ (shiftQueries, 0);

    // The pointer rests on a ghost that may not grow: asked for the one probe, not again while
    // nothing changes.
    addOtherWindow (visibleFile(), { 100, 100, 400, 400 }, OccupancyKind::visible);
    host.pointer = { 1010, 310 };
    host.inside = true;
    run (1000);
    EXPECT_EQ (engine->currentState(), EngineState::ghost);
    EXPECT_EQ (shiftQueries, 1);
}

TEST_F (EngineFixture, HoverWaitsWhileAnotherUnpinnedFullWindowIsUp)
{
    host.pointer = { 1000, 300 };
    host.inside = true;
    startAsGhost();
    addOtherWindow (visibleFile(), { 100, 100, 400, 400 }, OccupancyKind::visible);

    host.pointer = { 1010, 310 };
    // While another unpinned full window is listed, ticks do not even start the countdown.
    run (500);
    EXPECT_EQ (engine->currentState(), EngineState::ghost);

    // A pointer event starts the countdown without asking; the exclusive claim then refuses.
    host.pointer = { 1020, 320 };
    engine->pointerEntered (host.pointer);
    ASSERT_EQ (engine->currentState(), EngineState::hoverPending);
    // At 130 ms the claim is refused: back to ghost at 33 ms, with no own entry left in the
    // visible file.
    tickAfter (130);
    EXPECT_EQ (engine->currentState(), EngineState::ghost);
    EXPECT_EQ (engine->timerPeriodMs(), 33);
    EXPECT_TRUE (ownEntries (visibleFile()).empty());

    // A pinned full window of another process does not hold the ghost back.
    ASSERT_TRUE (registryFiles().writeEntries (visibleFile(), {}));
    addOtherWindow (visibleFile(), { 100, 100, 400, 400 }, OccupancyKind::pinned);
    host.pointer = { 1030, 330 };
    tickAfter (33);
    ASSERT_EQ (engine->currentState(), EngineState::hoverPending);
    tickAfter (130);
    EXPECT_EQ (engine->currentState(), EngineState::growingToVisible);
}

// A ghost that may not grow (another unpinned full window is up) with the pointer resting on it
// once probed on every tick, and every probe rewrites both shared files.
TEST_F (EngineFixture, AGhostThatMayNotGrowAsksAgainOnlyWhenSomethingChanged)
{
    host.pointer = { 1000, 300 };
    host.inside = true;
    startAsGhost();
    addOtherWindow (visibleFile(), { 100, 100, 400, 400 }, OccupancyKind::visible);
    // Counts writes per file name in the layout folder; take returns the count since the last take
    // for that name.
    FileWriteCounter writes (dataRoot.getChildFile ("GhostLayout"));
    ASSERT_TRUE (writes.isWatching());
    const auto visibleWrites = [&] { return writes.take (visibleFile().getFileName()); };
    const auto ghostWrites = [&] { return writes.take (ghostFile().getFileName()); };

    // The pointer moves onto the ghost and rests there: one probe, refused.
    host.pointer = { 1010, 310 };
    run (100);
    ASSERT_EQ (engine->currentState(), EngineState::ghost);
    EXPECT_EQ (visibleWrites(), 1);
    // Drained so that later ghost-file counts start here.
    ghostWrites();

    // The other full window keeps refreshing its claim, as it does every 0.8 s: no change that matters.
    constexpr double restMs = 3000.0;
    int restingVisible = 0;
    for (int refresh = 0; refresh < 4; ++refresh)
    {
        restingVisible += visibleWrites();
        // The other window's entry is rewritten unchanged, four times 750 ms apart; those writes
        // are drained so only the engine's are counted.
        ASSERT_TRUE (registryFiles().writeEntries (visibleFile(), {}));
        addOtherWindow (visibleFile(), { 100, 100, 400, 400 }, OccupancyKind::visible);
        visibleWrites(); // the other window's writes, not this one's
        run (restMs / 4);
    }
    EXPECT_EQ (engine->currentState(), EngineState::ghost);
    restingVisible += visibleWrites();
    const int restingGhost = ghostWrites();
    std::cout << "[ measured ] pointer resting on a ghost that may not grow: " << restingVisible * 1000.0 / restMs
              << " visible-file and " << restingGhost * 1000.0 / restMs << " ghost-file writes per second\n";
    EXPECT_EQ (restingVisible, 0) << "probed again although nothing changed";
    // The bound is 3000 / 250 + 1 = 13 ghost-file writes.
    EXPECT_LE (restingGhost, (int) (restMs / 250.0) + 1) << "more than the spot check every 250 ms";

    // A pointer moving on every tick is asked about at most every 250 ms.
    for (int i = 0; i < 30; ++i)
    {
        host.pointer += juce::Point<int> (1, 0);
        tickAfter (33);
    }
    const int movingProbes = visibleWrites();
    std::cout << "[ measured ] pointer moving on every tick for 990 ms: " << movingProbes << " probes\n";
    EXPECT_GE (movingProbes, 3);
    EXPECT_LE (movingProbes, 4);
    EXPECT_EQ (engine->currentState(), EngineState::ghost);

    // The other full window goes: the ghost under the resting pointer is asked again and grows.
    run (1000);
    // One more probe may follow the last move; after that, none while nothing changes.
    EXPECT_LE (visibleWrites(), 1) << "the pointer moved after the last probe: one more";
    run (1000);
    EXPECT_EQ (visibleWrites(), 0);
    // Removing the other window's entry is the change that lets the resting ghost grow within a
    // second.
    ASSERT_TRUE (registryFiles().writeEntries (visibleFile(), {}));
    visibleWrites();
    EXPECT_TRUE (runUntil (EngineState::visible, 1000.0));
}

// A hover countdown that ends without the full window (here the claim finds the visible file's
// lock busy past its time-out) must not leave the ghost waiting for a change that never comes.
TEST_F (EngineFixture, AHoverRefusedAtTheEndOfItsCountdownIsAskedAgain)
{
    host.pointer = { 1000, 300 };
    host.inside = true;
    startAsGhost();

    host.pointer = { 1010, 310 };
    tickAfter (33);
    ASSERT_EQ (engine->currentState(), EngineState::hoverPending);

    {
        NamedLock busy ("VORLIX-Visible-Occupancy-v2", lockFolder);
        // Held with a zero time-out, so the engine's claim at the end of the 130 ms countdown must
        // fail.
        ASSERT_TRUE (busy.enter (0));
        tickAfter (130);
        ASSERT_EQ (engine->currentState(), EngineState::ghost) << "the claim went through a held lock";
    }

    // The pointer rests; nothing else changes. The lock is free again, so the hover goes through.
    EXPECT_TRUE (runUntil (EngineState::visible, 2000.0));
}

enum class HoverExit
{
    pointerOutsideOnATick,
    pointerLeft,
    beginUserMove
};

class HoverPendingExit : public EngineFixture, public ::testing::WithParamInterface<HoverExit> {};

TEST_P (HoverPendingExit, ReturnsToTheGhost)
{
    host.pointer = { 1000, 300 };
    host.inside = true;
    startAsGhost();
    host.pointer = { 1010, 300 };
    tickAfter (33);
    ASSERT_EQ (engine->currentState(), EngineState::hoverPending);

    // 50 ms into the countdown, each parameter leaves by a different path.
    advance (50);
    switch (GetParam())
    {
        case HoverExit::pointerOutsideOnATick: host.inside = false; engine->tick(); break;
        case HoverExit::pointerLeft:           engine->pointerLeft(); break;
        case HoverExit::beginUserMove:         engine->beginUserMove(); break;
    }
    EXPECT_EQ (engine->currentState(), EngineState::ghost);
    // A drag stops the timer; the other exits return to 33 ms.
    EXPECT_EQ (engine->timerPeriodMs(), GetParam() == HoverExit::beginUserMove ? 0 : 33);

    // The abandoned countdown does not complete later.
    host.inside = false;
    run (500);
    EXPECT_EQ (engine->currentState(), EngineState::ghost);
}

INSTANTIATE_TEST_SUITE_P (Exits, HoverPendingExit,
                          ::testing::Values (HoverExit::pointerOutsideOnATick, HoverExit::pointerLeft, HoverExit::beginUserMove));

//==============================================================================
class PanelFixture : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        descriptor.startsAsGhost = false;
        // A 400 × 300 minimum lets the 500 × 400 calendar stand as it is; the fixture starts it
        // full and arms it with one pointer event.
        descriptor.minimumVisibleSize = { 400, 300 };
        descriptor.defaultBounds = calendar;
        makeEngine().start();
        host.inside = true;
        host.pointer = { 400, 400 };
        engine->pointerEntered (host.pointer);
    }

    const Rect calendar { 200, 200, 500, 400 };
    // The panel is centred on the calendar: centre (450, 400) less half of 640 × 580 gives (130,
    // 110).
    const Rect settingsWindow { 130, 110, 640, 580 };
};

TEST_F (PanelFixture, SettingsPanelEnlargesTheWindowAndClosingRestoresIt)
{
    const auto fileBefore = settingsFile().loadFileAsString();
    auto mark = host.mark();
    engine->openSettings();
    // Opening the panel resizes and then shows it, and writes nothing.
    EXPECT_EQ (host.callsSince (mark), (std::vector<Call> { Call::setBounds, Call::settings }));
    EXPECT_EQ (host.bounds, settingsWindow);
    EXPECT_EQ (settingsFile().loadFileAsString(), fileBefore); // opening saves nothing

    // Moves and resizes with the panel open leave the calendar's rectangle alone.
    host.userMovesTo ({ 150, 120, 700, 600 });
    // Moves and resizes here change only the panel window, not the calendar rectangle.
    tickAfter (250);
    EXPECT_EQ (engine->persistentState().visible.bounds, calendar);

    mark = host.mark();
    engine->openPalette();
    Settings edited = engine->persistentState().settings;
    edited.borderWidth = 3.0;
    engine->applySettings (edited);
    engine->closePalette();
    const auto calls = host.callsSince (mark);
    // The palette opening, the applied settings and the palette closing each record one call, in
    // this order.
    ASSERT_EQ (calls, (std::vector<Call> { Call::palette, Call::palette, Call::settings }));
    EXPECT_DOUBLE_EQ (host.records.back().settings.borderWidth, 3.0);

    mark = host.mark();
    engine->closeSettings();
    // Closing puts the calendar rectangle back, then redraws the application; it is saved with the
    // edited border width.
    EXPECT_EQ (host.callsSince (mark), (std::vector<Call> { Call::setBounds, Call::application }));
    EXPECT_EQ (host.bounds, calendar);
    EXPECT_EQ (saved().visible.bounds, calendar);
    EXPECT_DOUBLE_EQ (saved().settings.borderWidth, 3.0);

    // The palette and closing act only while the panel is open.
    mark = host.mark();
    engine->openPalette();
    engine->closePalette();
    engine->closeSettings();
    // With the panel closed, all three calls record nothing.
    EXPECT_EQ (host.mark(), mark);
}

TEST_F (PanelFixture, GhostingWithThePanelOpenRemembersTheCalendarsSize)
{
    engine->openSettings();
    engine->openPalette();
    engine->requestGhost();
    ASSERT_TRUE (runUntil (EngineState::ghost));

    // The ghost is half the calendar, centred on it: 250 × 200 around (450, 400) gives (325, 300).
    EXPECT_EQ (host.bounds, Rect (325, 300, 250, 200));
    // The saved rectangle is the calendar's, not the panel's.
    EXPECT_EQ (saved().visible.bounds, calendar);

    // Panels act only on the full window.
    auto mark = host.mark();
    engine->openSettings();
    EXPECT_EQ (host.mark(), mark);

    hoverAndBecomeVisible();
    EXPECT_EQ (host.bounds, calendar);
    EXPECT_EQ (host.records.back().call, Call::application); // the calendar, not the panel

    mark = host.mark();
    // Ghosting closed the panel, so the palette cannot open.
    engine->openPalette(); // the panel was closed by the ghosting
    EXPECT_EQ (host.mark(), mark);
}

TEST_F (PanelFixture, ShutdownWithThePanelOpenSavesTheCalendarsRectangle)
{
    engine->openSettings();
    // The panel's rectangle is never saved; shutdown keeps the calendar's.
    engine->shutdown();
    EXPECT_EQ (saved().visible.bounds, calendar);
}

TEST_F (EngineFixture, AppliedSettingsAreNormalisedSavedAndShownWithoutAClaim)
{
    startAsGhost();
    tickAfter (33);
    const auto ghostFileBefore = ghostFile().loadFileAsString();
    const auto visibleFileBefore = visibleFile().loadFileAsString();

    Settings incoming;
    incoming.ghostScale = 0.95;
    incoming.borderEnabled = false;
    incoming.labelEnabled = false;
    incoming.pinned = true;
    engine->applySettings (incoming);

    const auto shown = host.last (Call::ghost);
    ASSERT_TRUE (shown.has_value());
    EXPECT_EQ (host.records.back().call, Call::ghost);
    // The scale is capped at 0.8; the border and label still show on the ghost.
    EXPECT_DOUBLE_EQ (shown->settings.ghostScale, 0.8);
    EXPECT_TRUE (shown->settings.borderEnabled);
    EXPECT_EQ (shown->label, "Calendar");

    const auto s = saved().settings;
    EXPECT_DOUBLE_EQ (s.ghostScale, 0.8);
    // pinned is saved as given, even though the window is a ghost.
    EXPECT_TRUE (s.pinned);
    // Both occupancy files are unchanged byte for byte: applying settings claims nothing.
    EXPECT_EQ (ghostFile().loadFileAsString(), ghostFileBefore);
    EXPECT_EQ (visibleFile().loadFileAsString(), visibleFileBefore);
}

//==============================================================================
/** Whether the application ends as a ghost (true) or as the full window. */
class ImposedPlace : public EngineFixture, public ::testing::WithParamInterface<bool>
{
protected:
    void placedBySystem (Rect r)
    {
        // host.bounds is updated first, so the engine sees the system's place; one second of
        // running lets its deferred work finish.
        host.bounds = r;
        engine->windowPlacedBySystem (r);
        run (1000);
    }
};

TEST_P (ImposedPlace, IsClaimedAsItIsAndKeptFittedOntoTheScreen)
{
    // A compositor put the ghost near the bottom and grew the full window there: the window
    // reaches below the screen. The claims say where it is; what is kept is on the screen.
    const Rect ghostThere { 775, 506, 320, 350 };
    const Rect fullThere { 775, 506, 640, 700 };
    startAsGhost();
    placedBySystem (ghostThere);
    // The claim records the system's place exactly, even where it reaches off the screen.
    EXPECT_EQ (ownEntries (ghostFile()).at (0).bounds, ghostThere);

    hoverAndBecomeVisible();
    placedBySystem (fullThere);
    EXPECT_EQ (ownEntries (visibleFile()).at (0).bounds, fullThere);

    if (GetParam())
        leaveAndBecomeGhost();
    engine->shutdown();
    const auto kept = saved();
    // What is saved is fitted into the user area, unlike the claims.
    EXPECT_EQ (kept.visible.bounds, GhostGeometry::constrainedWithin (fullThere, userArea));
    EXPECT_TRUE (userArea.contains (kept.ghost.bounds)) << kept.ghost.bounds.toString();
}

INSTANTIATE_TEST_SUITE_P (Ending, ImposedPlace, ::testing::Bool(),
                          [] (const auto& info) { return std::string (info.param ? "AsAGhost" : "AsTheFullWindow"); });

TEST_F (EngineFixture, APlaceTheUserChoseIsKeptAsItIsEvenWhereItReachesOffTheScreen)
{
    startVisibleAndArmed();
    const Rect dragged { 1000, 500, 640, 700 };
    host.userMovesTo (dragged);
    engine->shutdown();
    // A place the user dragged to is saved unchanged, unlike one the system imposed.
    EXPECT_EQ (saved().visible.bounds, dragged);
}

TEST_F (EngineFixture, ShutdownSavesWhereTheGhostIsReleasesBothClaimsOnce)
{
    startAsGhost();
    const Rect moved { 400, 400, 320, 350 };
    // The move is in memory only; shutdown must save it itself.
    host.userMovesTo (moved); // not yet saved by the deferred save

    engine->shutdown();
    EXPECT_EQ (engine->currentState(), EngineState::shutDown);
    EXPECT_EQ (engine->timerPeriodMs(), 0);
    EXPECT_EQ (saved().ghost.bounds, moved);
    // Both own claims are released, and the timer is stopped.
    EXPECT_TRUE (ownEntries (ghostFile()).empty());
    EXPECT_TRUE (ownEntries (visibleFile()).empty());

    // Nothing happens a second time, neither in a second shutdown nor in the destructor.
    ASSERT_TRUE (settingsFile().deleteFile());
    const auto mark = host.mark();
    engine->shutdown();
    tickAfter (1000);
    engine->requestGhost();
    engine->pointerEntered ({ 1, 1 });
    engine.reset();
    EXPECT_FALSE (settingsFile().exists());
    EXPECT_EQ (host.mark(), mark);
}

} // namespace
} // namespace VORLIX::test
