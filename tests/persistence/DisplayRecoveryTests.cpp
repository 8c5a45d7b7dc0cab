// Bringing a saved window rectangle back onto the displays that are present now.

#include "persistence/DesktopDisplays.h"
#include "persistence/SettingsStore.h"

#include <gtest/gtest.h>

#include <climits>

namespace VORLIX
{
namespace
{

using Rect = juce::Rectangle<int>;

// Builds a display from its whole area and the part a window may use; the other two fields are
// fixed at 1.0 and false. Every case here varies only the two rectangles.
DisplayInfo display (Rect total, Rect user) { return { total, user, 1.0, false }; }

// A 1440 x 900 laptop screen with a 25-pixel menu bar.
const DisplayInfo laptop = display ({ 0, 0, 1440, 900 }, { 0, 25, 1440, 875 });
// Two screens side by side; the right one's user area is short so that the choice shows in the height.
const DisplayInfo left = display ({ 0, 0, 1280, 800 }, { 0, 0, 1280, 770 });
// Its user area runs from y 30 to y 630, but its total area runs to 768. That is why the "equal
// overlap" rows are a tie only when overlap is measured on total areas. Measured on user areas,
// the left display would win.
const DisplayInfo right = display ({ 1280, 0, 1024, 768 }, { 1280, 30, 1024, 600 });
// A display stacked above the origin. Its user area ends at y -40, so a window pulled onto it from
// far below gets its top at -40 - 32 = -72.
const DisplayInfo above = display ({ 0, -1080, 1920, 1080 }, { 0, -1080, 1920, 1040 });

// One row of the table: the displays present, the saved placement, the rectangle used when the
// placement is not valid, and the rectangle recoverToDisplays must return.
struct RecoveryCase
{
    const char* name;
    DisplayList displays;
    SavedPlacement placement;
    Rect fallback;
    Rect expected;
};

// Makes gtest print the row's name in failure messages instead of dumping the struct's bytes.
void PrintTo (const RecoveryCase& c, std::ostream* os) { *os << c.name; }

// The last field is the validity flag that recoverToDisplays checks. Saved display bounds stay
// empty and the scale stays 1.0, since the rule does not read them.
SavedPlacement validAt (Rect r) { return { r, {}, 1.0, true }; }
SavedPlacement invalidAt (Rect r) { return { r, {}, 1.0, false }; }

// Lies wholly inside the laptop's user area (776 + 640 = 1416 ≤ 1440 and 49 + 700 = 749 ≤ 900), so
// it comes back unchanged when the laptop is the only display.
const Rect defaultFallback { 776, 49, 640, 700 };

// Runs the same check on every row of the table below.
class DisplayRecovery : public ::testing::TestWithParam<RecoveryCase> {};

TEST_P (DisplayRecovery, PicksTheDisplayAndKeepsTheWindowReachable)
{
    const auto& c = GetParam();
    EXPECT_EQ (SettingsStore::recoverToDisplays (c.placement, c.fallback, c.displays), c.expected) << c.name;
}

// Each expected rectangle follows from one rule. The size is cut to the chosen display's user
// area, the top is kept inside that area, and the window is moved just enough to keep 32 pixels
// inside horizontally and 32 visible at the bottom. For example, x -700 with width 640 on the
// laptop gives 0 - (640 - 32) = -608, and y 880 gives 900 - 32 = 868. With no displays, the
// fallback comes back as given.
INSTANTIATE_TEST_SUITE_P (
    Table, DisplayRecovery,
    ::testing::Values (
        RecoveryCase { "no displays: the fallback, not the saved rectangle", {}, validAt ({ 10, 10, 500, 400 }), { 100, 100, 640, 700 }, { 100, 100, 640, 700 } },
        RecoveryCase { "no displays: an odd fallback is not moved", {}, invalidAt ({}), { -9000, -9000, 5000, 5000 }, { -9000, -9000, 5000, 5000 } },
        RecoveryCase { "inside its display: unchanged", { laptop }, validAt ({ 100, 100, 640, 700 }), defaultFallback, { 100, 100, 640, 700 } },
        RecoveryCase { "not valid: the fallback", { laptop }, invalidAt ({ 100, 100, 640, 700 }), defaultFallback, defaultFallback },
        RecoveryCase { "not valid: the fallback moved by the same rule", { laptop }, invalidAt ({ 100, 100, 640, 700 }), { 2000, -50, 640, 700 }, { 1408, 25, 640, 700 } },
        RecoveryCase { "detached display to the right", { laptop }, validAt ({ 3000, 200, 800, 600 }), defaultFallback, { 1408, 200, 800, 600 } },
        RecoveryCase { "detached display up and left", { laptop }, validAt ({ -5000, -5000, 800, 600 }), defaultFallback, { -768, 25, 800, 600 } },
        RecoveryCase { "wider than the user area", { laptop }, validAt ({ 0, 100, 2000, 500 }), defaultFallback, { 0, 100, 1440, 500 } },
        RecoveryCase { "taller than the user area", { laptop }, validAt ({ 100, 0, 500, 1200 }), defaultFallback, { 100, 25, 500, 875 } },
        RecoveryCase { "top above the user area", { laptop }, validAt ({ 100, 10, 500, 400 }), defaultFallback, { 100, 25, 500, 400 } },
        RecoveryCase { "hanging 500 off the left with 32 inside stays", { laptop }, validAt ({ -500, 100, 640, 400 }), defaultFallback, { -500, 100, 640, 400 } },
        RecoveryCase { "hanging further off the left keeps 32 inside", { laptop }, validAt ({ -700, 100, 640, 400 }), defaultFallback, { -608, 100, 640, 400 } },
        RecoveryCase { "hanging off the right keeps 32 inside", { laptop }, validAt ({ 1420, 100, 640, 400 }), defaultFallback, { 1408, 100, 640, 400 } },
        RecoveryCase { "below the bottom keeps 32 visible", { laptop }, validAt ({ 100, 880, 500, 400 }), defaultFallback, { 100, 868, 500, 400 } },
        RecoveryCase { "mostly on the right display", { left, right }, validAt ({ 1200, 100, 400, 700 }), defaultFallback, { 1200, 100, 400, 600 } },
        RecoveryCase { "mostly on the left display", { left, right }, validAt ({ 1000, 100, 400, 700 }), defaultFallback, { 1000, 100, 400, 700 } },
        RecoveryCase { "equal overlap: the later display", { left, right }, validAt ({ 1180, 100, 200, 650 }), defaultFallback, { 1180, 100, 200, 600 } },
        RecoveryCase { "equal overlap in the other order: the later display", { right, left }, validAt ({ 1180, 100, 200, 650 }), defaultFallback, { 1180, 100, 200, 650 } },
        RecoveryCase { "no overlap: the last display", { left, right, above }, validAt ({ 5000, 5000, 300, 300 }), defaultFallback, { 1888, -72, 300, 300 } },
        RecoveryCase { "touching an edge is no overlap", { left, right }, validAt ({ 0, 800, 300, 300 }), defaultFallback, { 1012, 598, 300, 300 } },
        RecoveryCase { "display above the main one", { laptop, above }, validAt ({ 100, -900, 800, 600 }), defaultFallback, { 100, -900, 800, 600 } },
        RecoveryCase { "at the end of the int range", { laptop }, validAt ({ INT_MAX - 100, INT_MAX - 100, 100, 100 }), defaultFallback, { 1408, 868, 100, 100 } },
        RecoveryCase { "as large as the int range", { laptop }, validAt ({ INT_MIN, INT_MIN, INT_MAX, INT_MAX }), defaultFallback, { -1408, 25, 1440, 875 } }),
    [] (const auto& info) { return "case" + std::to_string (info.index); });

// Changing the remembered display bounds and scale must not change the result: the display is
// chosen only from the validity flag and where the rectangle overlaps.
TEST (DisplayRecoveryRule, ReadsOnlyValidityAndBoundsOfThePlacement)
{
    SavedPlacement placement = validAt ({ 1000, 100, 400, 700 });
    const auto expected = SettingsStore::recoverToDisplays (placement, defaultFallback, { left, right });

    // The remembered display says "right", at another scale: the rule still goes by overlap alone.
    placement.displayBounds = right.totalArea;
    placement.displayScale = 2.0;
    EXPECT_EQ (SettingsStore::recoverToDisplays (placement, defaultFallback, { left, right }), expected);
}

// displayFor measures overlap on total areas. For {900,100,200,100}, each display gets 100 × 100,
// so the later one wins. A rectangle that overlaps nothing, including an empty one, gets the last
// display.
TEST (DesktopDisplays, DisplayForPicksTheLargestOverlapAndTheLaterOneOnTies)
{
    const DisplayList displays {
        display ({ 0, 0, 1000, 800 }, { 0, 20, 1000, 780 }),
        display ({ 1000, 0, 1000, 800 }, { 1000, 0, 1000, 760 }),
    };
    struct Case
    {
        const char* name;
        Rect r;
        int expectedX;
    };
    // Each case is identified by the chosen display's left edge: 0 for the first display, 1000 for
    // the second.
    const Case cases[] = {
        { "mostly on the first", { 500, 100, 600, 100 }, 0 },
        { "mostly on the second", { 900, 100, 300, 100 }, 1000 },
        { "equal overlap goes to the later display", { 900, 100, 200, 100 }, 1000 },
        { "touching no display goes to the last", { 5000, 5000, 10, 10 }, 1000 },
        { "an empty rectangle overlaps nothing", { 100, 100, 0, 0 }, 1000 },
    };
    for (const auto& c : cases)
    {
        const auto chosen = DesktopDisplays::displayFor (c.r, displays);
        ASSERT_TRUE (chosen.has_value()) << c.name;
        EXPECT_EQ (chosen->totalArea.getX(), c.expectedX) << c.name;
    }

    // With no displays at all there is nothing to choose, so the result is empty rather than a
    // default display.
    EXPECT_FALSE (DesktopDisplays::displayFor ({ 0, 0, 10, 10 }, {}).has_value());
}

} // namespace
} // namespace VORLIX
