// The pixels a ghost keeps where nothing blends windows, and the painting that must fill exactly them.
#include "calendar/GhostPainter.h"
#include "calendar/GhostShape.h"
#include "calendar/ComponentTestSupport.h"

#include <gtest/gtest.h>
#include <cmath>

namespace VORLIX
{
namespace
{
/** Whether the centre of pixel (x, y) lies inside the rounded rectangle, worked out directly. */
bool insideRounded (double x, double y, double bx, double by, double bw, double bh, double r)
{
    // Bounds are half-open: a centre at exactly bx + bw is outside, and a box of zero or negative
    // size holds nothing.
    if (bw <= 0 || bh <= 0 || x < bx || y < by || x >= bx + bw || y >= by + bh)
        return false;
    // The radius is capped at half the shorter side, so a 40 x 12 box gets at most radius 6.
    r = juce::jlimit (0.0, juce::jmin (bw, bh) / 2.0, r);
    // The clamped point is the nearest corner centre. Along straight edges it equals the pixel, so
    // the distance is zero. For r = 7, pixel (0, 0) has its centre at (0.5, 0.5), nearest point
    // (7, 7), and 2 * 6.5² = 84.5 > 49, so it is outside.
    const double cx = juce::jlimit (bx + r, bx + bw - r, x);
    const double cy = juce::jlimit (by + r, by + bh - r, y);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

struct RingCase
{
    int width, height;
    double radius, thickness;
};

class GhostRing : public ::testing::TestWithParam<RingCase>
{
};

TEST_P (GhostRing, HoldsExactlyThePixelsBetweenTheOuterAndInnerEdges)
{
    const auto c = GetParam();
    const auto ring = GhostShape::ring (c.width, c.height, c.radius, c.thickness);
    // The outer edge is the radius plus half the thickness, and the inner edge the radius minus
    // half of it, floored at zero. For the default ghost that gives 8 and 6, with the inner box
    // inset by 2. When the thickness is 12 on a 20 x 20 box, the inner box has negative size, so
    // every pixel of the outer shape is expected.
    const double outerR = c.radius + c.thickness / 2.0, innerR = juce::jmax (0.0, c.radius - c.thickness / 2.0);

    int mismatches = 0;
    // The scan runs two pixels beyond the box on each side, so that pixels the ring holds outside
    // the ghost also count as mismatches. Only the first five are reported.
    for (int y = -2; y < c.height + 2; ++y)
        for (int x = -2; x < c.width + 2; ++x)
        {
            const double px = x + 0.5, py = y + 0.5;
            const bool expected = insideRounded (px, py, 0, 0, c.width, c.height, outerR)
                                  && ! insideRounded (px, py, c.thickness, c.thickness, c.width - 2 * c.thickness,
                                                      c.height - 2 * c.thickness, innerR);
            if (ring.containsPoint (juce::Point<int> (x, y)) != expected && ++mismatches <= 5)
                ADD_FAILURE() << "pixel " << x << ", " << y << (expected ? " missing" : " extra");
        }
    EXPECT_EQ (mismatches, 0);
    // Straight runs are merged: a ring is a few rectangles per rounded row, not one per pixel row.
    EXPECT_LT (ring.getNumRectangles(), 4 * (int) std::ceil (outerR) + 8);
}

INSTANTIATE_TEST_SUITE_P (Sizes, GhostRing,
                          ::testing::Values (RingCase { 320, 350, 7.0, 2.0 },   // the default ghost
                                             RingCase { 320, 350, 7.0, 5.0 },   // widest border
                                             RingCase { 640, 700, 14.0, 4.0 },  // the same ghost at 2x
                                             RingCase { 40, 12, 7.0, 3.0 },     // smaller than its corners
                                             RingCase { 20, 20, 7.0, 12.0 }));  // border wider than half the ghost

TEST (GhostShapeRegion, FollowsBorderAndLabelSettingsAtAnyScale)
{
    Settings s;
    const juce::Rectangle<int> size (0, 0, 320, 350), label (120, 160, 80, 25);

    struct Case { bool border, label; double scale; };
    for (const auto c : { Case { true, true, 1.0 }, Case { true, false, 1.0 }, Case { false, true, 1.0 },
                          Case { false, false, 1.0 }, Case { true, true, 2.0 }, Case { false, true, 1.5 } })
    {
        SCOPED_TRACE (juce::String (c.border ? "border " : "") + (c.label ? "label " : "") + juce::String (c.scale));
        s.borderEnabled = c.border;
        s.labelEnabled = c.label;
        const auto region = GhostShape::region (size, s, label, c.scale);
        // sc maps a logical coordinate to a physical pixel at the case's scale, rounding to the
        // nearest whole pixel.
        const auto sc = [&] (int v) { return juce::roundToInt (v * c.scale); };

        EXPECT_EQ (region.containsPoint (juce::Point<int> (sc (160), sc (1))), c.border) << "top edge";
        EXPECT_EQ (region.containsPoint (juce::Point<int> (sc (319), sc (175))), c.border) << "right edge";
        EXPECT_FALSE (region.containsPoint (juce::Point<int> (0, 0))) << "the rounded corner's outside";
        EXPECT_FALSE (region.containsPoint (juce::Point<int> (sc (60), sc (60)))) << "the ghost's inside";
        EXPECT_EQ (region.containsPoint (juce::Point<int> (sc (121), sc (161))), c.label) << "the label";
        // The label's far edges are rounded up. At 1.5 the bottom is 185 * 1.5 = 277.5, which
        // becomes 278, so the label's last pixel is (299, 277) and one pixel beyond it in either
        // direction must be outside.
        const auto right = static_cast<int> (std::ceil (200 * c.scale)), bottom = static_cast<int> (std::ceil (185 * c.scale));
        EXPECT_EQ (region.containsPoint (juce::Point<int> (right - 1, bottom - 1)), c.label) << "the label's last pixel";
        EXPECT_FALSE (region.containsPoint (juce::Point<int> (right, bottom - 1))) << "just right of the label";
        EXPECT_FALSE (region.containsPoint (juce::Point<int> (right - 1, bottom))) << "just below the label";
        // With both border and label off, the region is empty. Otherwise it must lie within the
        // scaled ghost.
        EXPECT_TRUE (region.getBounds().isEmpty() || juce::Rectangle<int> (sc (320), sc (350)).contains (region.getBounds()));
    }
}

TEST (GhostShapeRegion, LabelBoxIsSnappedOutwardsToWholePixels)
{
    // At 1.5, x 3 becomes 4.5 and is floored to 4, while the right edge 13 becomes 19.5 and is
    // rounded up to 20, giving width 16. y 5 becomes 7.5 and is floored to 7, and bottom 12
    // becomes 18, giving height 11.
    EXPECT_EQ (GhostShape::physicalBox ({ 3, 5, 10, 7 }, 1.5), juce::Rectangle<int> (4, 7, 16, 11));
    EXPECT_EQ (GhostShape::physicalBox ({ 3, 5, 10, 7 }, 2.0), juce::Rectangle<int> (6, 10, 20, 14));
}

//==============================================================================
GhostPainter::Frame ghostFrame (bool border, bool label, bool composited)
{
    // The frame uses the same 320 x 350 bounds and label box as the region tests, so painting and
    // region can be compared pixel by pixel.
    GhostPainter::Frame f;
    f.bounds = { 0, 0, 320, 350 };
    f.settings.borderEnabled = border;
    f.settings.labelEnabled = label;
    f.borderColour = f.settings.baseColour;
    f.label = "Calendar";
    f.labelBox = { 120, 160, 80, 25 };
    f.composited = composited;
    return f;
}

juce::Image paintFrame (const GhostPainter::Frame& f, float scale = 1.0f)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (320 * scale), juce::roundToInt (350 * scale), true);
    juce::Graphics g (image);
    // The transform lets the painter work in logical coordinates while the image has physical
    // size.
    g.addTransform (juce::AffineTransform::scale (scale));
    GhostPainter::paint (g, f);
    return image;
}

// Without blending, the painter and GhostShape::region must agree exactly. Alpha is 255 inside the
// region and 0 outside, at 1x and 2x, for every border and label combination.
TEST (GhostPainting, WithoutBlendingEveryPixelOfTheShapeIsOpaqueAndEveryOtherIsClear)
{
    for (const float scale : { 1.0f, 2.0f })
        for (const bool border : { true, false })
            for (const bool label : { true, false })
            {
                SCOPED_TRACE (juce::String (scale) + (border ? " border" : "") + (label ? " label" : ""));
                const auto f = ghostFrame (border, label, false);
                const auto image = paintFrame (f, scale);
                const auto region = GhostShape::region (f.bounds, f.settings, f.labelBox, scale);
                int wrong = 0;
                for (int y = 0; y < image.getHeight(); ++y)
                    for (int x = 0; x < image.getWidth(); ++x)
                    {
                        const auto alpha = image.getPixelAt (x, y).getAlpha();
                        const bool inShape = region.containsPoint (juce::Point<int> (x, y));
                        if ((inShape ? alpha != 255 : alpha != 0) && ++wrong <= 3)
                            ADD_FAILURE() << x << ", " << y << " alpha " << (int) alpha << (inShape ? " in" : " out of") << " the shape";
                    }
                EXPECT_EQ (wrong, 0);
            }
}

TEST (GhostPainting, WithoutBlendingTheBorderIsTheOpaqueBaseColourAndTheLabelSitsOnAContrastingChip)
{
    const auto f = ghostFrame (true, true, false);
    const auto image = paintFrame (f);
    const auto opaque = f.settings.baseColour.withAlpha (1.0f);
    EXPECT_TRUE (calendartest::pixelNear (image, 160, 1, opaque, 0));
    // The label box's corner shows the chip colour chosen for the opaque base colour.
    EXPECT_TRUE (calendartest::pixelNear (image, 121, 161, GhostPainter::chipColourFor (opaque), 0));
    // The label's own strokes are drawn in the base colour on the chip.
    const auto labelPixels = calendartest::countPixels (image, f.labelBox, [&] (juce::Colour c) { return calendartest::near (c, opaque, 40); });
    EXPECT_GT (labelPixels, 20);

    // A white base gets a dark chip and a near-black base a light one.
    EXPECT_EQ (GhostPainter::chipColourFor (juce::Colours::white), juce::Colour (0xFF20242Cu));
    EXPECT_EQ (GhostPainter::chipColourFor (juce::Colour (0xFF1A1A1Au)), juce::Colour (0xFFF4F6F8u));
}

TEST (GhostPainting, WithBlendingTheInsideIsNearlyClearAndTheBorderTranslucent)
{
    const auto f = ghostFrame (true, true, true);
    const auto image = paintFrame (f);
    // With blending, the inside keeps alpha 2, the border keeps the base colour's own alpha, and
    // the rounded corner stays fully clear.
    EXPECT_EQ (image.getPixelAt (60, 60).getAlpha(), 0x02);
    EXPECT_EQ (image.getPixelAt (160, 1).getAlpha(), f.settings.baseColour.getAlpha());
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "outside the rounded corner";
}

TEST (GhostPainting, ATransitionFrameShowsItsSnapshotFadedOnlyWhereTheDesktopBlends)
{
    juce::Image snapshot (juce::Image::ARGB, 32, 32, true);
    snapshot.clear (snapshot.getBounds(), juce::Colours::white);
    for (const bool composited : { true, false })
    {
        auto f = ghostFrame (false, false, composited);
        // With ghost off, the frame paints its snapshot instead. A white snapshot at half opacity
        // gives alpha about 128 only when composited. Without blending, the same pixel must be
        // fully opaque.
        f.ghost = false;
        f.snapshot = snapshot;
        f.snapshotOpacity = 0.5f;
        const auto image = paintFrame (f);
        EXPECT_NEAR (image.getPixelAt (160, 175).getAlpha(), composited ? 128 : 255, 2) << composited;
    }
}

} // namespace
} // namespace VORLIX
