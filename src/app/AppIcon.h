#pragma once

#include <juce_graphics/juce_graphics.h>

namespace VORLIX
{

/** The application's icon, drawn by code at any size: a calendar page with a coloured header, two
    binder rings and a grid of days, one of them marked. */
class AppIcon
{
public:
    static juce::Image draw (int size);
    static void paint (juce::Graphics& g, juce::Rectangle<float> area);
};

} // namespace VORLIX
