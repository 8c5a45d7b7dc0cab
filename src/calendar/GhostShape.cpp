#include "calendar/GhostShape.h"

#include <cmath>
#include <vector>

namespace VORLIX
{

namespace
{
/** A half-open run of pixel columns [from, to) on one row; empty when from >= to. */
struct Span
{
    int from = 0, to = 0;
    bool isEmpty() const noexcept { return from >= to; }
    bool operator== (const Span& other) const noexcept { return from == other.from && to == other.to; }
};

struct RoundedBox
{
    double x, y, w, h, r;
};

/** The columns whose pixel centres lie inside `box` on the row whose centre is `yc`. */
Span rowOf (const RoundedBox& box, double yc)
{
    if (box.w <= 0.0 || box.h <= 0.0 || yc < box.y || yc >= box.y + box.h)
        return {};
    const double r = juce::jlimit (0.0, juce::jmin (box.w, box.h) / 2.0, box.r);
    double d = 0.0;
    if (yc < box.y + r)
        d = box.y + r - yc;
    else if (yc > box.y + box.h - r)
        d = yc - (box.y + box.h - r);
    const double inset = r - std::sqrt (juce::jmax (0.0, r * r - d * d));
    // Pixel x is inside when its centre x + 0.5 lies in [left, right).
    const auto from = static_cast<int> (std::ceil (box.x + inset - 0.5));
    const auto to = static_cast<int> (std::ceil (box.x + box.w - inset - 0.5));
    return { from, to };
}

/** The outer span minus the inner one: up to two runs. */
std::vector<Span> ringRow (Span outer, Span inner)
{
    if (outer.isEmpty())
        return {};
    if (inner.isEmpty() || inner.to <= outer.from || inner.from >= outer.to)
        return { outer };
    std::vector<Span> runs;
    if (inner.from > outer.from)
        runs.push_back ({ outer.from, inner.from });
    if (outer.to > inner.to)
        runs.push_back ({ inner.to, outer.to });
    return runs;
}
} // namespace

juce::RectangleList<int> GhostShape::ring (int width, int height, double radius, double thickness)
{
    juce::RectangleList<int> result;
    if (width <= 0 || height <= 0 || thickness <= 0.0)
        return result;

    const RoundedBox outer { 0.0, 0.0, (double) width, (double) height, radius + thickness / 2.0 };
    const RoundedBox inner { thickness, thickness, width - 2.0 * thickness, height - 2.0 * thickness,
                             juce::jmax (0.0, radius - thickness / 2.0) };

    // Rows with the same runs are merged into one rectangle per run, so a ring of any size is a few
    // dozen rectangles: the straight sides are one rectangle each.
    std::vector<Span> runs;
    int runsStart = 0;
    auto flush = [&] (int rowEnd) {
        for (const auto& s : runs)
            result.addWithoutMerging ({ s.from, runsStart, s.to - s.from, rowEnd - runsStart });
    };
    for (int y = 0; y < height; ++y)
    {
        const double yc = y + 0.5;
        auto row = ringRow (rowOf (outer, yc), rowOf (inner, yc));
        if (row != runs)
        {
            flush (y);
            runs = std::move (row);
            runsStart = y;
        }
    }
    flush (height);
    return result;
}

juce::Rectangle<int> GhostShape::physicalBox (juce::Rectangle<int> labelBox, double scale)
{
    const auto r = labelBox.toDouble() * scale;
    const auto x0 = static_cast<int> (std::floor (r.getX()));
    const auto y0 = static_cast<int> (std::floor (r.getY()));
    const auto x1 = static_cast<int> (std::ceil (r.getRight()));
    const auto y1 = static_cast<int> (std::ceil (r.getBottom()));
    return { x0, y0, x1 - x0, y1 - y0 };
}

juce::RectangleList<int> GhostShape::region (juce::Rectangle<int> logicalSize, const Settings& settings,
                                             juce::Rectangle<int> labelBox, double scale)
{
    juce::RectangleList<int> result;
    if (settings.borderEnabled)
        result = ring (juce::roundToInt (logicalSize.getWidth() * scale), juce::roundToInt (logicalSize.getHeight() * scale),
                       cornerRadius * scale, settings.borderWidth * scale);
    if (settings.labelEnabled && ! labelBox.isEmpty())
        result.add (physicalBox (labelBox, scale));
    return result;
}

} // namespace VORLIX
