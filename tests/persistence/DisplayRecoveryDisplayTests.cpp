// The recovery rule against the framework's own display list, read from an X server with two
// screens joined side by side: 1280 x 800 at the origin and 1024 x 768 to its right.

#include "persistence/DesktopDisplays.h"
#include "persistence/SettingsStore.h"

#include <gtest/gtest.h>

namespace VORLIX
{
namespace
{

using Rect = juce::Rectangle<int>;

TEST (DisplayRecoveryOnXinerama, ReadsBothScreensAndPlacesWindowsOnTheRightOne)
{
    const auto displays = DesktopDisplays::current();
    ASSERT_EQ (displays.size(), 2u);
    EXPECT_EQ (displays[0].totalArea, Rect (0, 0, 1280, 800));
    EXPECT_EQ (displays[1].totalArea, Rect (1280, 0, 1024, 768));

    // Without panels the user area is the whole screen; take what the framework reports, so the
    // test holds under a desktop that reserves space too.
    const auto firstUser = displays[0].userArea;
    const auto secondUser = displays[1].userArea;
    ASSERT_TRUE (displays[0].totalArea.contains (firstUser));
    ASSERT_TRUE (displays[1].totalArea.contains (secondUser));

    const Rect fallback { 616, 24, 640, 700 };
    struct Case
    {
        const char* name;
        SavedPlacement placement;
        Rect expected;
    };
    const Case cases[] = {
        { "on the first screen", { { 100, 50, 640, 500 }, {}, 1.0, true }, { 100, 50, 640, 500 } },
        { "on the second screen", { { 1400, 50, 640, 500 }, {}, 1.0, true }, { 1400, 50, 640, 500 } },
        // Taller than the second screen's user area: shrinking to it shows the second was chosen.
        { "mostly on the second screen", { { 1200, 0, 600, 790 }, {}, 1.0, true }, { 1200, secondUser.getY(), 600, std::min (790, secondUser.getHeight()) } },
        { "off both screens to the right: the last screen", { { 4000, 100, 300, 200 }, {}, 1.0, true },
          { secondUser.getRight() - 32, 100, 300, 200 } },
        { "off both screens to the left: the last screen", { { -3000, 100, 300, 200 }, {}, 1.0, true },
          { secondUser.getX() - 300 + 32, 100, 300, 200 } },
        { "not valid: the fallback", { { 1400, 50, 640, 500 }, {}, 1.0, false }, fallback },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (SettingsStore::recoverToDisplays (c.placement, fallback), c.expected) << c.name;
        EXPECT_EQ (SettingsStore::recoverToDisplays (c.placement, fallback),
                   SettingsStore::recoverToDisplays (c.placement, fallback, displays)) << c.name;
    }
}

} // namespace
} // namespace VORLIX
