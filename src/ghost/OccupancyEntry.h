#pragma once

#include <juce_graphics/juce_graphics.h>

namespace VORLIX
{

enum class OccupancyKind
{
    ghost = 0,
    visible = 1,
    pinned = 2
};

/** One window's claim in an occupancy file. */
struct OccupancyEntry
{
    juce::String owner;
    juce::Rectangle<int> bounds;
    double updatedAt = 0.0;
    double order = 0.0;
    juce::int64 pid = 0;
    OccupancyKind kind = OccupancyKind::ghost;
};

} // namespace VORLIX
