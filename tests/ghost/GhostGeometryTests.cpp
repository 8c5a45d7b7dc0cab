/*
 * Checks the pure rectangle arithmetic behind ghosts: sizing a ghost from the full window,
 * centring and shrinking about a centre, fitting a rectangle inside a work area, and picking the
 * display a rectangle overlaps most. It also checks the easing curves and frames that drive the
 * shrink and slide animations. Most checks are tables of named rows with their expected
 * rectangles, including rows for empty, negative, not-a-number and near-int-limit inputs, so each
 * result can be traced by hand.
 */
#include "ghost/GhostGeometry.h"
#include "ghost/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace VORLIX
{
namespace
{
using Rect = juce::Rectangle<int>;

// Smallest ghost width and height, shared by most rows below.
const ApplicationDescriptor::Size calendarGhostMinimum { 72, 48 };

// Builds a DisplayInfo from its total and user areas; the last flag is left false and the scale
// defaults to 1.
DisplayInfo display (Rect total, Rect user, double scale = 1.0)
{
    return { total, user, scale, false };
}

//==============================================================================
struct GhostRectCase
{
    const char* name;
    Rect fullWindow;
    double ghostScale;
    ApplicationDescriptor::Size minimum;
    Rect expected;
};

void PrintTo (const GhostRectCase& c, std::ostream* os) { *os << c.name; }

class GhostRectFor : public ::testing::TestWithParam<GhostRectCase> {};

TEST_P (GhostRectFor, ScalesAndCentresOnTheFullWindow)
{
    const auto& c = GetParam();
    EXPECT_EQ (GhostGeometry::ghostRectFor (c.fullWindow, c.ghostScale, c.minimum), c.expected) << c.name;
}

// Each row scales the window, then centres the result with halves truncated. For example, 640×700
// at 0.5 is 320×350 at 320 − 160 = 160 and 350 − 175 = 175. At 100×60 the scaled height 30 is
// under the 48 minimum, so the scale rises to 48/60 = 0.8, giving 80×48 at 50 − 40 = 10 and 30 −
// 24 = 6. A 641×701 window scales to 320.5×350.5, expected as 320×350. A NaN scale gives exactly
// 72×48 at 324, 216.
INSTANTIATE_TEST_SUITE_P (
    Cases, GhostRectFor,
    ::testing::Values (
        GhostRectCase { "half of the calendar", { 0, 0, 640, 700 }, 0.5, calendarGhostMinimum, { 160, 175, 320, 350 } },
        GhostRectCase { "offset window keeps its centre", { 776, 49, 640, 700 }, 0.5, calendarGhostMinimum, { 936, 224, 320, 350 } },
        GhostRectCase { "minimum height raises the scale", { 0, 0, 100, 60 }, 0.5, calendarGhostMinimum, { 10, 6, 80, 48 } },
        GhostRectCase { "minimum width raises the scale", { 0, 0, 90, 400 }, 0.1, calendarGhostMinimum, { 9, 40, 72, 320 } },
        GhostRectCase { "rounding of the scaled size", { 0, 0, 641, 701 }, 0.5, calendarGhostMinimum, { 160, 175, 320, 350 } },
        GhostRectCase { "empty window", { 5, 5, 0, 0 }, 0.5, calendarGhostMinimum, {} },
        GhostRectCase { "zero height", { 5, 5, 300, 0 }, 0.5, calendarGhostMinimum, {} },
        GhostRectCase { "negative width", { 5, 5, -300, 200 }, 0.5, calendarGhostMinimum, {} },
        GhostRectCase { "minimum of zero counts as one", { 0, 0, 10, 10 }, 0.1, { 0, -5 }, { 5, 5, 1, 1 } },
        GhostRectCase { "scale that is not a number falls back to the minimum", { 0, 0, 720, 480 },
                        std::numeric_limits<double>::quiet_NaN(), calendarGhostMinimum, { 324, 216, 72, 48 } }),
    [] (const auto& info) { return test::caseName (info.param.name); });

// The window's right edge already lies past the int range. The ghost keeps 100 × 0.8 = 80 of
// height and a positive width, and its left edge is clamped to the largest int instead of wrapping
// negative.
TEST (GhostGeometry, GhostOfAHugeWindowStaysInsideTheIntRange)
{
    const Rect huge { std::numeric_limits<int>::max() - 10, 0, std::numeric_limits<int>::max(), 100 };
    const auto ghost = GhostGeometry::ghostRectFor (huge, 0.8, calendarGhostMinimum);
    EXPECT_GT (ghost.getWidth(), 0);
    EXPECT_EQ (ghost.getHeight(), 80);
    EXPECT_EQ (ghost.getX(), std::numeric_limits<int>::max()); // the centre lies beyond the range: pinned to its end
}

//==============================================================================
struct CentreCase
{
    Rect r;
    int width, height;
    Rect expected;
};

// The centre is x + width/2, and the new left edge is that centre minus the new width/2, each half
// truncated toward zero. The last row shows a larger size centring to negative coordinates: 50 −
// 150 = −100 and 50 − 100 = −50.
TEST (GhostGeometry, CentredOnUsesHalvesTruncatedTowardZero)
{
    const CentreCase cases[] = {
        { { 0, 0, 640, 700 }, 614, 672, { 13, 14, 614, 672 } },
        { { 10, 20, 5, 7 }, 2, 2, { 11, 22, 2, 2 } },       // 10 + 2 - 1, 20 + 3 - 1
        { { -10, -20, 5, 7 }, 3, 3, { -9, -18, 3, 3 } },    // -10 + 2 - 1, -20 + 3 - 1
        { { 0, 0, 100, 100 }, 300, 200, { -100, -50, 300, 200 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (GhostGeometry::centredOn (c.r, c.width, c.height), c.expected) << c.r.toString();
}

// 640 × 0.96 = 614.4 gives 614, and 700 × 0.96 = 672. Centred, that is 320 − 307 = 13 and 350 −
// 336 = 14; the offset row adds the same 13 and 14 to 776 and 49.
TEST (GhostGeometry, ShrunkAboutCentreIsNinetySixPercent)
{
    EXPECT_EQ (GhostGeometry::shrunkAboutCentre ({ 0, 0, 640, 700 }), Rect (13, 14, 614, 672));
    EXPECT_EQ (GhostGeometry::shrunkAboutCentre ({ 776, 49, 640, 700 }), Rect (789, 63, 614, 672));
    EXPECT_EQ (GhostGeometry::shrunkAboutCentre ({ 0, 0, 0, 0 }), Rect (0, 0, 0, 0));
}

//==============================================================================
struct FitCase
{
    const char* name;
    Rect r;
    Rect area;
    Rect expected;
};

// The area spans x 0 to 1440 and y 25 to 900. Past the right edge a rectangle moves to 1440 − 320
// = 1120, and below the bottom to 900 − 350 = 550. One wider than the area is first cut to 1440
// and then set at x 0. An empty area returns the area itself, and coordinates at the int limits
// move in without overflow, to 1340 and 25.
TEST (GhostGeometry, ConstrainedWithinShrinksThenMovesInside)
{
    const Rect area { 0, 25, 1440, 875 };
    const FitCase cases[] = {
        { "inside stays", { 100, 100, 320, 350 }, area, { 100, 100, 320, 350 } },
        { "off the left edge", { -50, 100, 320, 350 }, area, { 0, 100, 320, 350 } },
        { "off the right edge", { 1300, 100, 320, 350 }, area, { 1120, 100, 320, 350 } },
        { "above the top", { 100, 0, 320, 350 }, area, { 100, 25, 320, 350 } },
        { "below the bottom", { 100, 800, 320, 350 }, area, { 100, 550, 320, 350 } },
        { "wider than the area", { 300, 100, 2000, 350 }, area, { 0, 100, 1440, 350 } },
        { "larger than the area both ways", { -700, -700, 3000, 3000 }, area, { 0, 25, 1440, 875 } },
        { "area away from the origin", { 0, 0, 100, 100 }, { 1440, 0, 1024, 768 }, { 1440, 0, 100, 100 } },
        { "empty area", { 50, 60, 100, 100 }, { 10, 10, 0, 0 }, { 10, 10, 0, 0 } },
        { "edges near the int limits", { std::numeric_limits<int>::max() - 5, std::numeric_limits<int>::min() + 5, 100, 100 },
          area, { 1340, 25, 100, 100 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (GhostGeometry::constrainedWithin (c.r, c.area), c.expected) << c.name;
}

//==============================================================================
TEST (GhostGeometry, OverlapOfHugeRectanglesDoesNotOverflow)
{
    // Both overlaps exceed the int range; a 32-bit product would wrap and pick the wrong display.
    const DisplayList displays {
        display ({ 0, 0, 2000000000, 2000000000 }, { 0, 0, 100, 100 }),
        display ({ -2000000000, 0, 2000000000, 2000000000 }, { -100, 0, 100, 100 }),
    };
    // This rectangle overlaps the first display by about (2e9 − 1000) × 2e9 and the second by only
    // 1000 × 2e9. The first display must win, and its user area, not its total area, is returned.
    const Rect r { -1000, 0, 2000000000, 2000000000 };
    EXPECT_EQ (GhostGeometry::userAreaFor (r, displays), Rect (0, 0, 100, 100));
}

TEST (GhostGeometry, UserAreaAndPlacementWithAndWithoutDisplays)
{
    const DisplayList displays { display ({ 0, 0, 1440, 900 }, { 0, 25, 1440, 875 }, 2.0) };

    // A rectangle on a display gives that display's user area. With no displays the result falls
    // back to a 1920×1080 area at the origin.
    EXPECT_EQ (GhostGeometry::userAreaFor ({ 10, 10, 100, 100 }, displays), Rect (0, 25, 1440, 875));
    EXPECT_EQ (GhostGeometry::userAreaFor ({ 10, 10, 100, 100 }, {}), Rect (0, 0, 1920, 1080));

    const auto placed = GhostGeometry::placementFor ({ 936, 224, 320, 350 }, displays);
    EXPECT_TRUE (placed.valid);
    EXPECT_EQ (placed.bounds, Rect (936, 224, 320, 350));
    EXPECT_EQ (placed.displayBounds, Rect (0, 0, 1440, 900));
    EXPECT_DOUBLE_EQ (placed.displayScale, 2.0);

    // Without displays a placement stays valid but carries an empty display rectangle and a scale
    // of 1. Only a zero or negative size makes a placement invalid.
    const auto withoutDisplay = GhostGeometry::placementFor ({ 936, 224, 320, 350 }, {});
    EXPECT_TRUE (withoutDisplay.valid);
    EXPECT_EQ (withoutDisplay.displayBounds, Rect());
    EXPECT_DOUBLE_EQ (withoutDisplay.displayScale, 1.0);

    EXPECT_FALSE (GhostGeometry::placementFor ({ 5, 5, 0, 10 }, displays).valid);
    EXPECT_FALSE (GhostGeometry::placementFor ({ 5, 5, 10, -1 }, displays).valid);
}

//==============================================================================
TEST (GhostGeometry, EasingCurves)
{
    // Fixed midpoints: the shrink curve gives 0.1875 halfway through, and the grow curve gives
    // exactly 0.5.
    EXPECT_DOUBLE_EQ (GhostGeometry::shrinkEasing (0.5), 0.1875);
    EXPECT_DOUBLE_EQ (GhostGeometry::growEasing (0.5), 0.5);

    for (auto* easing : { &GhostGeometry::shrinkEasing, &GhostGeometry::growEasing })
    {
        EXPECT_DOUBLE_EQ (easing (0.0), 0.0);
        EXPECT_DOUBLE_EQ (easing (1.0), 1.0);
        // Zero slope at both ends.
        const double h = 1e-4;
        // easing(h)/h approximates the slope at 0, and (1 − easing(1 − h))/h the slope at 1; both
        // must be under 1e-3.
        EXPECT_LT (easing (h) / h, 1e-3);
        EXPECT_LT ((1.0 - easing (1.0 - h)) / h, 1e-3);
        // Never backwards, and out-of-range progress is held at the ends.
        for (int i = 1; i <= 100; ++i)
            EXPECT_GE (easing (i / 100.0), easing ((i - 1) / 100.0)) << i;
        EXPECT_DOUBLE_EQ (easing (-0.5), 0.0);
        EXPECT_DOUBLE_EQ (easing (3.0), 1.0);
        EXPECT_DOUBLE_EQ (easing (std::numeric_limits<double>::quiet_NaN()), 0.0);
    }
}

TEST (GhostGeometry, AnimationFrames)
{
    const Rect from { 13, 14, 614, 672 };
    const Rect to { 160, 175, 320, 350 };

    // Shrink: only the size moves; the frame stays centred on where the shrink began.
    EXPECT_EQ (GhostGeometry::shrinkFrame (from, to, 0.0), from);
    // At progress 0.1875 the width is 614 − 294 × 0.1875 = 558.875, rounded to 559, and the height
    // is 672 − 322 × 0.1875 = 611.625, rounded to 612. Centred on the start's centre (320, 350)
    // with truncated halves, that gives 320 − 279 = 41 and 350 − 306 = 44.
    EXPECT_EQ (GhostGeometry::shrinkFrame (from, to, 0.1875), Rect (41, 44, 559, 612));
    EXPECT_EQ (GhostGeometry::shrinkFrame (from, to, 1.0), to);

    // Slide: every edge moves; 136.5 rounds to the even neighbour, as the framework rounds.
    const Rect ghost { 936, 224, 320, 350 };
    const Rect window { 776, 49, 640, 700 };
    EXPECT_EQ (GhostGeometry::slideFrame (ghost, window, 0.0), ghost);
    // Halfway from 936 to 776 is 856, and from 224 to 49 is 136.5, held at 136. The size halfway
    // between 320×350 and 640×700 is 480×525.
    EXPECT_EQ (GhostGeometry::slideFrame (ghost, window, 0.5), Rect (856, 136, 480, 525));
    EXPECT_EQ (GhostGeometry::slideFrame (ghost, window, 1.0), window);
}

} // namespace
} // namespace VORLIX
