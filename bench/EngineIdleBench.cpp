// CPU time that an idle window spends per minute in the engine's timer loop and the shared-file
// traffic it causes (overlap checks, heartbeats, command polls): one simulated minute of ticks at the
// state's timer period against real files, with 0, 8 or 32 other windows' ghosts in the ghost file.
// The clocks are simulated so a minute runs in a fraction of one; the figure is the process CPU time
// (user and system) that the minute's ticks cost.
#include "ghost/Engine.h"
#include "support/IdleWindowHost.h"
#include "ghost/GhostRegistry.h"
#include "persistence/AtomicFile.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <ctime>
#include <unistd.h>

namespace
{
using namespace VORLIX;

double processCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1e-9;
}

/** Other windows' ghosts in a column at the right edge, refreshed far into the future so that
    they never age out during the run. */
void addOtherGhosts (const juce::File& layoutFolder, const juce::File& lockFolder, int count, double now)
{
    GhostRegistry writer ("vorlixlabs.bench-writer", layoutFolder, lockFolder, [now] { return now; });
    std::vector<OccupancyEntry> entries;
    for (int i = 0; i < count; ++i)
    {
        OccupancyEntry e;
        e.owner = "vorlixlabs.other" + juce::String (i) + "-0123456789abcdef0123456789abcdef";
        e.bounds = { 1600, 4 + i * 33, 300, 21 };
        e.updatedAt = now + 1.0e6;
        e.order = now;
        e.kind = OccupancyKind::ghost;
        e.pid = (juce::int64) getpid();
        entries.push_back (e);
    }
    writer.writeEntries (writer.ghostFile, entries);
}

void idleMinute (benchmark::State& state)
{
    const int others = (int) state.range (0);
    const bool asGhost = state.range (1) == 0;

    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("vorlix-engine-bench-" + juce::Uuid().toString());
    const auto dataRoot = folder.getChildFile ("VORLIX");
    const auto lockFolder = folder.getChildFile ("locks");

    double monotonicMs = 1.0e6;
    double wallSeconds = (double) juce::Time::currentTimeMillis() / 1000.0;
    addOtherGhosts (dataRoot.getChildFile ("GhostLayout"), lockFolder, others, wallSeconds);
    AtomicFile::write (dataRoot.getChildFile ("Core/global-ghost.json"), dataRoot.getChildFile ("Core/bench.tmp"),
                       "{\"command\": \"ghost-all\", \"issuedAt\": 1000.5}", AtomicFile::Durability::renameOnly);

    EngineEnvironment env;
    env.monotonicMs = [&monotonicMs] { return monotonicMs; };
    env.wallSeconds = [&wallSeconds] { return wallSeconds; };
    env.displays = [] { return DisplayList { { { 0, 0, 1920, 1080 }, { 0, 25, 1920, 1055 }, 1.0, true } }; };
    env.shiftDown = [] { return false; };
    env.dataRoot = dataRoot;
    env.lockFolder = lockFolder;

    ApplicationDescriptor descriptor;
    descriptor.identifier = "vorlixlabs.calendar";
    descriptor.shortName = "Calendar";
    descriptor.defaultBounds = { 776, 49, 640, 700 };
    descriptor.minimumVisibleSize = { 640, 700 };
    descriptor.minimumGhostSize = { 72, 48 };
    descriptor.startsAsGhost = asGhost;

    test::IdleWindowHost host;
    Engine engine (host, descriptor, env);
    engine.start();

    const int periodMs = engine.timerPeriodMs();
    const int ticksPerMinute = 60000 / periodMs;
    double totalCpu = 0.0;
    for (auto _ : state)
    {
        const double before = processCpuSeconds();
        for (int i = 0; i < ticksPerMinute; ++i)
        {
            monotonicMs += periodMs;
            wallSeconds += periodMs / 1000.0;
            engine.tick();
        }
        const double spent = processCpuSeconds() - before;
        totalCpu += spent;
        state.SetIterationTime (spent);
    }

    const double cpuPerMinute = totalCpu / (double) state.iterations();
    state.counters["cpu_ms_per_minute"] = cpuPerMinute * 1000.0;
    state.counters["cpu_percent"] = cpuPerMinute / 60.0 * 100.0;
    state.counters["ticks_per_minute"] = ticksPerMinute;
    state.counters["us_per_tick"] = cpuPerMinute * 1.0e6 / ticksPerMinute;
    state.SetLabel ((juce::String (asGhost ? "ghost" : "full window") + ", " + juce::String (others) + " other ghosts").toStdString());

    engine.shutdown();
    folder.deleteRecursively();
}

BENCHMARK (idleMinute)
    ->ArgsProduct ({ { 0, 8, 32 }, { 0, 1 } })
    ->ArgNames ({ "others", "fullWindow" })
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (5);

} // namespace

int main (int argc, char** argv)
{
    // The engine's timer needs a message manager, even though these ticks are called directly.
    juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
