#pragma once

#include "persistence/Settings.h"

#include <juce_graphics/juce_graphics.h>

namespace VORLIX
{

/** Paints the ghost and the frames of the window's shrink and growth.

    On a desktop that blends windows (a compositor runs) the ghost is a translucent border and label
    over a nearly clear fill. Without blending every pixel the window owns is shown as it is, so the
    ghost is painted opaque and only on the pixels of its shape (see GhostShape), with the label on an
    opaque chip: antialiased edges over an unknown background would otherwise show dark fringes. */
class GhostPainter
{
public:
    struct Frame
    {
        juce::Rectangle<int> bounds;
        bool ghost = true; // false for a transition frame
        Settings settings;
        juce::Image snapshot;
        float snapshotOpacity = 0.0f;
        juce::Colour borderColour;
        juce::String label;
        juce::Rectangle<int> labelBox;
        bool composited = true;
    };

    static void paint (juce::Graphics& g, const Frame& frame);

    /** The opaque colour behind the label where nothing can be blended: dark behind a light label,
        light behind a dark one. */
    static juce::Colour chipColourFor (juce::Colour labelColour);

private:
    static void paintSnapshot (juce::Graphics& g, const Frame& frame);
    static void paintBlended (juce::Graphics& g, const Frame& frame);
    static void paintShaped (juce::Graphics& g, const Frame& frame);
    static void paintLabel (juce::Graphics& g, const Frame& frame, juce::Colour colour);
};

} // namespace VORLIX
