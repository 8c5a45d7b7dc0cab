// Cost of placing one ghost among other windows' rectangles: a clear preferred spot takes the fast
// path; a mostly covered area makes every candidate be tested, then the least-overlap pass run.
#include "ghost/CollisionResolver.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
using Rect = juce::Rectangle<int>;

const Rect areas[] = { { 0, 0, 1920, 1080 }, { 0, 0, 3840, 2160 } };
const Rect ghost { 200, 200, 320, 350 };

// `count` windows tiling the area in a grid, each cell all but 8 px of its width and height, so
// the ghost finds no spot with its 12 px clearance anywhere.
std::vector<Rect> coveringWindows (Rect area, int count)
{
    std::vector<Rect> windows;
    if (count <= 0)
        return windows;
    const auto columns = static_cast<int> (std::ceil (std::sqrt (static_cast<double> (count))));
    const auto rows = (count + columns - 1) / columns;
    const auto cellWidth = area.getWidth() / columns;
    const auto cellHeight = area.getHeight() / rows;
    for (int i = 0; i < count; ++i)
        windows.push_back ({ area.getX() + (i % columns) * cellWidth, area.getY() + (i / columns) * cellHeight,
                             cellWidth - 8, cellHeight - 8 });
    return windows;
}

// `count` small windows in a column along the right edge, well away from the preferred spot.
std::vector<Rect> distantWindows (Rect area, int count)
{
    std::vector<Rect> windows;
    const auto height = std::max (1, area.getHeight() / std::max (1, count) - 4);
    for (int i = 0; i < count; ++i)
        windows.push_back ({ area.getRight() - 300, area.getY() + i * (height + 4), 280, height });
    return windows;
}

void nearestAvailable (benchmark::State& state)
{
    const auto area = areas[state.range (0)];
    const auto count = static_cast<int> (state.range (1));
    const bool covered = state.range (2) != 0;
    const auto occupied = covered ? coveringWindows (area, count) : distantWindows (area, count);

    VORLIX::PlacementResult result;
    for (auto _ : state)
    {
        result = VORLIX::CollisionResolver::nearestAvailable (ghost, occupied, area, 12);
        benchmark::DoNotOptimize (result);
    }

    const auto label = juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()) + ", "
                       + juce::String (count) + " occupied, " + (covered ? "mostly covered" : "clear preferred spot")
                       + (result.overlapping ? " (overlapping)" : result.changed ? " (moved)" : " (kept)");
    state.SetLabel (label.toStdString());
}

void arguments (benchmark::internal::Benchmark* b)
{
    for (int area = 0; area < 2; ++area)
        for (int covered = 0; covered < 2; ++covered)
            for (int count : { 0, 1, 8, 32 })
                b->Args ({ area, count, covered });
}
} // namespace

BENCHMARK (nearestAvailable)->Apply (arguments)->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
