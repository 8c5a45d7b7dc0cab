#pragma once

#include <juce_graphics/juce_graphics.h>
#include <vector>

namespace VORLIX
{

/** The application's icon, drawn by code at any size: a calendar page with a coloured header, two
    binder rings and a grid of days, one of them marked. */
class AppIcon
{
public:
    /** One filled or outlined outline of the icon, in drawing order. */
    struct Shape
    {
        juce::Path path;
        juce::Colour colour;
        float strokeWidth = 0.0f; // 0: filled
    };

    /** The icon laid out in `area`, as plain shapes: both the painting and the scalable (SVG) form
        are made from these, so the two cannot differ. */
    static std::vector<Shape> shapes (juce::Rectangle<float> area);

    static juce::Image draw (int size);
    static void paint (juce::Graphics& g, juce::Rectangle<float> area);
};

} // namespace VORLIX
