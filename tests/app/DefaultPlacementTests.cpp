/*
 * Checks DefaultPlacement against hand-made display lists and the calendar's fixed descriptor. The
 * table test pins where the full window opens on a given set of displays. The second test checks
 * the identity strings and the minimum sizes passed on to the window layer.
 */
#include "app/DefaultPlacement.h"

#include <gtest/gtest.h>

namespace VORLIX
{
namespace
{
DisplayInfo display (juce::Rectangle<int> total, juce::Rectangle<int> user, bool isMain)
{
    return { total, user, 1.0, isMain };
}

TEST (DefaultPlacement, DefaultBoundsSitInTheTopRightCornerOfThePrimaryUserArea)
{
    struct Case
    {
        const char* name;
        DisplayList displays;
        juce::Rectangle<int> expected;
    };
    // Expected bounds keep a 24-pixel margin from the user area's top right, e.g. 1440 − 640 − 24
    // = 776 and 25 + 24 = 49. Areas too small shrink or lift the window. Without a main display,
    // 100,100,640,700 is used.
    const Case cases[] = {
        { "laptop with menu bar", { display ({ 0, 0, 1440, 900 }, { 0, 25, 1440, 875 }, true) }, { 776, 49, 640, 700 } },
        { "small display", { display ({ 0, 0, 600, 500 }, { 0, 0, 600, 500 }, true) }, { 0, 0, 600, 500 } },
        { "no display", {}, { 100, 100, 640, 700 } },
        { "no primary display", { display ({ 0, 0, 1920, 1080 }, { 0, 0, 1920, 1080 }, false) }, { 100, 100, 640, 700 } },
        { "primary second in the list",
          { display ({ -1280, 0, 1280, 1024 }, { -1280, 0, 1280, 1024 }, false),
            display ({ 0, 0, 1920, 1080 }, { 0, 30, 1920, 1050 }, true) },
          { 1256, 54, 640, 700 } },
        { "short display pushes it up", { display ({ 0, 0, 1024, 710 }, { 0, 0, 1024, 710 }, true) }, { 360, 10, 640, 700 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (DefaultPlacement::defaultBoundsFor (c.displays), c.expected) << c.name;
}

TEST (DefaultPlacement, DescriptorCarriesTheIdentityAndTheFixedSizes)
{
    const auto d = DefaultPlacement::descriptorFor (MemberIdentity::calendar(), {});
    EXPECT_EQ (d.identifier, "vorlixlabs.calendar");
    EXPECT_EQ (d.displayName, "VORLIX Calendar");
    EXPECT_EQ (d.shortName, "Calendar");
    // With an empty display list, the bounds are the same fallback as in the "no display" case.
    EXPECT_EQ (d.defaultBounds, juce::Rectangle<int> (100, 100, 640, 700));
    EXPECT_EQ (d.minimumVisibleSize.width, 640);
    EXPECT_EQ (d.minimumVisibleSize.height, 700);
    EXPECT_EQ (d.minimumGhostSize.width, 72);
    EXPECT_EQ (d.minimumGhostSize.height, 48);
    EXPECT_TRUE (d.startsAsGhost);
    EXPECT_EQ (MemberIdentity::calendar().windowTitle(), "VORLIX Calendar 1.0.0");
}

} // namespace
} // namespace VORLIX
