#include "ghost/Engine.h"

#include "ghost/GhostGeometry.h"
#include "persistence/AtomicFile.h"
#include "persistence/DataPaths.h"
#include "persistence/FileStamp.h"
#include "persistence/JsonReader.h"
#include "persistence/JsonWriter.h"

#include <cmath>

namespace VORLIX
{

namespace
{
constexpr double hoverDelayMs = 130.0;
constexpr double leaveDelayMs = 200.0;
constexpr double deferredSaveMs = 180.0;
constexpr double commandPollIntervalMs = 240.0;
constexpr double overlapCheckIntervalMs = 250.0;
constexpr double hoverProbeIntervalMs = 250.0;
constexpr double quietPeriodMs = 350.0;
constexpr double commandEpsilonSeconds = 1e-6;

constexpr double shrinkDurationMs = 260.0;
constexpr double growDurationMs = 130.0;
constexpr double settleDurationMs = 220.0;

constexpr int countdownPeriodMs = 16;
constexpr int ghostPeriodMs = 33;
constexpr int visiblePeriodMs = 250;

const char* const commandFileName = "global-ghost.json";
const char* const commandLockName = "VORLIX-Global-Ghost-v1";

// The command file is written by other processes. A real one is a few dozen bytes; anything much
// larger is not read at all, so that its size cannot hurt a window that polls it several times a second.
constexpr juce::int64 maximumCommandFileBytes = 64 * 1024;

// A command time this far beyond the present cannot come from a real command. Taken at face value
// it would hide every genuine command until the clock caught up with it.
constexpr double maximumCommandFutureSeconds = 60.0;

juce::String ownerIdFor (const ApplicationDescriptor& descriptor)
{
    return descriptor.identifier + "-" + juce::Uuid().toString();
}

EngineEnvironment completed (EngineEnvironment env)
{
    // A caller that leaves a seam empty gets the real one rather than a crash on first use.
    const auto real = EngineEnvironment::system();
    if (! env.monotonicMs) env.monotonicMs = real.monotonicMs;
    if (! env.wallSeconds) env.wallSeconds = real.wallSeconds;
    if (! env.displays) env.displays = real.displays;
    if (! env.shiftDown) env.shiftDown = real.shiftDown;
    if (env.dataRoot == juce::File()) env.dataRoot = real.dataRoot;
    if (env.lockFolder == juce::File()) env.lockFolder = real.lockFolder;
    return env;
}
} // namespace

//==============================================================================
Engine::Engine (WindowHost& windowHost, ApplicationDescriptor applicationDescriptor, EngineEnvironment environment)
    : host (windowHost),
      descriptor (std::move (applicationDescriptor)),
      env (completed (std::move (environment))),
      store (DataPaths::coreFolder (env.dataRoot).getChildFile (DataPaths::settingsFileNameFor (descriptor.identifier))),
      registry (ownerIdFor (descriptor), DataPaths::ghostLayoutFolder (env.dataRoot), env.lockFolder, env.wallSeconds, env.stopLockWaits),
      commandFile (DataPaths::coreFolder (env.dataRoot).getChildFile (commandFileName)),
      commandLock (commandLockName, env.lockFolder, env.stopLockWaits)
{
}

Engine::~Engine()
{
    shutdown();
}

//==============================================================================
EngineState Engine::currentState() const noexcept { return state; }
const PersistentState& Engine::persistentState() const noexcept { return persistent; }
const juce::String& Engine::ownerId() const noexcept { return registry.ownerId; }
int Engine::timerPeriodMs() const noexcept { return isTimerRunning() ? getTimerInterval() : 0; }

void Engine::timerCallback()
{
    tick();
    host.afterTick();
}

//==============================================================================
double Engine::now() const { return env.monotonicMs(); }
DisplayList Engine::displays() const { return env.displays(); }

juce::Rectangle<int> Engine::userAreaFor (juce::Rectangle<int> r) const
{
    return GhostGeometry::userAreaFor (r, displays());
}

SavedPlacement Engine::placementFor (juce::Rectangle<int> r) const
{
    return GhostGeometry::placementFor (r, displays());
}

SavedPlacement Engine::placementToKeep (juce::Rectangle<int> windowBounds) const
{
    if (imposedBounds == windowBounds)
        return placementFor (GhostGeometry::constrainedWithin (windowBounds, userAreaFor (windowBounds)));
    return placementFor (windowBounds);
}

juce::Rectangle<int> Engine::ghostRectFor (juce::Rectangle<int> fullWindow) const
{
    return GhostGeometry::ghostRectFor (fullWindow, persistent.settings.ghostScale, descriptor.minimumGhostSize);
}

bool Engine::settingsPanelShown() const noexcept
{
    return started && state == EngineState::visible && settingsOpen;
}

void Engine::guardedMove (juce::Rectangle<int> r)
{
    // The host reports our own moves back through windowBoundsChanged(); they are not user moves.
    const bool wasApplying = applyingBounds;
    applyingBounds = true;
    host.setWindowBounds (r);
    applyingBounds = wasApplying;
}

OccupancyKind Engine::visibleKind() const noexcept
{
    return persistent.settings.pinned ? OccupancyKind::pinned : OccupancyKind::visible;
}

void Engine::presentVisibleMode()
{
    if (paletteOpen)
        host.presentPalette (persistent.settings);
    else if (settingsOpen)
        host.presentSettings (persistent.settings);
    else
        host.presentApplication (persistent.settings);
}

void Engine::reanchor()
{
    state = EngineState::ghost;
    pointerAnchor = host.pointerScreenPosition();
    pointerMoved = false;
    probedPointer.reset();
    timerTo (ghostPeriodMs);
}

void Engine::timerTo (int periodMs)
{
    startTimer (periodMs);
}

void Engine::beginCountdown (EngineState countdown, double at, double durationMs)
{
    state = countdown;
    phaseStartMs = at;
    phaseDurationMs = durationMs;
    timerTo (countdownPeriodMs);
}

void Engine::save()
{
    store.save (persistent);
}

void Engine::claimAndSaveMovedBounds()
{
    boundsDirty = false;
    if (state == EngineState::visible)
        registry.claimVisible (visibleBounds, persistent.settings.pinned);
    else if (state == EngineState::ghost)
        registry.heartbeat (host.windowBounds(), OccupancyKind::ghost);
    save();
}

//==============================================================================
void Engine::start()
{
    if (started || state == EngineState::shutDown)
        return;
    started = true;

    persistent = store.load();
    visibleBounds = SettingsStore::recoverToDisplays (persistent.visible, descriptor.defaultBounds, displays());

    // The full window gets at least its minimum size, as far as its display allows.
    const auto area = userAreaFor (visibleBounds);
    const int minimumWidth = std::min (descriptor.minimumVisibleSize.width, area.getWidth());
    const int minimumHeight = std::min (descriptor.minimumVisibleSize.height, area.getHeight());
    if (visibleBounds.getWidth() < minimumWidth || visibleBounds.getHeight() < minimumHeight)
    {
        const auto grown = GhostGeometry::centredOn (visibleBounds,
                                                     std::max (visibleBounds.getWidth(), minimumWidth),
                                                     std::max (visibleBounds.getHeight(), minimumHeight));
        visibleBounds = GhostGeometry::constrainedWithin (grown, area);
    }

    persistent.visible = placementFor (visibleBounds);
    alignGhostToVisibleCentre();

    if (descriptor.startsAsGhost)
        startAsGhost (userAreaFor (persistent.ghost.bounds));
    else
        startAsVisible();
}

void Engine::startAsGhost (juce::Rectangle<int> area)
{
    claimGhostSpot (persistent.ghost.bounds, area);
    host.setWindowResizable (false);
    noteCommandPresentAtStart();
    // Settles at once, as a ghost transition without animation ends.
    completeGhostTransition();
}

void Engine::noteCommandPresentAtStart()
{
    // A command given before this process started counts as already seen, also one whose time
    // lies ahead of the clock (left behind when the clock was set back): its file time marks it,
    // so it never fires later, however far the clock moves. The time from which commands count as
    // new is never later than now, so that the next real command is heard at once.
    lastCommandStamp = FileStamp::of (commandFile);
    lastCommandFileTime = readCommandTime();
    lastCommandIssuedAt = std::min (readGlobalGhostCommand(), env.wallSeconds());
}

void Engine::claimGhostSpot (juce::Rectangle<int> home, juce::Rectangle<int> area)
{
    ghostHome = GhostGeometry::constrainedWithin (home, area);

    const auto claimed = registry.claimGhost (ghostHome, area);
    ghostBounds = claimed.bounds;
    if (claimed.changed)
    {
        // The full window follows its ghost, so that it comes back centred on it.
        visibleBounds = GhostGeometry::constrainedWithin (visibleBounds + (ghostBounds.getPosition() - ghostHome.getPosition()), area);
        persistent.visible = placementFor (visibleBounds);
    }
}

void Engine::startAsVisible()
{
    // No leave countdown before the pointer has been over the window once.
    leaveArmed = false;
    noteCommandPresentAtStart();
    completeVisibleTransition();
}

//==============================================================================
void Engine::tick()
{
    if (! started || state == EngineState::shutDown)
        return;

    const double t = now();
    runDeferredClaimAndSave (t);
    if (pollGlobalGhostCommand (t) || runDragStep() || runQuietStep (t) || runShiftOverride())
        return;
    runStateStep (t);
}

void Engine::runDeferredClaimAndSave (double t)
{
    if (boundsDirty && t - boundsChangedMs >= deferredSaveMs)
        claimAndSaveMovedBounds();
}

bool Engine::pollGlobalGhostCommand (double t)
{
    // During a drag a new command could not be acted on (nothing ghosts while the user moves the
    // window); leaving it unread lets the first poll after the drag act on it instead of losing it.
    if (userMoving || t - lastCommandPollMs < commandPollIntervalMs)
        return false;
    lastCommandPollMs = t;

    if (! takeNewCommand() || state == EngineState::ghost || state == EngineState::shutDown)
        return false;

    // Outside the command lock: a transition takes a while (a snapshot, both occupancy files), and
    // every other window polling for the same command would wait for it.
    requestGhost();
    return true;
}

bool Engine::takeNewCommand()
{
    // Only a rewritten file holds a new command, and a rewrite shows in the file's metadata: the
    // lock and the read wait for one. The start looked at the file first, so a file that is still
    // missing is unchanged too.
    if (lastCommandStamp == FileStamp::of (commandFile))
        return false;

    const NamedLock::ScopedEnter lock (commandLock, commandLock.messageThreadTimeOut());
    if (! lock.isEntered())
        return false;

    // The one seen last may have come within reach of the clock since, but it is no newer for that.
    lastCommandStamp = FileStamp::of (commandFile);
    const double fileTime = readCommandTime();
    if (fileTime == lastCommandFileTime)
        return false;
    lastCommandFileTime = fileTime;

    const double issuedAt = readGlobalGhostCommand (fileTime);
    if (! (issuedAt > lastCommandIssuedAt + commandEpsilonSeconds))
        return false;
    lastCommandIssuedAt = issuedAt;
    return true;
}

bool Engine::runDragStep()
{
    if (! userMoving)
        return false;
    if (state == EngineState::visible)
        registry.heartbeat (visibleBounds, visibleKind());
    return true;
}

bool Engine::runQuietStep (double t)
{
    if (! (quietUntilMs > t))
        return false;

    if (state == EngineState::visible)
        registry.heartbeat (visibleBounds, visibleKind());
    else if (state == EngineState::settling)
        animationStep (t);
    else if (state == EngineState::ghost)
        registry.heartbeat (host.windowBounds(), OccupancyKind::ghost);
    return true;
}

bool Engine::runShiftOverride()
{
    // A settled ghost asks for Shift in its own step, only when the pointer is about to wake it:
    // asking on every tick would double the round trips to the window system.
    if (state == EngineState::hoverPending && env.shiftDown())
    {
        reanchor();
        return true;
    }
    return false;
}

void Engine::runStateStep (double t)
{
    switch (state)
    {
        case EngineState::visible:          tickVisible (t); break;
        case EngineState::leavePending:     tickLeavePending (t); break;
        case EngineState::shrinkingToGhost:
        case EngineState::growingToVisible:
        case EngineState::settling:         animationStep (t); break;
        case EngineState::ghost:            tickGhost (t); break;
        case EngineState::hoverPending:     tickHoverPending (t); break;
        case EngineState::shutDown:         break;
    }
}

void Engine::tickVisible (double t)
{
    registry.heartbeat (visibleBounds, visibleKind());
    if (! persistent.settings.pinned && leaveArmed && ! host.pointerIsInsideWindow())
        beginCountdown (EngineState::leavePending, t, leaveDelayMs);
}

void Engine::tickLeavePending (double t)
{
    if (host.pointerIsInsideWindow())
    {
        state = EngineState::visible;
        timerTo (visiblePeriodMs);
    }
    else if (t - phaseStartMs >= phaseDurationMs)
    {
        startGhostTransition();
    }
}

void Engine::tickGhost (double t)
{
    if (t - lastOverlapCheckMs >= overlapCheckIntervalMs)
    {
        lastOverlapCheckMs = t;
        if (resolveGhostOverlap())
            return;
    }

    // Only a pointer that has moved since the ghost settled may wake it: one resting where the
    // ghost landed must not.
    const auto p = host.pointerScreenPosition();
    if (p != pointerAnchor)
        pointerMoved = true;
    else if (! pointerMoved)
        return;

    if (! host.pointerIsInsideWindowAt (p) || ! hoverProbeDue (p, t))
        return;

    // Moving over the ghost with Shift held re-anchors it instead of waking it.
    if (env.shiftDown())
    {
        reanchor();
        return;
    }

    lastHoverProbeMs = t;
    probedPointer = p;
    if (! registry.mayBeginHoverAt (p))
        return;

    beginCountdown (EngineState::hoverPending, t, hoverDelayMs);
}

bool Engine::hoverProbeDue (juce::Point<int> p, double t) const
{
    // A probe rewrites both shared files. A refused one is asked again only when its answer can
    // have changed: the pointer moved, or another window's claims did.
    if (t - lastHoverProbeMs < hoverProbeIntervalMs)
        return false;
    return probedPointer != p || registry.othersChangedSinceHoverProbe();
}

void Engine::tickHoverPending (double t)
{
    if (host.pointerIsInsideWindow())
    {
        if (t - phaseStartMs < phaseDurationMs)
            return;
        if (registry.claimVisibleFromHover (visibleBounds))
        {
            startVisibleTransition();
            return;
        }
    }
    backToGhostFromCountdown();
}

void Engine::backToGhostFromCountdown()
{
    state = EngineState::ghost;
    // The last probe's answer no longer holds (its claim was refused, or the pointer left): ask
    // again, as for a pointer that has just arrived.
    probedPointer.reset();
    timerTo (ghostPeriodMs);
}

//==============================================================================
void Engine::pointerEntered (juce::Point<int> screenPosition)
{
    if (! started || userMoving)
        return;

    const bool shift = env.shiftDown();
    switch (state)
    {
        case EngineState::ghost:
            if (shift)
                reanchor();
            else if (screenPosition != pointerAnchor)
            {
                // No hover probe here: the exclusive claim at the end of the countdown decides.
                pointerMoved = true;
                beginCountdown (EngineState::hoverPending, now(), hoverDelayMs);
            }
            break;

        case EngineState::hoverPending:
            if (shift)
                reanchor();
            break;

        case EngineState::visible:
            leaveArmed = true;
            // Pointer moves arrive far more often than the tick: restarting the count on each
            // would starve the heartbeat, and other processes would then prune this window's claim.
            if (timerPeriodMs() != visiblePeriodMs)
                timerTo (visiblePeriodMs);
            break;

        case EngineState::leavePending:
            leaveArmed = true;
            stopTimer();
            state = EngineState::visible;
            timerTo (visiblePeriodMs);
            break;

        case EngineState::settling:
            if (shift)
                break;
            [[fallthrough]];
        case EngineState::shrinkingToGhost:
        {
            // The pointer came back over the window: reverse at once, without the hover delay.
            const auto p = host.pointerScreenPosition();
            if (p == transitionStartPointer || ! host.pointerIsInsideWindow())
                break;
            if (registry.claimVisibleFromHover (visibleBounds))
                startVisibleTransition();
            break;
        }

        case EngineState::growingToVisible:
        case EngineState::shutDown:
            break;
    }
}

void Engine::pointerLeft()
{
    if (! started || userMoving)
        return;

    if (state == EngineState::visible)
    {
        if (leaveArmed && ! persistent.settings.pinned)
            beginCountdown (EngineState::leavePending, now(), leaveDelayMs);
    }
    else if (state == EngineState::hoverPending)
    {
        backToGhostFromCountdown();
    }
}

void Engine::beginUserMove()
{
    if (! started || state == EngineState::shutDown || userMoving)
        return;

    userMoving = true;
    quietUntilMs = 0.0;
    if (state == EngineState::leavePending)
        state = EngineState::visible;
    else if (state == EngineState::hoverPending)
        state = EngineState::ghost;
    stopTimer();
}

void Engine::endUserMove()
{
    if (! userMoving || state == EngineState::shutDown)
        return;

    userMoving = false;
    windowBoundsChanged();
    quietUntilMs = now() + quietPeriodMs;

    if (state == EngineState::ghost && resolveGhostOverlap())
        return; // the ghost was dropped on an occupied spot and is sliding off it

    if (boundsDirty)
        claimAndSaveMovedBounds();

    if (state == EngineState::ghost)
        reanchor();
    else
    {
        leaveArmed = true;
        timerTo (visiblePeriodMs);
    }
}

void Engine::windowBoundsChanged()
{
    if (applyingBounds || ! started)
        return;

    if (state == EngineState::ghost)
    {
        ghostBounds = host.windowBounds();
        persistent.ghost = placementFor (ghostBounds);
        alignVisibleToGhostCentre();
    }
    else if (state == EngineState::visible && ! settingsOpen)
    {
        visibleBounds = host.windowBounds();
        persistent.visible = placementFor (visibleBounds);
        alignGhostToVisibleCentre();
    }
    else
    {
        return;
    }

    boundsDirty = true;
    boundsChangedMs = now();
}

//==============================================================================
void Engine::openSettings()
{
    if (! started || state != EngineState::visible)
        return;

    if (! settingsOpen)
    {
        visibleBounds = host.windowBounds();
        persistent.visible = placementFor (visibleBounds);
    }
    settingsOpen = true;
    paletteOpen = false;

    // The panel needs more room than the calendar; visibleBounds keeps the calendar's size.
    const auto panel = GhostGeometry::centredOn (visibleBounds,
                                                 std::max (visibleBounds.getWidth(), 640),
                                                 std::max (visibleBounds.getHeight(), 580));
    guardedMove (GhostGeometry::constrainedWithin (panel, userAreaFor (visibleBounds)));
    host.presentSettings (persistent.settings);
}

void Engine::closeSettings()
{
    if (! settingsPanelShown())
        return;

    settingsOpen = false;
    paletteOpen = false;
    guardedMove (visibleBounds);
    host.presentApplication (persistent.settings);
    save();
}

void Engine::openPalette()
{
    if (! settingsPanelShown())
        return;
    paletteOpen = true;
    host.presentPalette (persistent.settings);
}

void Engine::closePalette()
{
    if (! settingsPanelShown())
        return;
    paletteOpen = false;
    host.presentSettings (persistent.settings);
}

void Engine::applySettings (Settings incoming)
{
    if (! started || state == EngineState::shutDown)
        return;

    persistent.settings = incoming.normalised();
    save();

    if (state == EngineState::ghost)
        host.presentGhost (persistent.settings, descriptor.shortName);
    else if (state == EngineState::visible)
        presentVisibleMode();
}

void Engine::setPinned (bool value)
{
    if (! started || state != EngineState::visible)
        return;

    persistent.settings.pinned = value;
    registry.claimVisible (visibleBounds, value);
    timerTo (visiblePeriodMs);
    presentVisibleMode();
    save();
}

void Engine::requestGhost()
{
    if (! started)
        return;

    switch (state)
    {
        case EngineState::visible:
            if (persistent.settings.pinned)
                setPinned (false);
            startGhostTransition();
            break;

        case EngineState::leavePending:
            startGhostTransition();
            break;

        case EngineState::hoverPending:
            // Still a ghost: the request only cancels the countdown that would have woken it.
            reanchor();
            break;

        case EngineState::growingToVisible:
            // The window is not at its full-window rectangle yet; shrinking from a half-grown frame
            // would remember that frame as the full window. Ghost it as soon as it has arrived.
            ghostRequestDeferred = true;
            break;

        case EngineState::shrinkingToGhost:
        case EngineState::settling:
        case EngineState::ghost:
        case EngineState::shutDown:
            break; // already a ghost or on the way to one
    }
}

void Engine::globalGhostCommand()
{
    if (! started || state == EngineState::shutDown)
        return;

    {
        const NamedLock::ScopedEnter lock (commandLock, commandLock.messageThreadTimeOut());
        if (lock.isEntered())
        {
            const double issuedAt = env.wallSeconds();
            // Our own poll must not take this command for a new one.
            lastCommandIssuedAt = issuedAt;
            lastCommandFileTime = issuedAt;

            auto* command = new juce::DynamicObject();
            command->setProperty ("command", "ghost-all");
            command->setProperty ("issuedAt", issuedAt);
            const auto text = JsonWriter::toSingleLine (juce::var (command));
            AtomicFile::write (commandFile, AtomicFile::sharedTemporaryFor (commandFile), text, AtomicFile::Durability::renameOnly);
        }
    }

    // Outside the command lock: this window ghosts itself whether or not the others will know.
    requestGhost();
}

double Engine::readGlobalGhostCommand() const
{
    return readGlobalGhostCommand (readCommandTime());
}

double Engine::readGlobalGhostCommand (double fileTime) const
{
    // A time far ahead of the clock is not a command to act on now: read as none.
    return fileTime > env.wallSeconds() + maximumCommandFutureSeconds ? 0.0 : fileTime;
}

double Engine::readCommandTime() const
{
    // The framework's own JSON reader is not safe for text from elsewhere (it overflows on long
    // numbers and recurses without limit); this one is, and it never blocks on a pipe or device
    // standing where the file should be.
    JsonReader::Options options;
    options.fileSizeLimit = maximumCommandFileBytes;
    options.keptMembers = juce::Array<juce::Identifier> { "issuedAt" };
    const auto parsed = JsonReader::readFile (commandFile, options).value;
    if (! parsed.isObject())
        return 0.0;

    const double issuedAt = (double) parsed.getProperty ("issuedAt", juce::var());
    if (! std::isfinite (issuedAt) || issuedAt <= 0.0)
        return 0.0;
    return issuedAt;
}

void Engine::shutdown()
{
    if (state == EngineState::shutDown)
        return;

    stopTimer();
    if (started)
    {
        // Placements of the last settled state only: a frame of an animation is no place to return to.
        if (state == EngineState::ghost)
            persistent.ghost = placementToKeep (host.windowBounds());
        else if (state == EngineState::visible && ! settingsOpen)
            persistent.visible = placementToKeep (host.windowBounds());
        save();
        registry.releaseAll();
    }
    state = EngineState::shutDown;
}

//==============================================================================
void Engine::alignGhostToVisibleCentre()
{
    persistent.ghost = placementFor (ghostRectFor (visibleBounds));
}

void Engine::alignVisibleToGhostCentre()
{
    const auto size = persistent.visible.valid ? persistent.visible.bounds : visibleBounds;
    visibleBounds = GhostGeometry::centredOn (persistent.ghost.bounds, size.getWidth(), size.getHeight());
    persistent.visible = placementFor (visibleBounds);
}

void Engine::startGhostTransition()
{
    if (userMoving || state == EngineState::ghost || state == EngineState::shutDown)
        return;

    registry.releaseAll();

    stopTimer();
    transitionStartPointer = host.pointerScreenPosition();
    pointerMoved = false;

    const auto current = host.windowBounds();
    snapshot = host.captureWindowSnapshot();

    // With the settings panel open the window is larger than the calendar; keep the calendar's size.
    if (! settingsOpen)
    {
        visibleBounds = current;
        persistent.visible = placementToKeep (current);
    }
    settingsOpen = false;
    paletteOpen = false;

    const auto home = ghostRectFor (visibleBounds);
    claimGhostSpot (home, userAreaFor (home));
    host.setWindowResizable (false);

    if (persistent.settings.animationEnabled)
    {
        // Jump to 96 % about the centre, then shrink about that same centre to the ghost's size.
        const auto from = GhostGeometry::shrunkAboutCentre (current);
        host.presentTransition (snapshot, 1.0f, 1.0f, persistent.settings, descriptor.shortName);
        guardedMove (from);
        animationFrom = from;
        animationTo = GhostGeometry::centredOn (from, ghostHome.getWidth(), ghostHome.getHeight());
        beginCountdown (EngineState::shrinkingToGhost, now(), shrinkDurationMs);
    }
    else
    {
        guardedMove (ghostBounds);
        completeGhostTransition();
    }
}

void Engine::animationStep (double t)
{
    if (state != EngineState::shrinkingToGhost && state != EngineState::growingToVisible && state != EngineState::settling)
        return;

    const double progress = phaseDurationMs > 0.0 ? (t - phaseStartMs) / phaseDurationMs : 1.0;
    const double p = juce::jlimit (0.0, 1.0, progress);

    if (state == EngineState::shrinkingToGhost)
    {
        const double e = GhostGeometry::shrinkEasing (p);
        guardedMove (GhostGeometry::shrinkFrame (animationFrom, animationTo, e));
        host.presentTransition (snapshot, (float) (1.0 - e), 1.0f, persistent.settings, descriptor.shortName);
    }
    else
    {
        const double e = GhostGeometry::growEasing (p);
        guardedMove (GhostGeometry::slideFrame (animationFrom, animationTo, e));
        const double borderOpacity = state == EngineState::growingToVisible ? 1.0 - e : 1.0;
        host.presentTransition (juce::Image(), 0.0f, (float) borderOpacity, persistent.settings, descriptor.shortName);
    }

    if (progress < 1.0)
        return;

    if (state == EngineState::settling)
        completeGhostTransition();
    else if (state == EngineState::growingToVisible)
        completeVisibleTransition();
    else if (animationTo == ghostBounds)
        completeGhostTransition();
    else
        scheduleSettling (animationTo, ghostBounds); // the home spot was taken: slide to the claimed one
}

void Engine::scheduleSettling (juce::Rectangle<int> from, juce::Rectangle<int> to)
{
    snapshot = juce::Image();
    host.presentTransition (juce::Image(), 0.0f, 1.0f, persistent.settings, descriptor.shortName);
    animationFrom = from;
    animationTo = to;
    beginCountdown (EngineState::settling, now(), settleDurationMs);
}

void Engine::completeGhostTransition()
{
    stopTimer();
    guardedMove (ghostBounds);
    host.presentGhost (persistent.settings, descriptor.shortName);
    persistent.ghost = placementFor (ghostBounds);
    save();
    state = EngineState::ghost;
    lastOverlapCheckMs = 0.0; // the first tick as a ghost re-checks the spot
    reanchor();
}

bool Engine::resolveGhostOverlap()
{
    if (state != EngineState::ghost)
        return false;

    const auto current = host.windowBounds();
    const auto placed = registry.reflowGhost (current, userAreaFor (current));
    if (! placed.changed)
        return false;

    ghostBounds = placed.bounds;
    persistent.ghost = placementFor (ghostBounds);
    alignVisibleToGhostCentre();
    if (persistent.settings.animationEnabled)
        scheduleSettling (current, ghostBounds);
    else
        completeGhostTransition();
    return true;
}

void Engine::startVisibleTransition()
{
    if (userMoving || state == EngineState::visible || state == EngineState::shutDown)
        return;

    stopTimer();
    leaveArmed = true;
    settingsOpen = false;
    paletteOpen = false;
    ghostRequestDeferred = false;

    const auto from = host.windowBounds();
    const auto target = SettingsStore::recoverToDisplays (persistent.visible, visibleBounds, displays());
    visibleBounds = target;

    host.presentTransition (juce::Image(), 0.0f, 1.0f, persistent.settings, descriptor.shortName);

    if (persistent.settings.animationEnabled)
    {
        animationFrom = from;
        animationTo = target;
        beginCountdown (EngineState::growingToVisible, now(), growDurationMs);
    }
    else
    {
        guardedMove (target);
        completeVisibleTransition();
    }
}

void Engine::completeVisibleTransition()
{
    stopTimer();
    guardedMove (visibleBounds);
    host.setWindowResizable (true);
    host.presentApplication (persistent.settings); // always the calendar, never a panel

    persistent.visible = placementFor (visibleBounds);
    state = EngineState::visible;
    save();
    registry.claimVisible (visibleBounds, persistent.settings.pinned);

    if (ghostRequestDeferred)
    {
        ghostRequestDeferred = false;
        requestGhost();
        return;
    }

    if (! persistent.settings.pinned && leaveArmed && ! host.pointerIsInsideWindow())
        beginCountdown (EngineState::leavePending, now(), leaveDelayMs);
    else
        timerTo (visiblePeriodMs);
}

//==============================================================================
void Engine::windowPlacedBySystem (juce::Rectangle<int> actual)
{
    if (! started || userMoving || actual.isEmpty())
        return;

    imposedBounds = actual;
    if (state == EngineState::ghost)
    {
        ghostBounds = actual;
        // The full window grows around the ghost where it really is, kept on that display.
        const auto size = persistent.visible.valid ? persistent.visible.bounds : visibleBounds;
        visibleBounds = GhostGeometry::constrainedWithin (GhostGeometry::centredOn (actual, size.getWidth(), size.getHeight()),
                                                          userAreaFor (actual));
        registry.heartbeat (actual, OccupancyKind::ghost);
    }
    else if (state == EngineState::visible)
    {
        visibleBounds = actual;
        registry.claimVisible (visibleBounds, persistent.settings.pinned);
    }
}

} // namespace VORLIX
