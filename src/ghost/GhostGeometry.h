#pragma once

#include "app/ApplicationDescriptor.h"
#include "persistence/DisplayInfo.h"
#include "persistence/SavedPlacement.h"


namespace VORLIX
{

/** The rectangle arithmetic of the ghost and its transitions.

    Every "half" is an integer division that truncates toward zero. Intermediate sums are computed
    in 64 bits and brought back into the int range, so rectangles taken from files or from a
    misbehaving window system can never overflow. */
class GhostGeometry
{
public:
    /** The user area of the display that overlaps r most (DesktopDisplays::displayFor), or
        0, 0, 1920, 1080 without displays. */
    static juce::Rectangle<int> userAreaFor (juce::Rectangle<int> r, const DisplayList& displays);

    /** r remembered together with the display it is on; valid when r has a positive size. */
    static SavedPlacement placementFor (juce::Rectangle<int> r, const DisplayList& displays);

    /** The ghost of a full-window rectangle: ghostScale of its size, raised so that it is never
        smaller than minimumGhostSize, centred on it. Empty for an empty rectangle. */
    static juce::Rectangle<int> ghostRectFor (juce::Rectangle<int> fullWindow,
                                              double ghostScale,
                                              ApplicationDescriptor::Size minimumGhostSize);

    static juce::Rectangle<int> centredOn (juce::Rectangle<int> r, int width, int height);

    /** 96 % of r's size about its centre: where the shrink into the ghost begins. */
    static juce::Rectangle<int> shrunkAboutCentre (juce::Rectangle<int> r);

    /** r shrunk to fit the area where needed and moved inside it. */
    static juce::Rectangle<int> constrainedWithin (juce::Rectangle<int> r, juce::Rectangle<int> area);

    /** Easing of the shrink: p^4 (5 - 4p). Starts slowly, so the snapshot stays readable at first. */
    static double shrinkEasing (double p);

    /** Easing of the grow and the settle: p^2 (3 - 2p). */
    static double growEasing (double p);

    /** A shrink frame: the size moved e of the way from `from` to `to`, centred on `from`. */
    static juce::Rectangle<int> shrinkFrame (juce::Rectangle<int> from, juce::Rectangle<int> to, double e);

    /** A grow or settle frame: x, y, width and height each moved e of the way. */
    static juce::Rectangle<int> slideFrame (juce::Rectangle<int> from, juce::Rectangle<int> to, double e);

    /** The fallback user area when the desktop reports no display. */
    static juce::Rectangle<int> fallbackUserArea() { return { 0, 0, 1920, 1080 }; }
};

} // namespace VORLIX
