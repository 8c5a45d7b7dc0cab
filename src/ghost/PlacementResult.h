/*
 * A ghost placement's rectangle and two flags, both false when locking fails.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace VORLIX
{

struct PlacementResult
{
    juce::Rectangle<int> bounds;
    bool changed = false;
    bool overlapping = false;
};

} // namespace VORLIX
