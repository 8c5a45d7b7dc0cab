#pragma once

#include "ghost/PlacementResult.h"

#include <vector>

namespace VORLIX
{

/** Chooses where a ghost goes: the nearest spot in the area that keeps `gap` pixels from every
    occupied rectangle, or the least-overlapping candidate when no spot is clear. */
class CollisionResolver
{
public:
    static PlacementResult nearestAvailable (juce::Rectangle<int> preferred,
                                             const std::vector<juce::Rectangle<int>>& occupied,
                                             juce::Rectangle<int> area,
                                             int gap);
};

} // namespace VORLIX
