#pragma once

#include "persistence/Settings.h"

#include <juce_graphics/juce_graphics.h>

namespace VORLIX
{

/** The pixels a ghost really covers, for desktops that cannot blend a window with what lies below
    it. There the window is cut to exactly these pixels (an X Shape bounding region) and they are
    painted opaque, so the desktop shows through everywhere else with no dark fringe.

    Everything is worked out in physical pixels, so that the cut and the painting meet on the same
    pixel edges at any display scale. A pixel belongs to a shape when its centre lies inside it. */
class GhostShape
{
public:
    /** The stroke of the ghost's rounded border: the ring between the rounded rectangle
        (0, 0, width, height) with radius `cornerRadius + thickness / 2` and the one inset by
        `thickness` with radius `cornerRadius - thickness / 2`; all in physical pixels. */
    static juce::RectangleList<int> ring (int width, int height, double cornerRadius, double thickness);

    /** Everything a ghost of `logicalSize` draws, scaled to physical pixels: its border ring when the
        border is on, and the label's box (`labelBox`, logical) when the label is on. */
    static juce::RectangleList<int> region (juce::Rectangle<int> logicalSize, const Settings& settings,
                                            juce::Rectangle<int> labelBox, double scale);

    /** `labelBox` (logical) snapped outwards to whole physical pixels. */
    static juce::Rectangle<int> physicalBox (juce::Rectangle<int> labelBox, double scale);

    /** The corner radius of the ghost's border, in logical pixels. */
    static constexpr double cornerRadius = 7.0;
};

} // namespace VORLIX
