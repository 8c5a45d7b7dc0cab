/*
 * Computes the rectangles the engine moves a window through: the screen area and saved placement
 * for a rectangle, the ghost's scaled size centred on the full window, a rectangle kept inside an
 * area, and the frames and easing curves of the shrink and slide animations. Coordinate sums run
 * in 64-bit integers and are clamped back to int, and doubles that are not finite round to 0, so
 * extreme input yields bounded values instead of overflow.
 */
#include "ghost/GhostGeometry.h"
#include "persistence/DesktopDisplays.h"

#include <cmath>
#include <limits>

namespace VORLIX
{

namespace
{
using Wide = long long;

// Saturates at the int limits instead of wrapping.
int toInt (Wide v)
{
    return (int) juce::jlimit<Wide> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v);
}

// juce::roundToInt (halves to even), made safe for values out of range or not numbers at all.
int roundedToInt (double v)
{
    if (! std::isfinite (v))
        return 0;
    return juce::roundToInt (juce::jlimit ((double) std::numeric_limits<int>::min(),
                                           (double) std::numeric_limits<int>::max(),
                                           v));
}

// Moves one coordinate into [low, low + max(0, room)], low first.
Wide limitedStart (Wide start, Wide low, Wide room)
{
    // A negative room pins the start at low; e.g. start 900, low 0, room 700 gives 700.
    const Wide high = low + std::max<Wide> (0, room);
    return start < low ? low : std::min (start, high);
}

// Progress below 0 gives 0 and above 1 gives 1, so the easing curves stay within [0, 1].
double clamped01 (double p)
{
    if (! (p > 0.0)) // also catches NaN
        return 0.0;
    return p < 1.0 ? p : 1.0;
}
} // namespace

juce::Rectangle<int> GhostGeometry::userAreaFor (juce::Rectangle<int> r, const DisplayList& displays)
{
    // With no display found for r, the result comes from fallbackUserArea instead.
    if (const auto display = DesktopDisplays::displayFor (r, displays))
        return display->userArea;
    return fallbackUserArea();
}

SavedPlacement GhostGeometry::placementFor (juce::Rectangle<int> r, const DisplayList& displays)
{
    SavedPlacement placement;
    placement.bounds = r;
    // Display bounds and scale keep their defaults when r lies on no known display; validity
    // depends only on r having a positive size.
    if (const auto display = DesktopDisplays::displayFor (r, displays))
    {
        placement.displayBounds = display->totalArea;
        placement.displayScale = display->scale;
    }
    placement.valid = r.getWidth() > 0 && r.getHeight() > 0;
    return placement;
}

juce::Rectangle<int> GhostGeometry::ghostRectFor (juce::Rectangle<int> fullWindow,
                                                  double ghostScale,
                                                  ApplicationDescriptor::Size minimumGhostSize)
{
    const int width = fullWindow.getWidth();
    const int height = fullWindow.getHeight();
    if (width <= 0 || height <= 0)
        return {};

    // The scale is the largest of ghostScale and the ratios lifting each side to its minimum; e.g.
    // 800x600 with scale 0.25 and minimum 300x100 gives ratios 0.375 and 0.167, so 0.375 and a
    // 300x225 ghost.
    const double minimumWidth = std::max (1, minimumGhostSize.width);
    const double minimumHeight = std::max (1, minimumGhostSize.height);
    // A scale that is not a number must not turn into an arbitrary window size.
    const double scale = std::max ({ std::isfinite (ghostScale) ? ghostScale : 0.0,
                                     minimumWidth / width,
                                     minimumHeight / height });

    // At least 1 pixel per side, so the ghost is never empty.
    const int ghostWidth = std::max (1, roundedToInt (width * scale));
    const int ghostHeight = std::max (1, roundedToInt (height * scale));
    return centredOn (fullWindow, ghostWidth, ghostHeight);
}

juce::Rectangle<int> GhostGeometry::centredOn (juce::Rectangle<int> r, int width, int height)
{
    // Integer halving truncates, so odd sizes centre within one pixel; e.g. 801 wide, width 300
    // gives x + 400 - 150.
    const Wide x = (Wide) r.getX() + r.getWidth() / 2 - width / 2;
    const Wide y = (Wide) r.getY() + r.getHeight() / 2 - height / 2;
    return { toInt (x), toInt (y), width, height };
}

juce::Rectangle<int> GhostGeometry::shrunkAboutCentre (juce::Rectangle<int> r)
{
    // Scales to 96% about the centre; e.g. 500x300 becomes 480x288.
    return centredOn (r, roundedToInt (r.getWidth() * 0.96), roundedToInt (r.getHeight() * 0.96));
}

juce::Rectangle<int> GhostGeometry::constrainedWithin (juce::Rectangle<int> r, juce::Rectangle<int> area)
{
    // A rectangle larger than the area is cut to the area's size first, then its start is pushed
    // inside.
    const int width = std::min (r.getWidth(), area.getWidth());
    const int height = std::min (r.getHeight(), area.getHeight());
    const Wide x = limitedStart (r.getX(), area.getX(), (Wide) area.getWidth() - width);
    const Wide y = limitedStart (r.getY(), area.getY(), (Wide) area.getHeight() - height);
    return { toInt (x), toInt (y), width, height };
}

double GhostGeometry::shrinkEasing (double p)
{
    p = clamped01 (p);
    // Starts slowly and ends at 1; at p 0.5 it gives 0.1875.
    return p * p * p * p * (5.0 - 4.0 * p);
}

double GhostGeometry::growEasing (double p)
{
    p = clamped01 (p);
    // Symmetric smoothstep; at p 0.5 it gives 0.5.
    return p * p * (3.0 - 2.0 * p);
}

juce::Rectangle<int> GhostGeometry::shrinkFrame (juce::Rectangle<int> from, juce::Rectangle<int> to, double e)
{
    // Only the size follows e; the position of `to` is ignored and the frame stays centred on
    // `from`.
    const int width = roundedToInt (from.getWidth() + e * ((double) to.getWidth() - from.getWidth()));
    const int height = roundedToInt (from.getHeight() + e * ((double) to.getHeight() - from.getHeight()));
    return centredOn (from, width, height);
}

juce::Rectangle<int> GhostGeometry::slideFrame (juce::Rectangle<int> from, juce::Rectangle<int> to, double e)
{
    // Each of x, y, width and height moves linearly; e.g. x from 0 to 100 at e 0.25 gives 25.
    const auto between = [e] (int a, int b) { return roundedToInt (a + e * ((double) b - a)); };
    return { between (from.getX(), to.getX()), between (from.getY(), to.getY()),
             between (from.getWidth(), to.getWidth()), between (from.getHeight(), to.getHeight()) };
}

} // namespace VORLIX
