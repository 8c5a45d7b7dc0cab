// The shrink, grow and settle animations frame by frame, the overlap check, reversal, the
// switched-off animation, ghost requests during transitions and shutdown in the middle of one.
#include "ghost/EngineFixture.h"

namespace VORLIX::test
{
namespace
{

// Adds two helpers that drive the engine to the first frame of a shrink or of a grow, and a
// checker for one animation frame. The host records each call, so tests compare the calls made
// after a mark.
class TransitionFixture : public EngineFixture
{
protected:
    /** Full window at its default place, pointer gone; returns when the shrink has begun. */
    void leaveUntilShrinkBegins()
    {
        // With the pointer outside and away from the window, the first tick starts the leave
        // countdown, and 200 ms later the shrink has begun.
        host.inside = false;
        host.pointer = { 5, 800 };
        engine->tick();
        ASSERT_EQ (engine->currentState(), EngineState::leavePending);
        tickAfter (200);
        ASSERT_EQ (engine->currentState(), EngineState::shrinkingToGhost);
    }

    /** Ghost at home with the pointer resting on it; returns when the grow has begun. */
    void hoverUntilGrowBegins()
    {
        // The pointer sits inside the ghost from the start and is then nudged by 10 px. The next
        // 33 ms tick sees the move and starts the hover countdown, and 130 ms later the grow has
        // begun.
        host.pointer = { 1000, 300 };
        host.inside = true;
        startAsGhost();
        host.pointer = { 1010, 310 };
        tickAfter (33);
        ASSERT_EQ (engine->currentState(), EngineState::hoverPending);
        tickAfter (130);
        ASSERT_EQ (engine->currentState(), EngineState::growingToVisible);
    }

