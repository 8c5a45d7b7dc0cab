#pragma once

#include "app/ApplicationDescriptor.h"
#include "app/WindowHost.h"
#include "ghost/EngineEnvironment.h"
#include "ghost/EngineState.h"
#include "ghost/GhostRegistry.h"
#include "persistence/FileStamp.h"
#include "persistence/NamedLock.h"
#include "persistence/PersistentState.h"
#include "persistence/SettingsStore.h"

#include <juce_events/juce_events.h>
#include <optional>

namespace VORLIX
{

/** Decides, for one main window, when the full window is shown and when its ghost. */
class Engine : private juce::Timer
{
public:
    Engine (WindowHost& host, ApplicationDescriptor descriptor, EngineEnvironment environment = EngineEnvironment::system());
    ~Engine() override;

    void start();
    void pointerEntered (juce::Point<int> screenPosition);
    void pointerLeft();
    void beginUserMove();
    void endUserMove();
    void windowBoundsChanged();
    /** The window system keeps the window at `actual` rather than where it was asked to go (a
        Wayland compositor places windows itself). Claims and hovers follow where the window really
        is; the user's saved placement stays as it was, since the user did not choose this place. */
    void windowPlacedBySystem (juce::Rectangle<int> actual);
    void openSettings();
    void closeSettings();
    void openPalette();
    void closePalette();
    void applySettings (Settings incoming);
    void setPinned (bool value);
    void requestGhost();
    void globalGhostCommand();
    double readGlobalGhostCommand() const;
    void shutdown();

    // Observation and stepping, for the window and for tests.
    EngineState currentState() const noexcept;
    const PersistentState& persistentState() const noexcept;
    const juce::String& ownerId() const noexcept;
    /** The timer's current period in ms, 0 when it is stopped. */
    int timerPeriodMs() const noexcept;
    /** Runs one pass of the timer loop, exactly as a timer tick would. */
    void tick();

private:
    /** The command file's issuedAt when finite and positive, else 0, however far ahead it lies. */
    double readCommandTime() const;
    /** `fileTime` as the poll takes it: 0 when it lies far ahead of the clock. */
    double readGlobalGhostCommand (double fileTime) const;
    void noteCommandPresentAtStart();
    void timerCallback() override;

    // Timer loop steps; each returns true when it ends the pass.
    void runDeferredClaimAndSave (double now);
    bool pollGlobalGhostCommand (double now);
    /** Reads the command file under its lock; true when it holds a command newer than any seen. */
    bool takeNewCommand();
    bool runDragStep();
    bool runQuietStep (double now);
    bool runShiftOverride();
    void runStateStep (double now);
    void tickVisible (double now);
    void tickLeavePending (double now);
    void tickGhost (double now);
    void tickHoverPending (double now);
    bool hoverProbeDue (juce::Point<int> pointer, double now) const;
    void backToGhostFromCountdown();

    // Transitions between the full window and the ghost.
    void startGhostTransition();
    void animationStep (double now);
    void scheduleSettling (juce::Rectangle<int> from, juce::Rectangle<int> to);
    void completeGhostTransition();
    bool resolveGhostOverlap();
    void startVisibleTransition();
    void completeVisibleTransition();
    void alignGhostToVisibleCentre();
    void alignVisibleToGhostCentre();

    // Small helpers.
    double now() const;
    DisplayList displays() const;
    juce::Rectangle<int> userAreaFor (juce::Rectangle<int> r) const;
    SavedPlacement placementFor (juce::Rectangle<int> r) const;
    juce::Rectangle<int> ghostRectFor (juce::Rectangle<int> fullWindow) const;
    void guardedMove (juce::Rectangle<int> r);
    OccupancyKind visibleKind() const noexcept;
    /** The settings panel, or the palette over it, is up in the full window. */
    bool settingsPanelShown() const noexcept;
    void presentVisibleMode();
    void reanchor();
    void timerTo (int periodMs);
    void beginCountdown (EngineState countdown, double now, double durationMs);
    void claimAndSaveMovedBounds();
    void save();
    /** The placement to keep for where the window is now: a place a compositor imposed may reach
        off the screen (it grows a window where it put the ghost), and is kept fitted onto it. */
    SavedPlacement placementToKeep (juce::Rectangle<int> windowBounds) const;
    void startAsGhost (juce::Rectangle<int> area);
    /** Claims the free spot nearest `home` within `area` as ghostBounds; the full window moves with it. */
    void claimGhostSpot (juce::Rectangle<int> home, juce::Rectangle<int> area);
    void startAsVisible();
    Settings& settings() noexcept { return persistent.settings; }

    WindowHost& host;
    const ApplicationDescriptor descriptor;
    const EngineEnvironment env;
    SettingsStore store;
    GhostRegistry registry;
    PersistentState persistent;
    EngineState state = EngineState::visible;
    bool settingsOpen = false;
    bool paletteOpen = false;
    bool applyingBounds = false;
    bool leaveArmed = false;
    bool pointerMoved = false;
    bool boundsDirty = false;
    bool userMoving = false;
    bool started = false;             // nothing reacts before start(): the state would be defaults
    bool ghostRequestDeferred = false; // a ghost request that arrived while growing, served once grown
    juce::Point<int> transitionStartPointer;
    juce::Point<int> pointerAnchor;
    juce::Rectangle<int> visibleBounds;
    juce::Rectangle<int> ghostHome;
    juce::Rectangle<int> ghostBounds;
    juce::Rectangle<int> animationFrom;
    juce::Rectangle<int> animationTo;
    std::optional<juce::Rectangle<int>> imposedBounds; // the last place a compositor put the window
    juce::Image snapshot;
    const juce::File commandFile;
    NamedLock commandLock;
    double phaseStartMs = 0.0;
    double phaseDurationMs = 0.0;
    double lastCommandPollMs = 0.0;
    double lastCommandIssuedAt = 0.0; // commands count as new from this time on; never set later than the clock at start
    double lastCommandFileTime = 0.0; // the command file's issuedAt as last read, however far ahead
    std::optional<FileStamp> lastCommandStamp; // the command file's version as last read (nothing: no file)
    double boundsChangedMs = 0.0;
    double lastOverlapCheckMs = 0.0;
    double quietUntilMs = 0.0;
    double lastHoverProbeMs = -1.0e12;
    std::optional<juce::Point<int>> probedPointer; // where the last hover probe was asked; none since anchoring

    JUCE_DECLARE_NON_COPYABLE (Engine)
};

} // namespace VORLIX
