/*
 * Copies the framework's display list into rounded DisplayInfo values and picks the display that
 * best holds a rectangle, judged by overlap area. current() asks the desktop. displayFor() works
 * on any list, so a stored rectangle can be matched against either a live list or a saved one.
 */
#include "persistence/DesktopDisplays.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

namespace VORLIX
{

namespace
{
juce::Rectangle<int> rounded (juce::Rectangle<double> r)
{
    // Position and size are each rounded on their own, so the right and bottom edges come from
    // rounded parts rather than from rounding the edge itself.
    return { juce::roundToInt (r.getX()), juce::roundToInt (r.getY()),
             juce::roundToInt (r.getWidth()), juce::roundToInt (r.getHeight()) };
}

juce::int64 overlapArea (juce::Rectangle<int> a, juce::Rectangle<int> b)
{
    // 64-bit edges: a rectangle read from a file may sit at the edge of the int range.
    const auto left = std::max ((juce::int64) a.getX(), (juce::int64) b.getX());
    const auto top = std::max ((juce::int64) a.getY(), (juce::int64) b.getY());
    const auto right = std::min ((juce::int64) a.getX() + a.getWidth(), (juce::int64) b.getX() + b.getWidth());
    const auto bottom = std::min ((juce::int64) a.getY() + a.getHeight(), (juce::int64) b.getY() + b.getHeight());
    // Disjoint or merely touching rectangles give 0. For example, a spanning x 0..100 and b
    // spanning x 100..200 give right = 100 and left = 100.
    if (right <= left || bottom <= top)
        return 0;
    return (right - left) * (bottom - top);
}
} // namespace

DisplayList DesktopDisplays::current()
{
    DisplayList list;
    for (const auto& d : juce::Desktop::getInstance().getDisplays().displays)
        list.push_back ({ rounded (d.totalArea.toDouble()), rounded (d.userArea.toDouble()), d.scale, d.isMain });
    return list;
}

std::optional<DisplayInfo> DesktopDisplays::displayFor (juce::Rectangle<int> r, const DisplayList& displays)
{
    std::optional<DisplayInfo> best;
    // Starting below zero means the first display is taken even when nothing overlaps, and `>=`
    // lets any later display with an equal overlap replace it.
    juce::int64 bestOverlap = -1;
    for (const auto& display : displays)
    {
        const auto overlap = overlapArea (r, display.totalArea);
        if (overlap >= bestOverlap)
        {
            best = display;
            bestOverlap = overlap;
        }
    }
    return best;
}

} // namespace VORLIX
