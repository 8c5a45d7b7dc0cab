// Worker for the occupancy registry tests, one window of the family per process. Every mode takes
// the layout folder, the lock folder and the owner id first:
//   cycle <rounds> <startFile> <readyFile> <stopFile>
//         after startFile appears: `rounds` times claim a ghost at the screen's centre, heartbeat,
//         reflow and refresh a pinned visible claim, releasing everything every tenth round; then
//         claim once more, create readyFile and keep heartbeating until stopFile appears; release.
//   hover <readyFile> <startFile> <resultFile> <stopFile>
//         create readyFile; once startFile appears, wait for the wall-clock millisecond it holds
//         and claim the full window from a hover; write "granted" or "refused" to resultFile and
//         keep the claim until stopFile appears. A worker that reads the start moment only after it
//         has passed writes "missed the start" instead of claiming.
//   hold <x> <y> <width> <height> <readyFile>
//         claim that ghost spot and an unpinned full window, create readyFile, then sleep without
//         ever refreshing, until killed
// Exit code 2 means bad arguments.
#include "ghost/GhostRegistry.h"

#include <string>
#include <thread>

namespace
{
using namespace VORLIX;

const juce::Rectangle<int> screen { 0, 0, 1920, 1080 };
const juce::Rectangle<int> centre { 860, 465, 200, 150 };

void sleepMs (int ms)
{
    std::this_thread::sleep_for (std::chrono::milliseconds (ms));
}

void waitForFile (const juce::File& file)
{
    while (! file.existsAsFile())
        sleepMs (1);
}

int cycle (GhostRegistry& registry, int rounds, const juce::File& start, const juce::File& ready, const juce::File& stop)
{
    waitForFile (start);
    for (int i = 0; i < rounds; ++i)
    {
        auto placed = registry.claimGhost (centre, screen);
        registry.heartbeat (placed.bounds, OccupancyKind::ghost);
        placed = registry.reflowGhost (placed.bounds, screen);
        registry.writeVisibleClaim (placed.bounds, true, false);
        if (i % 10 == 9)
            registry.releaseAll();
    }

    const auto placed = registry.claimGhost (centre, screen);
    registry.writeVisibleClaim (placed.bounds, true, false);
    ready.replaceWithText (placed.bounds.toString());
    while (! stop.existsAsFile())
    {
        registry.heartbeat (placed.bounds, OccupancyKind::ghost);
        sleepMs (50);
    }
    registry.releaseAll();
    return 0;
}

int hover (GhostRegistry& registry, const juce::File& ready, const juce::File& start, const juce::File& result, const juce::File& stop)
{
    ready.replaceWithText ("waiting");
    waitForFile (start);
    const auto startMillis = start.loadFileAsString().getLargeIntValue();
    if (juce::Time::currentTimeMillis() >= startMillis)
    {
        result.replaceWithText ("missed the start");
        waitForFile (stop);
        return 0;
    }
    while (juce::Time::currentTimeMillis() < startMillis)
        std::this_thread::yield();
    const auto granted = registry.claimVisibleFromHover (centre);
    result.replaceWithText (granted ? "granted" : "refused");
    waitForFile (stop);
    return 0;
}

int hold (GhostRegistry& registry, juce::Rectangle<int> spot, const juce::File& ready)
{
    registry.claimGhost (spot, screen);
    registry.claimVisible (spot, false);
    ready.replaceWithText ("held");
    for (;;)
        sleepMs (1000);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 5)
        return 2;
    const std::string mode = argv[1];
    GhostRegistry registry (argv[4], juce::File (argv[2]), juce::File (argv[3]), {});

    if (mode == "cycle" && argc == 9)
        return cycle (registry, std::stoi (argv[5]), juce::File (argv[6]), juce::File (argv[7]), juce::File (argv[8]));
    if (mode == "hover" && argc == 9)
        return hover (registry, juce::File (argv[5]), juce::File (argv[6]), juce::File (argv[7]), juce::File (argv[8]));
    if (mode == "hold" && argc == 10)
        return hold (registry, { std::stoi (argv[5]), std::stoi (argv[6]), std::stoi (argv[7]), std::stoi (argv[8]) },
                     juce::File (argv[9]));
    return 2;
}