    // One frame is a setBounds record plus a transition record. Callers pass them in either order,
    // because the first shrink frame presents before it moves while later frames move first. When
    // withSnapshot is false the image must be invalid, so its content is not compared.
    void expectFrame (const FakeWindowHost::Record& move, const FakeWindowHost::Record& present,
                      Rect bounds, bool withSnapshot, float snapshotOpacity, float borderOpacity)
    {
        EXPECT_EQ (move.call, Call::setBounds);
        EXPECT_EQ (move.bounds, bounds);
        EXPECT_EQ (present.call, Call::transition);
        EXPECT_EQ (present.image.isValid(), withSnapshot);
        if (withSnapshot)
        {
            EXPECT_TRUE (present.image == host.snapshotImage);
        }
        EXPECT_FLOAT_EQ (present.snapshotOpacity, snapshotOpacity);
        EXPECT_FLOAT_EQ (present.borderOpacity, borderOpacity);
        EXPECT_EQ (present.label, "Calendar");
    }
};

TEST_F (TransitionFixture, ShrinkFollowsItsEasingAndEndsAtTheFreeHomeSpot)
{
    startVisibleAndArmed();
    host.inside = false;
    host.pointer = { 5, 800 };
    engine->tick();
    auto mark = host.mark();
    tickAfter (200);

    // The shrink's first tick takes the snapshot, turns resizing off and presents the transition
    // view before it moves the window. That is why the present record comes before the move.
    ASSERT_EQ (host.callsSince (mark), (std::vector<Call> { Call::snapshot, Call::resizable, Call::transition, Call::setBounds }));
    EXPECT_FALSE (host.records[mark + 1].resizable);
    // The window first jumps to 96 % of its size about its centre.
    expectFrame (host.records[mark + 3], host.records[mark + 2], Rect (789, 63, 614, 672), true, 1.0f, 1.0f);
    // Animation frames run on a 16 ms timer, against 33 ms for the ghost and 250 ms for the full
    // window, as later checks show.
    EXPECT_EQ (engine->timerPeriodMs(), 16);

    // Both claims were given up before the ghost spot was claimed.
    EXPECT_TRUE (ownEntries (visibleFile()).empty());
    ASSERT_EQ (ownEntries (ghostFile()).size(), 1u);
    EXPECT_EQ (ownEntries (ghostFile())[0].kind, OccupancyKind::ghost);
    EXPECT_EQ (ownEntries (ghostFile())[0].bounds, homeGhost);

    mark = host.mark();
    tickAfter (130); // halfway: the easing has covered 0.1875 of the way
    ASSERT_EQ (host.callsSince (mark).size(), 2u);
    // Moving 0.1875 of the way from 614 x 672 to the 320 x 350 ghost gives 614 - 0.1875 × 294 ≈
    // 559 wide and 672 - 0.1875 × 322 ≈ 612 high. The snapshot fades by the same fraction, to
    // 0.8125, while the border stays opaque.
    expectFrame (host.records[mark], host.records[mark + 1], Rect (817, 93, 559, 612), true, 0.8125f, 1.0f);

    // The shrink lasts 260 ms from its first frame, so at 259 ms it is still running.
    tickAfter (129);
    EXPECT_EQ (engine->currentState(), EngineState::shrinkingToGhost);

    mark = host.mark();
    tickAfter (1);
    // The last shrink tick draws the final frame with the snapshot fully faded, sets the home
    // bounds again and switches to the ghost view.
    ASSERT_EQ (host.callsSince (mark), (std::vector<Call> { Call::setBounds, Call::transition, Call::setBounds, Call::ghost }));
    expectFrame (host.records[mark], host.records[mark + 1], homeGhost, true, 0.0f, 1.0f);
    EXPECT_EQ (host.records[mark + 2].bounds, homeGhost);
    EXPECT_EQ (host.records[mark + 3].label, "Calendar");

    EXPECT_EQ (engine->currentState(), EngineState::ghost);
    EXPECT_EQ (engine->timerPeriodMs(), 33);
    // Ending the shrink saves both placements: the ghost's spot and the full window it came from.
    EXPECT_EQ (saved().ghost.bounds, homeGhost);
    EXPECT_EQ (saved().visible.bounds, defaultWindow);
}

TEST_F (TransitionFixture, OccupiedHomeSpotShrinksThereThenSettlesOnTheClaimedSpot)
{
    startVisibleAndArmed();
    // Another window's ghost holds the home spot, so this ghost must claim a free spot elsewhere.
    addOtherWindow (ghostFile(), homeGhost, OccupancyKind::ghost);
    leaveUntilShrinkBegins();

    const Rect claimed { 604, 224, 320, 350 };
    const Rect followingWindow { 444, 49, 640, 700 };
    // From the start of the shrink the full window is recentred on the claimed spot. Its centre,
    // 444 + 320 = 764 and 49 + 350 = 399, equals 604 + 160 and 224 + 175.
    EXPECT_EQ (engine->persistentState().visible.bounds, followingWindow);

    tickAfter (259);
    auto mark = host.mark();
    tickAfter (1);
    // The shrink ends at the home spot; the settle then starts without the snapshot.
    ASSERT_EQ (host.callsSince (mark), (std::vector<Call> { Call::setBounds, Call::transition, Call::transition }));
    EXPECT_EQ (host.records[mark].bounds, homeGhost);
    const auto& settleStart = host.records[mark + 2];
    EXPECT_FALSE (settleStart.image.isValid());
    EXPECT_FLOAT_EQ (settleStart.snapshotOpacity, 0.0f);
    EXPECT_FLOAT_EQ (settleStart.borderOpacity, 1.0f);
    EXPECT_EQ (engine->currentState(), EngineState::settling);
    EXPECT_EQ (engine->timerPeriodMs(), 16);

    mark = host.mark();
    tickAfter (110);
    ASSERT_EQ (host.callsSince (mark).size(), 2u);
    // Halfway through the 220 ms settle the ghost keeps its size and height, and x 770 lies
    // halfway between the home spot and the claimed x of 604. No snapshot is drawn.
    expectFrame (host.records[mark], host.records[mark + 1], Rect (770, 224, 320, 350), false, 0.0f, 1.0f);

    tickAfter (110);
    EXPECT_EQ (engine->currentState(), EngineState::ghost);
    EXPECT_EQ (host.bounds, claimed);
    EXPECT_EQ (saved().ghost.bounds, claimed);
    EXPECT_EQ (saved().visible.bounds, followingWindow);
    EXPECT_EQ (ownEntries (ghostFile()).at (0).bounds, claimed);
}

TEST_F (TransitionFixture, GrowFadesTheBorderAndClaimsTheFullWindow)
{
    hoverUntilGrowBegins();
    EXPECT_EQ (engine->timerPeriodMs(), 16);
    const auto& growStart = host.records.back();
    EXPECT_EQ (growStart.call, Call::transition);
    EXPECT_FALSE (growStart.image.isValid());
    EXPECT_FLOAT_EQ (growStart.borderOpacity, 1.0f);

    auto mark = host.mark();
    tickAfter (65);
    ASSERT_EQ (host.callsSince (mark).size(), 2u);
    // Halfway through the 130 ms grow the border is at 0.5. The size is the plain mean of ghost
    // and full window, (320 + 640) / 2 = 480 and (350 + 700) / 2 = 525, unlike the shrink's eased
    // halfway point.
    expectFrame (host.records[mark], host.records[mark + 1], Rect (856, 136, 480, 525), false, 0.0f, 0.5f);

    mark = host.mark();
    tickAfter (65);
    // The last grow tick draws the frame with no border, sets the final bounds, turns resizing
    // back on and switches to the application view.
    ASSERT_EQ (host.callsSince (mark),
               (std::vector<Call> { Call::setBounds, Call::transition, Call::setBounds, Call::resizable, Call::application }));
    expectFrame (host.records[mark], host.records[mark + 1], defaultWindow, false, 0.0f, 0.0f);
    EXPECT_TRUE (host.records[mark + 3].resizable);

    EXPECT_EQ (engine->currentState(), EngineState::visible);
    EXPECT_EQ (engine->timerPeriodMs(), 250);
    EXPECT_EQ (saved().visible.bounds, defaultWindow);
    // Once grown, the full window is claimed in both occupancy files with the same bounds and the
    // visible kind.
    for (const auto& file : { visibleFile(), ghostFile() })
    {
        const auto own = ownEntries (file);
        ASSERT_EQ (own.size(), 1u);
        EXPECT_EQ (own[0].bounds, defaultWindow);
        EXPECT_EQ (own[0].kind, OccupancyKind::visible);
    }
}

TEST_F (TransitionFixture, GrowEndingWithThePointerOutsideGoesStraightToTheCountdown)
{
    hoverUntilGrowBegins();
    tickAfter (65);
    // Leaving during the grow does not stop it. When the grow ends, the leave countdown starts at
    // once, still on the 16 ms timer.
    host.inside = false;
    tickAfter (65);
    EXPECT_EQ (engine->currentState(), EngineState::leavePending);
    EXPECT_EQ (engine->timerPeriodMs(), 16);
    tickAfter (200);
    EXPECT_EQ (engine->currentState(), EngineState::shrinkingToGhost);
}

TEST_F (TransitionFixture, FullWindowReturnsFittedToTheDisplaysOfTheMoment)
{
    host.pointer = { 1000, 300 };
    startAsGhost();

    // The large display is replaced by a smaller one while the window is a ghost: the ghost is
    // moved into it at the next check, and the full window comes back fitted to it.
    displays = { { { 0, 0, 1024, 600 }, { 0, 0, 1024, 600 }, 1.0, true } };
    // The ghost's 33 ms check finds it outside the new display and starts a settle to a spot
    // inside it.
    tickAfter (33);
    EXPECT_EQ (engine->currentState(), EngineState::settling);
    ASSERT_TRUE (runUntil (EngineState::ghost));
    // 704 is 1024 - 320, so the ghost ends against the right edge of the smaller display.
    EXPECT_EQ (host.bounds, Rect (704, 224, 320, 350));

    host.inside = true;
    host.pointer = { 800, 300 };
    tickAfter (33);
    ASSERT_TRUE (runUntil (EngineState::visible));
    // The full window keeps its 640 width and is centred on the ghost across (544 + 320 = 704 +
    // 160). Its height is cut to the display's 600.
    EXPECT_EQ (host.bounds, Rect (544, 49, 640, 600));
}

//==============================================================================
TEST_F (TransitionFixture, PointerReturningDuringTheShrinkReversesIt)
{
    startVisibleAndArmed();
    leaveUntilShrinkBegins();
    // Partway into the shrink, so a reversal starts from a frame between full window and ghost.
    tickAfter (50);

    // Where the shrink began, or outside the window: nothing.
    host.inside = true;
    engine->pointerEntered (host.pointer);
    host.inside = false;
    host.pointer = { 900, 300 };
    engine->pointerEntered (host.pointer);
    EXPECT_EQ (engine->currentState(), EngineState::shrinkingToGhost);

    // Another full window is up: the exclusive claim is refused and the shrink goes on.
    addOtherWindow (visibleFile(), { 0, 500, 300, 300 }, OccupancyKind::visible);
    host.inside = true;
    engine->pointerEntered (host.pointer);
    EXPECT_EQ (engine->currentState(), EngineState::shrinkingToGhost);

    // Shift does not matter during the shrink.
    ASSERT_TRUE (registryFiles().writeEntries (visibleFile(), {}));
    shift = true;
    // Kept so the grow's first frame can be compared with where the shrink stopped.
    const auto frame = host.bounds;
    engine->pointerEntered (host.pointer);
    EXPECT_EQ (engine->currentState(), EngineState::growingToVisible);
    shift = false;

    // The grow starts from the frame the shrink had reached.
    tickAfter (1);
    EXPECT_EQ (host.last (Call::setBounds)->bounds, frame);
    ASSERT_TRUE (runUntil (EngineState::visible));
    EXPECT_EQ (host.bounds, defaultWindow);
}

TEST_F (TransitionFixture, PointerReturningDuringTheSettleReversesItUnlessShiftIsHeld)
{
    startVisibleAndArmed();
    addOtherWindow (ghostFile(), homeGhost, OccupancyKind::ghost);
    leaveUntilShrinkBegins();
    // Because the home spot is taken, the 260 ms shrink is followed by a settle, and 50 ms more
    // puts the ghost partway along it.
    tickAfter (260);
    ASSERT_EQ (engine->currentState(), EngineState::settling);
    tickAfter (50);

    host.inside = true;
    host.pointer = { 900, 300 };
    // Unlike during the shrink, holding shift during the settle keeps the engine settling.
    shift = true;
    engine->pointerEntered (host.pointer);
    EXPECT_EQ (engine->currentState(), EngineState::settling);

    shift = false;
    engine->pointerEntered (host.pointer);
    EXPECT_EQ (engine->currentState(), EngineState::growingToVisible);
    ASSERT_TRUE (runUntil (EngineState::visible));
    EXPECT_EQ (host.bounds, Rect (444, 49, 640, 700)); // where the full window followed its ghost
}

//==============================================================================
TEST_F (TransitionFixture, WithoutAnimationTheWindowJumpsAndTheSameClaimsAndSavesApply)
{
    startVisibleAndArmed();
    Settings still = engine->persistentState().settings;
    still.animationEnabled = false;
    engine->applySettings (still);

    host.inside = false;
    host.pointer = { 5, 800 };
    engine->tick();
    auto mark = host.mark();
    tickAfter (200);
    // Without animation the leave countdown ends directly in the ghost state. There is no
    // transition call, and the timer, claims and saved spot are the same as after an animated
    // shrink.
    EXPECT_EQ (engine->currentState(), EngineState::ghost);
    EXPECT_EQ (engine->timerPeriodMs(), 33);
    EXPECT_TRUE (host.since (mark, Call::transition).empty());
    EXPECT_EQ (host.records.back().call, Call::ghost);
    EXPECT_EQ (host.bounds, homeGhost);
    EXPECT_EQ (saved().ghost.bounds, homeGhost);
    EXPECT_TRUE (ownEntries (visibleFile()).empty());
    EXPECT_EQ (ownEntries (ghostFile()).at (0).kind, OccupancyKind::ghost);

    host.inside = true;
    host.pointer = { 1000, 300 };
    tickAfter (33);
    ASSERT_EQ (engine->currentState(), EngineState::hoverPending);
    mark = host.mark();
    tickAfter (130);
    EXPECT_EQ (engine->currentState(), EngineState::visible);
    EXPECT_EQ (engine->timerPeriodMs(), 250);
    EXPECT_EQ (host.since (mark, Call::transition).size(), 1u); // only the switch to the transition view
    EXPECT_EQ (host.records.back().call, Call::application);
    EXPECT_EQ (host.bounds, defaultWindow);
    EXPECT_EQ (ownEntries (visibleFile()).at (0).bounds, defaultWindow);

    // The overlap check moves the ghost at once, too.
    host.inside = false;
    // With the pointer outside and animation off, the request turns the window into a ghost within
    // the call.
    engine->requestGhost();
    ASSERT_EQ (engine->currentState(), EngineState::ghost);
    tickAfter (33);
    addOtherWindow (ghostFile(), homeGhost, OccupancyKind::ghost);
    // Within 250 ms the overlap check finds the other ghost on the home spot and jumps straight to
    // the spot a settle would have reached.
    tickAfter (250);
    EXPECT_EQ (engine->currentState(), EngineState::ghost);
    EXPECT_EQ (host.bounds, Rect (604, 224, 320, 350));
    EXPECT_EQ (saved().ghost.bounds, Rect (604, 224, 320, 350));
}

TEST_F (TransitionFixture, GhostSlidesOffAWindowThatArrivesOnItsSpot)
{
    startAsGhost();
    tickAfter (33);
    ASSERT_EQ (engine->currentState(), EngineState::ghost);

    // A full-window claim from another owner on the ghost's spot also makes the ghost move away,
    // and the check finds it within 300 ms.
    addOtherWindow (ghostFile(), homeGhost, OccupancyKind::visible);
    ASSERT_TRUE (runUntil (EngineState::settling, 300));

    ASSERT_TRUE (runUntil (EngineState::ghost));
    const Rect claimed { 604, 224, 320, 350 };
    EXPECT_EQ (host.bounds, claimed);
    EXPECT_EQ (saved().ghost.bounds, claimed);
    EXPECT_EQ (saved().visible.bounds, Rect (444, 49, 640, 700)); // recentred on the ghost
    EXPECT_EQ (ownEntries (ghostFile()).at (0).bounds, claimed);
}

//==============================================================================
TEST_F (TransitionFixture, GhostRequestDuringTheHoverCountdownCancelsIt)
{
    hoverUntilGrowBegins(); // grow, then back to a ghost to reach the countdown again
    ASSERT_TRUE (runUntil (EngineState::visible));
    engine->requestGhost();
    ASSERT_TRUE (runUntil (EngineState::ghost));

    // A small move while the pointer rests on the ghost starts the hover countdown again.
    host.pointer += juce::Point<int> (4, 4);
    tickAfter (33);
    ASSERT_EQ (engine->currentState(), EngineState::hoverPending);
    // The request cancels the countdown and restores the ghost timer; 500 ms of ticks afterwards
    // nothing has grown.
    engine->requestGhost();
    EXPECT_EQ (engine->currentState(), EngineState::ghost);
    EXPECT_EQ (engine->timerPeriodMs(), 33);
    run (500);
    EXPECT_EQ (engine->currentState(), EngineState::ghost);
}

TEST_F (TransitionFixture, GhostRequestDuringTheGrowIsServedOnceTheFullWindowHasArrived)
{
    hoverUntilGrowBegins();
    tickAfter (65);
    // The request is held while the grow runs and served once the full window is reached, which
    // starts a fresh shrink.
    engine->requestGhost();
    EXPECT_EQ (engine->currentState(), EngineState::growingToVisible);

    ASSERT_TRUE (runUntil (EngineState::shrinkingToGhost));
    EXPECT_EQ (engine->persistentState().visible.bounds, defaultWindow); // not a half-grown frame
    ASSERT_TRUE (runUntil (EngineState::ghost));
    EXPECT_EQ (host.bounds, homeGhost);
    EXPECT_EQ (saved().visible.bounds, defaultWindow);
}

TEST_F (TransitionFixture, GhostRequestDuringTheShrinkOrSettleChangesNothing)
{
    startVisibleAndArmed();
    addOtherWindow (ghostFile(), homeGhost, OccupancyKind::ghost);
    leaveUntilShrinkBegins();
    tickAfter (130);
    // Each shrink begins with a snapshot, so an unchanged count later shows that neither request
    // started another shrink.
    const auto snapshots = host.since (0, Call::snapshot).size();
    engine->requestGhost();
    // Both the window's own request and the global command are ignored while shrinking.
    engine->globalGhostCommand();
    EXPECT_EQ (engine->currentState(), EngineState::shrinkingToGhost);

    tickAfter (130);
    ASSERT_EQ (engine->currentState(), EngineState::settling);
    engine->requestGhost();
    EXPECT_EQ (engine->currentState(), EngineState::settling);

    ASSERT_TRUE (runUntil (EngineState::ghost));
    EXPECT_EQ (host.since (0, Call::snapshot).size(), snapshots);
    EXPECT_EQ (host.bounds, Rect (604, 224, 320, 350));
}

//==============================================================================
TEST_F (TransitionFixture, ShutdownDuringTheShrinkSavesTheLastSettledPlacementsAndReleasesOnce)
{
    startVisibleAndArmed();
    const Rect moved { 300, 100, 640, 700 };
    host.userMovesTo (moved);
    // The ticks in these 200 ms take up the user's move as the settled full-window placement.
    tickAfter (200);
    leaveUntilShrinkBegins();
    // 100 ms into the shrink the window is between sizes, so the placements saved at shutdown
    // cannot be read off its current bounds.
    tickAfter (100);
    ASSERT_NE (host.bounds, moved);

    engine->shutdown();
    EXPECT_EQ (engine->currentState(), EngineState::shutDown);
    EXPECT_EQ (engine->timerPeriodMs(), 0);
    EXPECT_EQ (saved().visible.bounds, moved);
    // The saved ghost is centred on the moved window: 460 + 160 = 300 + 320 = 620 and 275 + 175 =
    // 100 + 350 = 450.
    EXPECT_EQ (saved().ghost.bounds, Rect (460, 275, 320, 350));
    EXPECT_TRUE (ownEntries (ghostFile()).empty());
    EXPECT_TRUE (ownEntries (visibleFile()).empty());

    // Any later save would recreate the settings file, so its absence after further ticks and
    // destruction shows that shutdown's save was the last.
    ASSERT_TRUE (settingsFile().deleteFile());
    const auto mark = host.mark();
    // Ticking after shutdown makes no host calls, and destroying the engine adds no claims for its
    // owner.
    tickAfter (16);
    const auto owner = engine->ownerId();
    engine.reset();
    EXPECT_FALSE (settingsFile().exists());
    EXPECT_EQ (host.mark(), mark);
    EXPECT_TRUE (entriesOf (ghostFile(), owner).empty());
    EXPECT_TRUE (entriesOf (visibleFile(), owner).empty());
}

} // namespace
} // namespace VORLIX::test
