#pragma once

#include "ghost/Engine.h"
#include "ghost/FakeWindowHost.h"
#include "ghost/GhostRegistry.h"
#include "persistence/AtomicFile.h"
#include "persistence/SettingsStore.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

namespace VORLIX::test
{

using Rect = juce::Rectangle<int>;
using Call = FakeWindowHost::Call;

// A 1440 x 900 display with a 25-pixel menu bar.
inline const Rect displayArea { 0, 0, 1440, 900 };
inline const Rect userArea { 0, 25, 1440, 875 };

// Where the calendar's full window and its ghost go on that display on a first start.
inline const Rect defaultWindow { 776, 49, 640, 700 };
inline const Rect homeGhost { 936, 224, 320, 350 };

inline ApplicationDescriptor calendarDescriptor()
{
    ApplicationDescriptor d;
    d.identifier = "vorlixlabs.calendar";
    d.displayName = "VORLIX Calendar";
    d.shortName = "Calendar";
    d.defaultBounds = defaultWindow;
    d.minimumVisibleSize = { 640, 700 };
    d.minimumGhostSize = { 72, 48 };
    d.startsAsGhost = true;
    return d;
}

/** One engine with a fake window, fake clocks, a fake display list and its own data and lock
    folders under the temporary home the test main set up. */
class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = scratch.path();
        ASSERT_TRUE (base.isDirectory());
        dataRoot = base.getChildFile ("VORLIX");
        lockFolder = base.getChildFile ("locks");
        displays = { { displayArea, userArea, 2.0, true } };
    }

    void TearDown() override
    {
        engine.reset();
        files.reset();
    }

    EngineEnvironment environment()
    {
        EngineEnvironment env;
        env.monotonicMs = [this] { return monotonicMs; };
        env.wallSeconds = [this] { return wallSeconds; };
        env.displays = [this] { return displays; };
        env.shiftDown = [this] {
            ++shiftQueries;
            return shift;
        };
        env.dataRoot = dataRoot;
        env.lockFolder = lockFolder;
        return env;
    }

    Engine& makeEngine()
    {
        engine = std::make_unique<Engine> (host, descriptor, environment());
        host.onBoundsChanged = [this] { engine->windowBoundsChanged(); };
        return *engine;
    }

    /** A first start as the calendar does it: straight into the ghost at its home spot. */
    Engine& startAsGhost()
    {
        makeEngine().start();
        return *engine;
    }

    /** A start as a full window, with the pointer over it so that leaving it starts the countdown. */
    Engine& startVisibleAndArmed()
    {
        descriptor.startsAsGhost = false;
        makeEngine().start();
        host.inside = true;
        host.pointer = host.bounds.getCentre();
        engine->pointerEntered (host.pointer);
        return *engine;
    }

    // Time ---------------------------------------------------------------------
    void advance (double ms)
    {
        monotonicMs += ms;
        wallSeconds += ms / 1000.0;
    }

    void tickAfter (double ms)
    {
        advance (ms);
        engine->tick();
    }

    /** Lets the timer run for `ms` as it would: one tick per current period while it runs. */
    void run (double ms)
    {
        const double end = monotonicMs + ms;
        for (;;)
        {
            const int period = engine->timerPeriodMs();
            if (period <= 0 || monotonicMs + period > end)
            {
                advance (end - monotonicMs);
                return;
            }
            tickAfter (period);
        }
    }

    /** Runs the timer until the engine is in `wanted`, for at most `limitMs`. */
    bool runUntil (EngineState wanted, double limitMs = 5000.0)
    {
        const double end = monotonicMs + limitMs;
        while (engine->currentState() != wanted && monotonicMs < end)
        {
            const int period = engine->timerPeriodMs();
            if (period <= 0)
                return false;
            tickAfter (period);
        }
        return engine->currentState() == wanted;
    }

    /** From the full window, leaves it and lets the shrink run to the ghost. */
    void leaveAndBecomeGhost()
    {
        host.inside = false;
        host.pointer = { 5, 800 };
        engine->tick();
        ASSERT_TRUE (runUntil (EngineState::ghost));
    }

    /** From the ghost, moves the pointer onto it and lets it grow back to the full window. */
    void hoverAndBecomeVisible()
    {
        host.inside = true;
        host.pointer = host.bounds.getCentre() + juce::Point<int> (3, 3);
        engine->tick();
        ASSERT_TRUE (runUntil (EngineState::visible));
    }

    // Files --------------------------------------------------------------------
    juce::File settingsFile() const { return dataRoot.getChildFile ("Core").getChildFile ("vorlixlabs.calendar.json"); }
    juce::File commandFile() const { return dataRoot.getChildFile ("Core").getChildFile ("global-ghost.json"); }
    juce::File ghostFile() const { return dataRoot.getChildFile ("GhostLayout").getChildFile ("occupancy.json"); }
    juce::File visibleFile() const { return dataRoot.getChildFile ("GhostLayout").getChildFile ("visible-occupancy-v2.json"); }

    PersistentState saved() const { return SettingsStore (settingsFile()).load(); }

    GhostRegistry& registryFiles()
    {
        if (files == nullptr)
            files = std::make_unique<GhostRegistry> ("test-reader", dataRoot.getChildFile ("GhostLayout"), lockFolder,
                                                     [this] { return wallSeconds; });
        return *files;
    }

    std::vector<OccupancyEntry> entries (const juce::File& file) { return registryFiles().readEntries (file); }

    std::vector<OccupancyEntry> entriesOf (const juce::File& file, const juce::String& owner)
    {
        std::vector<OccupancyEntry> found;
        for (const auto& e : entries (file))
            if (e.owner == owner)
                found.push_back (e);
        return found;
    }

    std::vector<OccupancyEntry> ownEntries (const juce::File& file) { return entriesOf (file, engine->ownerId()); }

    /** Another live window of the family claims `r` in `file`. */
    void addOtherWindow (const juce::File& file, Rect r, OccupancyKind kind,
                         const juce::String& owner = "vorlixlabs.other-0123456789abcdef0123456789abcdef")
    {
        auto list = entries (file);
        OccupancyEntry e;
        e.owner = owner;
        e.bounds = r;
        e.updatedAt = wallSeconds;
        e.order = wallSeconds;
        e.kind = kind;
        e.pid = (juce::int64) getpid();
        list.push_back (e);
        ASSERT_TRUE (registryFiles().writeEntries (file, list));
    }

    /** Another process writes `text` as the command file. */
    void writeCommandText (const juce::String& text)
    {
        ASSERT_TRUE (AtomicFile::write (commandFile(), commandFile().getSiblingFile ("other.tmp"), text,
                                        AtomicFile::Durability::renameOnly));
    }

    void writeCommand (double issuedAt)
    {
        writeCommandText ("{\"command\": \"ghost-all\", \"issuedAt\": " + juce::String (issuedAt, 3) + "}");
    }

    test::TemporaryFolder scratch;
    juce::File base, dataRoot, lockFolder;
    double monotonicMs = 500000.0;
    double wallSeconds = 1780000000.0;
    DisplayList displays;
    bool shift = false;
    int shiftQueries = 0; // each is a round trip to the window system
    ApplicationDescriptor descriptor = calendarDescriptor();
    FakeWindowHost host;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<GhostRegistry> files;
};

} // namespace VORLIX::test
