// Cost of one registry operation (lock, read, change, write through a temporary sibling and a
// rename) with 1, 8 and 32 other windows' entries in the shared files.
#include "ghost/GhostRegistry.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace
{
using namespace VORLIX;
using Rect = juce::Rectangle<int>;

const Rect screen { 0, 0, 3840, 2160 };
const Rect ghost { 1700, 900, 320, 350 };
constexpr double now = 1000.0;

// A fresh folder with both files holding `count` other windows: small ghosts spread over the
// screen, away from this window's ghost, each of a live process.
class Setting
{
public:
    explicit Setting (int count)
    {
        char pattern[] = "/tmp/vorlix-registry-bench-XXXXXX";
        if (mkdtemp (pattern) == nullptr)
            std::abort();
        root = juce::File (pattern);
        registry = std::make_unique<GhostRegistry> ("vorlixlabs.bench-" + juce::String::repeatedString ("0", 32),
                                                    root.getChildFile ("GhostLayout"), root.getChildFile ("locks"),
                                                    [] { return now; });

        std::vector<OccupancyEntry> others;
        for (int i = 0; i < count; ++i)
            others.push_back ({ "vorlixlabs.other" + juce::String (i) + "-" + juce::String::repeatedString ("1", 32),
                                { 40 + (i % 8) * 200, 40 + (i / 8) * 200, 160, 120 }, now, now - i, getpid(),
                                OccupancyKind::ghost });
        registry->writeEntries (registry->ghostFile, others);
        for (auto& e : others)
            e.kind = OccupancyKind::pinned;
        registry->writeEntries (registry->visibleFile, others);
    }

    ~Setting()
    {
        registry.reset();
        root.deleteRecursively();
    }

    juce::File root;
    std::unique_ptr<GhostRegistry> registry;
};

void label (benchmark::State& state)
{
    state.SetLabel (std::to_string (state.range (0)) + " entries");
}

void claimGhost (benchmark::State& state)
{
    Setting setting (static_cast<int> (state.range (0)));
    for (auto _ : state)
        benchmark::DoNotOptimize (setting.registry->claimGhost (ghost, screen));
    label (state);
}

void reflowGhost (benchmark::State& state)
{
    Setting setting (static_cast<int> (state.range (0)));
    for (auto _ : state)
        benchmark::DoNotOptimize (setting.registry->reflowGhost (ghost, screen));
    label (state);
}

// A full window's heartbeat that is due: it rewrites both files.
void heartbeat (benchmark::State& state)
{
    Setting setting (static_cast<int> (state.range (0)));
    auto& registry = *setting.registry;
    for (auto _ : state)
    {
        registry.lastGhostWrite = 0.0;
        registry.lastVisibleWrite = 0.0;
        registry.heartbeat ({ 100, 100, 640, 700 }, OccupancyKind::visible);
    }
    label (state);
}

void mayBeginHoverAt (benchmark::State& state)
{
    Setting setting (static_cast<int> (state.range (0)));
    setting.registry->claimGhost (ghost, screen);
    for (auto _ : state)
        benchmark::DoNotOptimize (setting.registry->mayBeginHoverAt (ghost.getCentre()));
    label (state);
}
} // namespace

BENCHMARK (claimGhost)->Arg (1)->Arg (8)->Arg (32)->Unit (benchmark::kMicrosecond);
BENCHMARK (reflowGhost)->Arg (1)->Arg (8)->Arg (32)->Unit (benchmark::kMicrosecond);
BENCHMARK (heartbeat)->Arg (1)->Arg (8)->Arg (32)->Unit (benchmark::kMicrosecond);
BENCHMARK (mayBeginHoverAt)->Arg (1)->Arg (8)->Arg (32)->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
