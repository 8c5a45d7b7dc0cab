/*
 * Tests CollisionResolver::nearestAvailable, which takes a preferred rectangle, the occupied
 * rectangles, an area and a gap, and returns bounds plus two flags: changed and overlapping. Most
 * tests are tables of expected placements run through expectPlacements. Between them they cover
 * moving into the area, ignoring rectangles without area, the exact gap boundary, tie order
 * between sides, corner and grid positions, and least overlap when nothing is clear. Hostile
 * integer extremes are checked only against bounds computed in 64 bits. Random layouts are checked
 * against an independent brute force over a 16 px grid.
 */
#include "ghost/CollisionResolver.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace VORLIX
{
namespace
{

using Rect = juce::Rectangle<int>;
// Every expected rectangle below is computed with this gap, e.g. "right, 12 px" puts the occupied
// rectangle at x 312 = ghost right edge 300 + 12.
constexpr int gap = 12;

// Rectangles are compared as strings so that a failure prints both positions and sizes readably.
std::string describe (Rect r)
{
    return r.toString().toStdString();
}

// One table row: the name printed on failure, the resolver's inputs except the gap, and the bounds
// and flags it must return.
struct PlacementCase
{
    const char* name;
    Rect preferred;
    std::vector<Rect> occupied;
    Rect area;
    Rect expected;
    bool changed;
    bool overlapping;
};

// EXPECT rather than ASSERT, so every failing row in a table is reported, not only the first.
void expectPlacements (const std::vector<PlacementCase>& cases)
{
    for (const auto& c : cases)
    {
        const auto result = CollisionResolver::nearestAvailable (c.preferred, c.occupied, c.area, gap);
        EXPECT_EQ (describe (result.bounds), describe (c.expected)) << c.name;
        EXPECT_EQ (result.changed, c.changed) << c.name;
        EXPECT_EQ (result.overlapping, c.overlapping) << c.name;
    }
}

const Rect screen { 0, 0, 1920, 1080 };

// E.g. "past the right and bottom": 1800 + 320 > 1920, so x becomes 1920 − 320 = 1600 and y 1080 −
// 350 = 730. An oversized spot is cut to the area, and an area away from the origin moves x from 0
// to 1920.
TEST (CollisionResolverTest, WithNothingInTheWayTheSpotIsOnlyMovedIntoTheArea)
{
    expectPlacements ({
        { "inside", { 100, 100, 320, 350 }, {}, screen, { 100, 100, 320, 350 }, false, false },
        { "touching the far corner", { 1600, 730, 320, 350 }, {}, screen, { 1600, 730, 320, 350 }, false, false },
        { "past the left and top", { -50, -20, 320, 350 }, {}, screen, { 0, 0, 320, 350 }, true, false },
        { "past the right and bottom", { 1800, 1000, 320, 350 }, {}, screen, { 1600, 730, 320, 350 }, true, false },
        { "wider than the area", { -50, 10, 3000, 300 }, {}, screen, { 0, 10, 1920, 300 }, true, false },
        { "larger than the area", { 500, 500, 4000, 4000 }, {}, screen, { 0, 0, 1920, 1080 }, true, false },
        { "area away from the origin", { 0, 0, 100, 100 }, {}, { 1920, -200, 1280, 800 }, { 1920, 0, 100, 100 }, true, false },
    });
}

// A zero or negative width or height never blocks, so the preferred spot is kept unchanged.
TEST (CollisionResolverTest, OccupiedRectanglesWithoutAreaNeverBlock)
{
    const Rect preferred { 100, 100, 200, 100 };
    expectPlacements ({
        { "zero width", preferred, { { 150, 120, 0, 50 } }, screen, preferred, false, false },
        { "zero height", preferred, { { 150, 120, 50, 0 } }, screen, preferred, false, false },
        { "negative width", preferred, { { 250, 120, -100, 50 } }, screen, preferred, false, false },
        { "negative height", preferred, { { 150, 180, 50, -70 } }, screen, preferred, false, false },
    });
}

// The ghost expanded by the gap spans 88..312 by 88..212. An occupied rectangle is clear only if
// it starts at or beyond those edges, e.g. a rectangle at x 38 with width 50 ends at 88.
TEST (CollisionResolverTest, ExactlyTheGapAwayIsClearOnePixelLessIsNot)
{
    // The ghost spans x 100..300 and y 100..200.
    const Rect preferred { 100, 100, 200, 100 };
    // Each case has a single occupied rectangle and says whether the preferred spot should survive
    // it.
    struct Case { const char* name; Rect occupied; bool clear; };
    const Case cases[] = {
        { "right, 12 px", { 312, 100, 50, 50 }, true },     { "right, 11 px", { 311, 100, 50, 50 }, false },
        { "left, 12 px", { 38, 100, 50, 50 }, true },       { "left, 11 px", { 39, 100, 50, 50 }, false },
        { "above, 12 px", { 100, 38, 50, 50 }, true },      { "above, 11 px", { 100, 39, 50, 50 }, false },
        { "below, 12 px", { 100, 212, 50, 50 }, true },     { "below, 11 px", { 100, 211, 50, 50 }, false },
        { "diagonal, 12 px", { 312, 212, 5, 5 }, true },    { "diagonal, 11 px", { 311, 211, 5, 5 }, false },
        { "only x within 11 px", { 311, 250, 50, 50 }, true },
    };
    for (const auto& c : cases)
    {
        const auto result = CollisionResolver::nearestAvailable (preferred, { c.occupied }, screen, gap);
        EXPECT_EQ (result.bounds == preferred, c.clear) << c.name << ": " << describe (result.bounds);
        EXPECT_EQ (result.changed, ! c.clear) << c.name;
        EXPECT_FALSE (result.overlapping) << c.name;
        if (! c.clear)
        {
            // When the ghost is moved, the new spot itself must keep the full gap from the
            // blocker.
            EXPECT_FALSE (result.bounds.expanded (gap).intersects (c.occupied)) << c.name;
        }
    }
}

// The left spot is 400 − 12 − 100 = 288 and the right spot is 500 + 12 = 512, both 112 px away.
// Areas starting at x 350 rule out 288, and narrower areas rule out the sides. In the last row the
// block spans x 350..500: left would be at 238, 162 px away, while right stays 112 px away and so
// wins over the order.
TEST (CollisionResolverTest, AroundOneRectangleTheFirstListedOfEqualDistancesWins)
{
    // The occupied rectangle is exactly where the ghost wants to be; the four side positions are
    // all 112 px away, so the order left, right, above, below decides among those still clear.
    const Rect preferred { 400, 400, 100, 100 };
    // The single occupied rectangle is the preferred spot itself.
    const std::vector<Rect> same { preferred };
    expectPlacements ({
        { "left first", preferred, same, { 0, 0, 1000, 1000 }, { 288, 400, 100, 100 }, true, false },
        { "right when the area cuts off the left", preferred, same, { 350, 0, 1000, 1000 }, { 512, 400, 100, 100 }, true, false },
        { "above when the area cuts off both sides", preferred, same, { 350, 0, 250, 1000 }, { 400, 288, 100, 100 }, true, false },
        { "below when only that is left", preferred, same, { 350, 350, 250, 1000 }, { 400, 512, 100, 100 }, true, false },
        { "a nearer side beats the order", preferred, { { 350, 380, 150, 200 } }, { 0, 0, 1000, 1000 },
          { 512, 400, 100, 100 }, true, false },
    });
}

// The pocket spans x 500..700 below y 600, so a clear 100 px ghost needs x 512..588 and y ≥ 612.
// The expected y of 624 is the first 16 px grid step past 612, and 512 is itself on the grid. In
// the corner case, 212 = 200 + 12, just below-right of the first block.
TEST (CollisionResolverTest, CornerAndGridPositionsWhenTheSidesAreTaken)
{
    // A pocket at the bottom between two blocks, below a band across the top: the corner of the
    // left block is clear but far down; the grid finds the nearer spot at the pocket's top.
    const std::vector<Rect> pocket { { 0, 0, 1000, 600 }, { 0, 600, 500, 400 }, { 700, 600, 300, 400 } };
    // Blocks right of and below the ghost's row and column leave the corner below-right of the
    // first block as the only clear spot that near.
    const std::vector<Rect> corner { { 0, 0, 200, 200 }, { 320, 0, 80, 200 }, { 0, 320, 200, 80 } };
    expectPlacements ({
        { "grid", { 450, 450, 100, 100 }, pocket, { 0, 0, 1000, 1000 }, { 512, 624, 100, 100 }, true, false },
        { "corner", { 50, 50, 100, 100 }, corner, { 0, 0, 400, 400 }, { 212, 212, 100, 100 }, true, false },
    });
}

// With "all covered", every spot overlaps the whole screen equally, so the nearest one, the spot
// constrained into the area, wins. That gives changed false but overlapping true; for 1700 the
// spot is moved to 1920 − 320 = 1600.
TEST (CollisionResolverTest, WithoutAClearSpotTheLeastOverlapWins)
{
    // The area is 300 x 100 and the ghost 100 x 100, so every spot lies within 12 px of the block.
    const Rect narrow { 0, 0, 300, 100 };
    const Rect preferred { 100, 0, 100, 100 };
    const Rect block { 100, 0, 100, 100 };
    expectPlacements ({
        { "equal overlap and distance: earlier candidate", preferred, { block }, narrow, { 0, 0, 100, 100 }, true, true },
        { "less overlap beats the earlier candidate", preferred, { block, { 0, 0, 30, 100 } }, narrow,
          { 200, 0, 100, 100 }, true, true },
        { "overlap counts every rectangle", preferred, { block, { 0, 0, 30, 100 }, { 250, 0, 50, 50 }, { 250, 50, 50, 50 } },
          narrow, { 16, 0, 100, 100 }, true, true },
        { "all covered: the nearest of equal overlaps is the base", { 500, 300, 320, 350 }, { screen }, screen,
          { 500, 300, 320, 350 }, false, true },
        { "all covered and moved into the area", { 1700, 300, 320, 350 }, { screen }, screen,
          { 1600, 300, 320, 350 }, true, true },
        { "zero-size rectangles add no overlap", preferred, { block, { 10, 10, 0, 80 }, { 10, 10, 80, 0 } }, narrow,
          { 0, 0, 100, 100 }, true, true },
    });
}

//==============================================================================
// Rectangles in the shared files come from other processes: no value may overflow, hang or put
// the result outside the area.
TEST (CollisionResolverTest, HostileRectanglesKeepTheResultInsideTheArea)
{
    // Each case carries its own gap so that extreme gaps can be tried as well.
    struct Case { const char* name; Rect preferred; std::vector<Rect> occupied; Rect area; int gapToUse; };
    const std::vector<Case> cases {
        { "huge x and width", { 100, 100, 320, 350 }, { { INT_MAX - 5, 0, INT_MAX, INT_MAX } }, screen, gap },
        { "two-billion width across the area", { 100, 100, 320, 350 }, { { -1000000000, 0, 2000000000, 500 } }, screen, gap },
        { "most negative corner", { 100, 100, 320, 350 }, { { INT_MIN, INT_MIN, INT_MAX, INT_MAX } }, screen, gap },
        { "covering everything from the minimum", { 100, 100, 320, 350 },
          { { INT_MIN, INT_MIN, INT_MAX, INT_MAX }, { -1, -1, INT_MAX, INT_MAX } }, screen, gap },
        { "negative sizes", { 100, 100, 320, 350 }, { { 500, 500, INT_MIN, INT_MIN }, { 0, 0, -5, 7 } }, screen, gap },
        { "preferred at the extremes", { INT_MAX, INT_MIN, INT_MAX, INT_MAX }, { { 0, 0, 100, 100 } }, screen, gap },
        { "preferred with a negative size", { 100, 100, -320, INT_MIN }, { { 0, 0, 1920, 1080 } }, screen, gap },
        { "area at the largest coordinates", { INT_MAX - 50, INT_MAX - 50, 320, 350 }, { { INT_MAX - 200, INT_MAX - 200, 100, 100 } },
          { INT_MAX - 1000, INT_MAX - 1000, 1000, 1000 }, gap },
        { "area reaching past the largest coordinate", { 0, 0, 320, 350 }, { { INT_MAX - 10, 0, 10, 10 } },
          { INT_MAX - 100, 0, 1000, 1000 }, gap },
        { "enormous gap", { 100, 100, 320, 350 }, { { 1000, 500, 10, 10 } }, screen, INT_MAX },
        { "most negative gap", { 100, 100, 320, 350 }, { { 100, 100, 320, 350 } }, screen, INT_MIN },
        { "huge area", { 0, 0, 1, 1 }, { { 0, 0, INT_MAX, INT_MAX }, { INT_MIN, INT_MIN, INT_MAX, INT_MAX } },
          { INT_MIN, INT_MIN, INT_MAX, INT_MAX }, gap },
    };
    for (const auto& c : cases)
    {
        const auto result = CollisionResolver::nearestAvailable (c.preferred, c.occupied, c.area, c.gapToUse);
        const auto& b = result.bounds;
        // The area's right and bottom are computed in 64 bits, because e.g. INT_MAX − 100 + 1000
        // overflows an int.
        const auto right = static_cast<juce::int64> (c.area.getX()) + c.area.getWidth();
        const auto bottom = static_cast<juce::int64> (c.area.getY()) + c.area.getHeight();
        EXPECT_GE (b.getWidth(), 0) << c.name;
        EXPECT_GE (b.getHeight(), 0) << c.name;
        EXPECT_GE (b.getX(), c.area.getX()) << c.name;
        EXPECT_GE (b.getY(), c.area.getY()) << c.name;
        EXPECT_LE (static_cast<juce::int64> (b.getX()) + b.getWidth(), right) << c.name;
        EXPECT_LE (static_cast<juce::int64> (b.getY()) + b.getHeight(), bottom) << c.name;
        // The result may shrink to fit but never grows; a negative preferred size counts as zero.
        EXPECT_LE (b.getWidth(), std::max (0, c.preferred.getWidth())) << c.name;
        EXPECT_LE (b.getHeight(), std::max (0, c.preferred.getHeight())) << c.name;
    }
}

// A zero or negative area size leaves no room, so the result is empty at the area's top-left (10,
// 20) and counts as changed.
TEST (CollisionResolverTest, AnEmptyAreaGivesAnEmptyRectangleAtItsCorner)
{
    struct Case { Rect area; };
    const Case cases[] = { { { 10, 20, 0, 0 } }, { { 10, 20, -100, 50 } }, { { 10, 20, 50, INT_MIN } } };
    for (const auto& c : cases)
    {
        const auto result = CollisionResolver::nearestAvailable ({ 500, 500, 100, 100 }, { { 0, 0, 50, 50 } }, c.area, gap);
        EXPECT_EQ (result.bounds.getPosition(), juce::Point<int> (10, 20)) << describe (c.area);
        EXPECT_TRUE (result.bounds.isEmpty()) << describe (c.area);
        EXPECT_TRUE (result.changed);
    }
}

//==============================================================================
// Random layouts checked against what any answer must satisfy, computed here independently with
// the framework's rectangle operations: the result lies in the area, a clear result keeps the gap
// and no clear 16 px grid position is nearer, and an overlapping result means no grid position
// was clear.
class RandomLayoutTest : public ::testing::Test
{
protected:
    // The rule the resolver must keep, written independently: the candidate grown by the gap on
    // every side touches no occupied rectangle.
    static bool isClear (Rect candidate, const std::vector<Rect>& occupied)
    {
        const auto expanded = candidate.expanded (gap);
        for (const auto& o : occupied)
            if (expanded.intersects (o))
                return false;
        return true;
    }

    // Squared distance between top-left corners; it is used only to order spots, so the square
    // root is not needed.
    static double distance (Rect a, Rect b)
    {
        const auto d = a.getPosition() - b.getPosition();
        return static_cast<double> (d.x) * d.x + static_cast<double> (d.y) * d.y;
    }

    // Sizes are at least 1, so every random occupied rectangle has area and can block.
    Rect randomRect (int maxX, int maxY, int maxSize)
    {
        return { random.nextInt (maxX), random.nextInt (maxY), random.nextInt (maxSize) + 1, random.nextInt (maxSize) + 1 };
    }

    // A fixed seed makes every round repeat exactly, so a failing round number can be reproduced.
    juce::Random random { 20260307 };
};

TEST_F (RandomLayoutTest, ResultsMeetTheirGuarantees)
{
    const Rect area { 40, 30, 900, 600 };
    // These counts let the end of the test show that both outcomes actually occurred.
    int clearResults = 0, overlappingResults = 0;
    for (int round = 0; round < 600; ++round)
    {
        // The preferred spot may start up to 100 px left of or above the area and past its far
        // edges, so moving into the area is exercised too.
        const auto preferred = randomRect (1000, 700, 300).withPosition (random.nextInt (1100) - 100, random.nextInt (800) - 100);
        std::vector<Rect> occupied;
        // Every other layout is crowded, so that often no spot is clear.
        for (int i = random.nextInt (12) + (round % 2) * 12; --i >= 0;)
            occupied.push_back (randomRect (1000, 700, 400));

        const auto result = CollisionResolver::nearestAvailable (preferred, occupied, area, gap);
        // The result must keep the size of the preferred spot cut to the area, since the resolver
        // only moves that spot.
        const auto base = preferred.constrainedWithin (area);
        const auto label = "round " + std::to_string (round);

        ASSERT_TRUE (area.contains (result.bounds)) << label;
        ASSERT_EQ (result.bounds.getWidth(), base.getWidth()) << label;
        ASSERT_EQ (result.bounds.getHeight(), base.getHeight()) << label;
        // The flag must match exactly whether the returned bounds differ from the preferred ones.
        ASSERT_EQ (result.changed, result.bounds != preferred) << label;
        ASSERT_EQ (result.overlapping, ! isClear (result.bounds, occupied)) << label;

        // Brute force over every 16 px grid spot, starting at the area's corner, where the base
        // still fits. Any clear spot proves that an overlapping result is wrong and must be no
        // nearer than the result.
        for (int y = area.getY(); y <= area.getBottom() - base.getHeight(); y += 16)
        {
            for (int x = area.getX(); x <= area.getRight() - base.getWidth(); x += 16)
            {
                const auto spot = base.withPosition (x, y);
                if (! isClear (spot, occupied))
                    continue;
                ASSERT_FALSE (result.overlapping) << label << ": grid spot " << describe (spot) << " was clear";
                ASSERT_LE (distance (result.bounds, base), distance (spot, base)) << label << ": " << describe (spot) << " is nearer";
            }
        }
        (result.overlapping ? overlappingResults : clearResults)++;
    }
    // The layouts must exercise both outcomes for the checks above to mean anything.
    EXPECT_GT (clearResults, 20);
    // The clear count is printed too, to show how the rounds split when too few overlap.
    EXPECT_GT (overlappingResults, 20) << clearResults;
}

} // namespace
} // namespace VORLIX
