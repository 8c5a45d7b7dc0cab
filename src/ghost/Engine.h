#pragma once

#include "app/ApplicationDescriptor.h"
#include "app/WindowHost.h"
#include "ghost/EngineEnvironment.h"
#include "ghost/EngineState.h"
#include "ghost/GhostRegistry.h"
#include "persistence/NamedLock.h"
#include "persistence/PersistentState.h"
#include "persistence/SettingsStore.h"

#include <juce_events/juce_events.h>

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
    void timerCallback() override;

    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace VORLIX
