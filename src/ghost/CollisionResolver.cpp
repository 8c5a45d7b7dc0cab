#include "ghost/CollisionResolver.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>

namespace VORLIX
{

namespace
{
// Occupied rectangles come from other processes' files, so nothing about them can be trusted:
// every sum below is taken in 64 bits, where values of at most 2^31 cannot overflow.
struct Box
{
    int64_t x = 0, y = 0, w = 0, h = 0;
};

Box boxOf (juce::Rectangle<int> r)
{
    return { r.getX(), r.getY(), r.getWidth(), r.getHeight() };
}

struct Candidate
{
    int64_t x = 0, y = 0;
};

// Where candidates of the chosen size may go: x in [ax, maxX], y in [ay, maxY].
struct Frame
{
    int64_t ax = 0, ay = 0, maxX = 0, maxY = 0, w = 0, h = 0;

    Candidate limit (int64_t x, int64_t y) const
    {
        return { x < ax ? ax : std::min (x, maxX), y < ay ? ay : std::min (y, maxY) };
    }
};

// An area that reaches past the largest int coordinate is cut there, so every rectangle placed
// inside it stays representable; a negative size counts as empty.
Frame frameFor (juce::Rectangle<int> preferred, juce::Rectangle<int> area)
{
    const auto a = boxOf (area);
    const auto aw = std::min (std::max<int64_t> (a.w, 0), int64_t { INT_MAX } - a.x);
    const auto ah = std::min (std::max<int64_t> (a.h, 0), int64_t { INT_MAX } - a.y);

    Frame frame;
    frame.ax = a.x;
    frame.ay = a.y;
    frame.w = std::min (std::max<int64_t> (preferred.getWidth(), 0), aw);
    frame.h = std::min (std::max<int64_t> (preferred.getHeight(), 0), ah);
    frame.maxX = a.x + aw - frame.w;
    frame.maxY = a.y + ah - frame.h;
    return frame;
}

bool blocks (const Box& o)
{
    return o.w > 0 && o.h > 0;
}

bool isClear (Candidate c, const Frame& frame, const std::vector<Box>& occupied, int64_t gap)
{
    if (std::max<int64_t> (0, frame.w + 2 * gap) == 0 || std::max<int64_t> (0, frame.h + 2 * gap) == 0)
        return true;

    for (const auto& o : occupied)
        if (blocks (o) && c.x - gap < o.x + o.w && c.y - gap < o.y + o.h && o.x < c.x + frame.w + gap
            && o.y < c.y + frame.h + gap)
            return false;
    return true;
}

int64_t saturatingAdd (int64_t a, int64_t b)
{
    return a > std::numeric_limits<int64_t>::max() - b ? std::numeric_limits<int64_t>::max() : a + b;
}

// Total area shared with the occupied rectangles; stops counting once it exceeds `enough`.
int64_t overlapOf (Candidate c, const Frame& frame, const std::vector<Box>& occupied, int64_t enough)
{
    int64_t total = 0;
    for (const auto& o : occupied)
    {
        if (! blocks (o))
            continue;
        const auto width = std::min (c.x + frame.w, o.x + o.w) - std::max (c.x, o.x);
        const auto height = std::min (c.y + frame.h, o.y + o.h) - std::max (c.y, o.y);
        if (width > 0 && height > 0)
            total = saturatingAdd (total, width * height);
        if (total > enough)
            break;
    }
    return total;
}

// Squared distance between the centres; both add the same half size, so it cancels out.
double distanceBetween (Candidate c, Candidate base)
{
    const auto dx = static_cast<double> (c.x - base.x);
    const auto dy = static_cast<double> (c.y - base.y);
    return dx * dx + dy * dy;
}

// Grid positions are 16 px apart; only an area far larger than any display (more positions than
// an 8K screen has for a tiny ghost) gets a coarser step, so that no input can make the scan hang.
int64_t gridStepFor (const Frame& frame)
{
    constexpr int64_t maximumPositions = int64_t { 1 } << 18;
    int64_t step = 16;
    for (;;)
    {
        const auto columns = (frame.maxX - frame.ax) / step + 1;
        const auto rows = (frame.maxY - frame.ay) / step + 1;
        if (columns <= maximumPositions / rows)
            return step;
        step *= 2;
    }
}

std::vector<Candidate> candidatesFor (Candidate base, const Frame& frame, const std::vector<Box>& occupied, int64_t gap)
{
    const auto step = gridStepFor (frame);
    const auto gridSize = ((frame.maxX - frame.ax) / step + 1) * ((frame.maxY - frame.ay) / step + 1);

    std::vector<Candidate> candidates;
    candidates.reserve (1 + 8 * occupied.size() + static_cast<size_t> (std::max<int64_t> (gridSize, 4096)));
    candidates.push_back (base);

    for (const auto& o : occupied)
    {
        const auto left = o.x - frame.w - gap;
        const auto right = o.x + o.w + gap;
        const auto above = o.y - frame.h - gap;
        const auto below = o.y + o.h + gap;
        for (const auto& c : { Candidate { left, base.y }, Candidate { right, base.y }, Candidate { base.x, above },
                               Candidate { base.x, below }, Candidate { left, above }, Candidate { left, below },
                               Candidate { right, above }, Candidate { right, below } })
            candidates.push_back (frame.limit (c.x, c.y));
    }

    for (auto y = frame.ay; y <= frame.maxY; y += step)
        for (auto x = frame.ax; x <= frame.maxX; x += step)
            candidates.push_back ({ x, y });

    return candidates;
}

PlacementResult resultFor (Candidate c, const Frame& frame, juce::Rectangle<int> preferred, bool overlapping)
{
    const juce::Rectangle<int> bounds (static_cast<int> (c.x), static_cast<int> (c.y),
                                       static_cast<int> (frame.w), static_cast<int> (frame.h));
    return { bounds, bounds != preferred, overlapping };
}
} // namespace

PlacementResult CollisionResolver::nearestAvailable (juce::Rectangle<int> preferred,
                                                     const std::vector<juce::Rectangle<int>>& occupied,
                                                     juce::Rectangle<int> area,
                                                     int gap)
{
    const auto frame = frameFor (preferred, area);
    const auto base = frame.limit (preferred.getX(), preferred.getY());
    const int64_t g = gap;

    std::vector<Box> boxes;
    boxes.reserve (occupied.size());
    for (const auto& r : occupied)
        boxes.push_back (boxOf (r));

    if (isClear (base, frame, boxes, g))
        return resultFor (base, frame, preferred, false);

    const auto candidates = candidatesFor (base, frame, boxes, g);

    // Nearest clear candidate; of equal distances the earlier one. The distance is cheap, so the
    // clear test runs only for candidates that would win.
    const Candidate* nearest = nullptr;
    auto nearestDistance = std::numeric_limits<double>::infinity();
    for (const auto& c : candidates)
    {
        const auto distance = distanceBetween (c, base);
        if (distance < nearestDistance && isClear (c, frame, boxes, g))
        {
            nearest = &c;
            nearestDistance = distance;
        }
    }
    if (nearest != nullptr)
        return resultFor (*nearest, frame, preferred, false);

    // Nothing is clear: least total overlap, then the smaller distance, then the earlier candidate.
    const Candidate* least = &candidates.front();
    auto leastOverlap = overlapOf (*least, frame, boxes, std::numeric_limits<int64_t>::max());
    auto leastDistance = distanceBetween (*least, base);
    for (const auto& c : candidates)
    {
        const auto overlap = overlapOf (c, frame, boxes, leastOverlap);
        if (overlap > leastOverlap)
            continue;
        const auto distance = distanceBetween (c, base);
        if (overlap < leastOverlap || distance < leastDistance)
        {
            least = &c;
            leastOverlap = overlap;
            leastDistance = distance;
        }
    }
    return resultFor (*least, frame, preferred, true);
}

} // namespace VORLIX
