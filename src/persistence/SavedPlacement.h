#pragma once

#include <juce_graphics/juce_graphics.h>

namespace VORLIX
{

/** A remembered window rectangle and the display it was on when it was taken. */
struct SavedPlacement
{
    juce::Rectangle<int> bounds;
    juce::Rectangle<int> displayBounds;
    double displayScale = 1.0;
    bool valid = false;
};

} // namespace VORLIX
