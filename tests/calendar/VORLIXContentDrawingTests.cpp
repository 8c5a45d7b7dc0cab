/*
 * Renders VORLIXContent to images and probes the colour or alpha of chosen pixels to pin down the
 * window frame, separators, slider captions, ghost borders, label boxes and transition frames.
 * Each test starts from a fresh content backed by a memo file in its own scratch folder, switches
 * it with setMode, showGhost or showTransition, then renders it or queries its hit rules directly.
 * The with helper starts from default Settings and applies one change, so each case states only
 * what differs. Hit checks compare isInsideActiveHitArea with hitTest, so the drawn fill and the
 * pointer rule must agree.
 */
#include "calendar/VORLIXContent.h"

#include "ComponentTestSupport.h"

#include <gtest/gtest.h>

namespace VORLIX
{
namespace
{
using calendartest::composite;
using calendartest::countPixels;
using calendartest::pixelNear;
using calendartest::render;
using calendartest::ScratchFolder;

// Colour expected in the middle of a default ghost's border stroke; its alpha is the 0xE6 the
// stroke checks below also expect.
const juce::Colour sky { 0xE659C7FFu };

// Every test gets a new folder and content, so no mode, selected date or memo file carries over
// from one test to the next.
class ContentDrawingTest : public testing::Test
{
protected:
    ScratchFolder folder;
    VORLIXContent content { folder.file ("memos.json") };
};

// For example, with ([] (Settings& s) { s.borderEnabled = false; }) gives default settings with
// only the border turned off.
Settings with (std::function<void (Settings&)> change)
{
    Settings s;
    change (s);
    return s;
}

// Ghost and transition frames are mostly transparent, so most of their checks concern coverage
// rather than colour.
int alphaAt (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getAlpha(); }

//==============================================================================
TEST_F (ContentDrawingTest, WindowFrameInBothThemes)
{
    // Each theme carries its own panel fill and the colours of the header and memo separators.
    struct Case { bool dark; juce::Colour panel, separator, memoSeparator; };
    const Case cases[] = { { true, juce::Colour (0xFF292929u), juce::Colour (0xFF494949u), juce::Colour (0xFF353C47u) },
                           { false, juce::Colour (0xFFE7E8EAu), juce::Colour (0xFFD5D8DCu), juce::Colour (0xFFD8DDE3u) } };
    // Every probe coordinate in this test assumes this 640 by 700 size.
    content.setSize (640, 700);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.dark ? "dark" : "light");
        content.setMode (ContentMode::application, with ([&] (Settings& s) { s.darkTheme = c.dark; }));
        auto image = render (content);
        // Near the top edge but below rows 0 and 1, where the outline lies, so only the panel fill
        // should show.
        EXPECT_TRUE (pixelNear (image, 520, 3, c.panel, 1));
        // The header separator is exactly one pixel tall on row 41; the panel checks on rows 40
        // and 42 fail if it grows or shifts.
        EXPECT_TRUE (pixelNear (image, 320, 41, c.separator, 1));
        EXPECT_TRUE (pixelNear (image, 320, 40, c.panel, 1));
        EXPECT_TRUE (pixelNear (image, 320, 42, c.panel, 1));
        // The outline runs through the middle of the pixel row 1 (half of row 0 and half of row 1).
        const auto outline = composite (c.panel, juce::Colour (0xFF59C7FFu).withAlpha (static_cast<juce::uint8> (0xA6 / 2)));
        EXPECT_TRUE (pixelNear (image, 320, 1, outline, 8));
        EXPECT_TRUE (pixelNear (image, 1, 350, outline, 8));
        // With compositing on the corner pixel must stay fully transparent; it is switched off and
        // back on so the next theme starts from the composited state.
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "the desktop shows through the rounded corners";
        content.setDesktopComposited (false);
        EXPECT_TRUE (pixelNear (render (content), 0, 0, c.panel, 1)) << "no clear corner where nothing blends";
        content.setDesktopComposited (true);

        // The memo separator lies 7 pixels above the memo title, only while the memo is open.
        content.selectDate ({ 2026, 3, 7 });
        image = render (content);
        // The memo separator must reach from x 30 to x 617 on row 505 and stay one pixel tall,
        // while x 20 is already beyond its left end.
        EXPECT_TRUE (pixelNear (image, 30, 505, c.memoSeparator, 1));
        EXPECT_TRUE (pixelNear (image, 617, 505, c.memoSeparator, 1));
        EXPECT_TRUE (pixelNear (image, 30, 504, c.panel, 1));
        EXPECT_TRUE (pixelNear (image, 30, 506, c.panel, 1));
        EXPECT_TRUE (pixelNear (image, 20, 505, c.panel, 1));
        content.selectDate ({ 2026, 3, 7 });
        // In settings mode row 505 has to be plain panel again, with no memo separator.
        content.setMode (ContentMode::settings, with ([&] (Settings& s) { s.darkTheme = c.dark; }));
        EXPECT_TRUE (pixelNear (render (content), 30, 505, c.panel, 1));
    }
}

TEST_F (ContentDrawingTest, SliderCaptionsAreRightAlignedLeftOfTheSliders)
{
    content.setSize (640, 700);

    for (const bool dark : { true, false })
    {
        content.setMode (ContentMode::settings, with ([&] (Settings& s) { s.darkTheme = dark; }));
        const auto image = render (content);
        const auto textColour = dark ? juce::Colours::white : juce::Colours::black;
        // A tolerance of 40 lets the anti-aliased edges of glyphs still count as text.
        const auto isText = [&] (juce::Colour c) { return calendartest::near (c, textColour, 40); };

        // Tops of the three caption rows, 64 pixels apart; each probe band is 34 pixels tall.
        for (const int y : { 130, 194, 258 })
        {
            // Right alignment shows as ink in the 40 pixels ending at x 278, none further left at
            // x 128 to 168, and a clear 10-pixel gap from x 278 before the slider.
            EXPECT_GT (countPixels (image, { 238, y, 40, 34 }, isText), 10) << "caption end near x 278, y " << y;
            EXPECT_EQ (countPixels (image, { 128, y, 40, 34 }, isText), 0) << "nothing at the caption box's left, y " << y;
            EXPECT_EQ (countPixels (image, { 278, y, 10, 34 }, isText), 0) << "gap before the slider, y " << y;
        }

        // Between the palette's swatch columns, where "Label Font Size" runs in the settings panel.
        const juce::Rectangle<int> gap { 228, 258, 12, 34 };
        // The gap only holds text in settings mode, so the palette mode must leave it empty.
        EXPECT_GT (countPixels (image, gap, isText), 3);
        content.setMode (ContentMode::palette, with ([&] (Settings& s) { s.darkTheme = dark; }));
        EXPECT_EQ (countPixels (render (content), gap, isText), 0) << "captions only in settings";
    }
}

//==============================================================================
TEST_F (ContentDrawingTest, GhostWithBorderFillsItsAreaFaintlyAndStrokesInsideTheEdge)
{
    content.setSize (200, 120);
    content.showGhost (with ([] (Settings& s) { s.borderWidth = 3.0; }), "Calendar");
    const auto image = render (content);

    // Alpha 0x02 is the faint fill across the inner area; the corner stays at 0 because the shape
    // is rounded.
    EXPECT_EQ (alphaAt (image, 20, 60), 0x02) << "hit fill";
    EXPECT_EQ (alphaAt (image, 180, 100), 0x02);
    EXPECT_EQ (alphaAt (image, 0, 0), 0) << "rounded corner";
    // The 3-pixel stroke covers columns and rows 0 to 2 at each edge.
    for (const auto p : { juce::Point<int> { 0, 60 }, { 2, 60 }, { 197, 60 }, { 199, 60 }, { 100, 0 }, { 100, 2 }, { 100, 117 }, { 100, 119 } })
        EXPECT_NEAR (alphaAt (image, p.x, p.y), 0xE6, 2) << p.toString();
    // One pixel further in on every side the fill returns, which fixes the stroke width at exactly
    // 3 pixels.
    for (const auto p : { juce::Point<int> { 3, 60 }, { 196, 60 }, { 100, 3 }, { 100, 116 } })
        EXPECT_EQ (alphaAt (image, p.x, p.y), 0x02) << p.toString();
    EXPECT_TRUE (pixelNear (image, 1, 60, sky, 3));

    // The label: drawn in the base colour, alpha included, in the middle.
    const auto box = content.ghostLabelHitBounds();
    // Pixels above half alpha count as label ink, well clear of the 0x02 fill.
    const auto isLabel = [] (juce::Colour c) { return c.getAlpha() > 0x80; };
    EXPECT_GT (countPixels (image, box, isLabel), 20);
    // The highest alpha inside the label box must sit near 0xE6; an opaque label would reach 0xFF.
    int strongest = 0;
    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
            strongest = juce::jmax (strongest, alphaAt (image, x, y));
    EXPECT_NEAR (strongest, 0xE6, 2) << "label alpha is the palette's 230, not opaque";
}

TEST_F (ContentDrawingTest, GhostWithoutBorderCatchesThePointerOnlyOnItsLabel)
{
    content.setSize (200, 120);
    content.showGhost (with ([] (Settings& s) { s.borderEnabled = false; s.labelFontSize = 14.0; }), "Calendar");
    const auto image = render (content);
    const auto box = content.ghostLabelHitBounds();

    // Without a border only the label box is filled, so the middle of the window and column 1 stay
    // fully transparent.
    EXPECT_EQ (alphaAt (image, 20, 60), 0);
    EXPECT_EQ (alphaAt (image, 1, 60), 0) << "no border";
    // Two pixels inside the box's left edge show the fill, two pixels outside show nothing.
    EXPECT_EQ (alphaAt (image, box.getX() + 2, box.getCentreY()), 0x02) << "label box hit fill";
    EXPECT_EQ (alphaAt (image, box.getX() - 2, box.getCentreY()), 0);

    struct Probe { juce::Point<int> at; bool inside; };
    // The box is half-open: its right-1 and bottom-1 pixels are inside, while x at getRight or y
    // at getBottom is outside.
    const Probe probes[] = {
        { { 0, 0 }, false }, { { 20, 60 }, false }, { box.getCentre(), true }, { box.getPosition(), true },
        { { box.getRight() - 1, box.getBottom() - 1 }, true }, { { box.getRight(), box.getY() }, false },
        { { box.getX(), box.getBottom() }, false },
    };
    for (const auto& p : probes)
    {
        // The hit rule and the component's hitTest must answer the same for every probe.
        EXPECT_EQ (content.isInsideActiveHitArea (p.at), p.inside) << p.at.toString();
        EXPECT_EQ (content.hitTest (p.at.x, p.at.y), p.inside) << p.at.toString();
    }
}

TEST_F (ContentDrawingTest, GhostWithBorderAndNoLabelDrawsNoText)
{
    content.setSize (200, 120);
    content.showGhost (with ([] (Settings& s) { s.labelEnabled = false; }), "Calendar");
    const auto image = render (content);
    EXPECT_EQ (countPixels (image, { 10, 10, 180, 100 }, [] (juce::Colour c) { return c.getAlpha() != 0x02; }), 0);
}

TEST_F (ContentDrawingTest, HitAreaCoversEverythingOutsideBorderlessGhosts)
{
    content.setSize (200, 120);
    struct Case { ContentMode mode; Settings settings; };
    // A ghost with a border, application and settings modes, and transition or application even
    // with the border off all claim the whole window.
    const Case cases[] = {
        { ContentMode::ghost, Settings {} },
        { ContentMode::application, Settings {} },
        { ContentMode::settings, Settings {} },
        { ContentMode::transition, with ([] (Settings& s) { s.borderEnabled = false; }) },
        { ContentMode::application, with ([] (Settings& s) { s.borderEnabled = false; }) },
    };

    for (const auto& c : cases)
    {
        content.setMode (c.mode, c.settings);
        const auto mode = static_cast<int> (c.mode);
        // Both corners, the centre and a point near the bottom-left are inside; one pixel past
        // each edge is outside.
        for (const auto p : { juce::Point<int> { 0, 0 }, { 199, 119 }, { 100, 60 }, { 5, 110 } })
            EXPECT_TRUE (content.isInsideActiveHitArea (p)) << mode << " " << p.toString();
        for (const auto p : { juce::Point<int> { -1, 0 }, { 200, 0 }, { 0, 120 }, { 0, -1 } })
        {
            EXPECT_FALSE (content.isInsideActiveHitArea (p)) << mode << " " << p.toString();
            EXPECT_FALSE (content.hitTest (p.x, p.y)) << mode << " " << p.toString();
        }
    }
}

TEST_F (ContentDrawingTest, LabelBoxIsCentredAndKeptInsideTheWindow)
{
    struct Case { int w, h; double fontSize; juce::Rectangle<int> expected; const char* what; };
    // The numbers follow the centring checked below, e.g. 300 by 40 at 28 points caps the height
    // at 40 - 8 = 32, giving y = 20 - 16 = 4; a 4 by 4 window still gets a 1 by 1 box at x = 2 - 0
    // = 2.
    const Case cases[] = {
        { 300, 40, 28.0, { -1, 4, -1, 32 }, "height limited to H - 8, centred at y 4" },
        { 6, 120, 12.0, { 3, -1, 1, -1 }, "width limited to 1, at x 3" },
        { 60, 200, 28.0, { 4, -1, 52, -1 }, "width limited to W - 8" },
        { 300, 200, 12.0, { -1, 89, -1, 22 }, "font height plus 10" },
        { 4, 4, 28.0, { 2, 2, 1, 1 }, "never empty" },
    };

    for (const auto& c : cases)
    {
        content.setSize (c.w, c.h);
        content.showGhost (with ([&] (Settings& s) { s.labelFontSize = c.fontSize; s.borderEnabled = false; }), "Calendar");
        const auto box = content.ghostLabelHitBounds();
        // -1 marks a value that depends on the font's text width and is checked by the next test.
        const auto expectIfGiven = [&] (int actual, int expected, const char* field) {
            if (expected >= 0)
            {
                EXPECT_EQ (actual, expected) << c.what << ": " << field;
            }
        };
        expectIfGiven (box.getX(), c.expected.getX(), "x");
        expectIfGiven (box.getY(), c.expected.getY(), "y");
        expectIfGiven (box.getWidth(), c.expected.getWidth(), "width");
        expectIfGiven (box.getHeight(), c.expected.getHeight(), "height");
        // Integer halves make the centring exact, e.g. width 52 in a 60-wide window gives x = 30 -
        // 26 = 4.
        EXPECT_EQ (box.getX(), c.w / 2 - box.getWidth() / 2) << c.what;
        EXPECT_EQ (box.getY(), c.h / 2 - box.getHeight() / 2) << c.what;
    }
}

TEST_F (ContentDrawingTest, LabelBoxLeavesAboutSixPixelsBesideTheRenderedText)
{
    // At 300 by 200 even a 28-point label fits without being clamped, so the margins come from the
    // text alone.
    content.setSize (300, 200);

    for (const double fontSize : { 8.0, 12.0, 20.0, 28.0 })
    {
        content.showGhost (with ([&] (Settings& s) { s.labelFontSize = fontSize; s.borderEnabled = false; }), "Calendar");
        const auto image = render (content);
        const auto box = content.ghostLabelHitBounds();

        // Pixels above alpha 0x20 are ink, which leaves out the 0x02 fill; the first ink pixel
        // seeds the rectangle and the later ones grow it.
        juce::Rectangle<int> ink;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0x20)
                    ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });

        ASSERT_FALSE (ink.isEmpty()) << fontSize;
        EXPECT_TRUE (box.contains (ink)) << fontSize << ": " << box.toString() << " vs " << ink.toString();
        // Both side margins between the box and the ink must be 6 pixels, give or take 3, at every
        // font size.
        EXPECT_NEAR (ink.getX() - box.getX(), 6, 3) << fontSize;
        EXPECT_NEAR (box.getRight() - ink.getRight(), 6, 3) << fontSize;
    }
}

//==============================================================================
TEST_F (ContentDrawingTest, TransitionBorderAlphaFollowsTheBorderOpacity)
{
    content.setSize (200, 120);
    struct Case { float opacity; int alpha; };
    // The border alpha is 0xE6 times the opacity, clamped to 0 and 0xFF: 0.5 gives 115 = 0x73, 2.0
    // would give 460 and clamps to 0xFF, and -1 clamps to 0.
    const Case cases[] = { { 1.0f, 0xE6 }, { 0.5f, 0x73 }, { 0.0f, 0 }, { 2.0f, 0xFF }, { -1.0f, 0 } };

    for (const auto& c : cases)
    {
        // An empty snapshot at opacity 0 leaves only the border to draw, so the stroke alpha can
        // be read at column 0.
        content.showTransition ({}, 0.0f, c.opacity, Settings {}, "Calendar");
        EXPECT_EQ (content.ghostBorderColour().getAlpha(), c.alpha) << c.opacity;
        const auto image = render (content);
        EXPECT_NEAR (alphaAt (image, 0, 60), c.alpha, 1) << c.opacity;
        EXPECT_EQ (alphaAt (image, 20, 60), 0) << "no hit fill in a transition frame";
        EXPECT_EQ (countPixels (image, { 40, 40, 120, 40 }, [] (juce::Colour px) { return px.getAlpha() != 0; }), 0)
            << "no label in a transition frame";
    }
}

TEST_F (ContentDrawingTest, TransitionStretchesTheSnapshotAtItsOpacity)
{
    // Four pixels of distinct colours, so after stretching to 200 by 120 each corner region shows
    // which source pixel landed there.
    juce::Image snapshot (juce::Image::ARGB, 2, 2, true);
    snapshot.setPixelAt (0, 0, juce::Colours::red);
    snapshot.setPixelAt (1, 0, juce::Colours::lime);
    snapshot.setPixelAt (0, 1, juce::Colours::blue);
    snapshot.setPixelAt (1, 1, juce::Colours::white);
    content.setSize (200, 120);

    const auto noBorder = with ([] (Settings& s) { s.borderEnabled = false; s.labelEnabled = true; });
    // The frame is shared with its owner, not copied for every step of the animation: what the
    // image holds when the content paints is what it shows.
    snapshot.setPixelAt (0, 0, juce::Colours::yellow);
    content.showTransition (snapshot, 1.0f, 1.0f, noBorder, "Calendar");
    // Red at 10,10 after this change means the painted frame shows the image as it is at paint
    // time, not at the call.
    snapshot.setPixelAt (0, 0, juce::Colours::red);
    auto image = render (content);
    EXPECT_TRUE (pixelNear (image, 10, 10, juce::Colours::red, 4)) << "painted from a copy taken earlier";
    EXPECT_TRUE (pixelNear (image, 190, 10, juce::Colours::lime, 4));
    EXPECT_TRUE (pixelNear (image, 10, 110, juce::Colours::blue, 4));
    EXPECT_TRUE (pixelNear (image, 190, 110, juce::Colours::white, 4));

    content.showTransition (snapshot, 0.5f, 1.0f, noBorder, "Calendar");
    // At snapshot opacity 0.5 the opaque red pixel comes out with alpha near 128.
    EXPECT_NEAR (alphaAt (render (content), 10, 10), 128, 3);

    // A snapshot opacity of 0.001 must draw nothing, exactly like 0.
    for (const float hidden : { 0.0f, 0.001f })
    {
        content.showTransition (snapshot, hidden, 1.0f, noBorder, "Calendar");
        EXPECT_EQ (alphaAt (render (content), 10, 10), 0) << hidden;
    }

    // The ghost drops the snapshot and resets the opacities.
    content.showGhost (Settings {}, "Other");
    EXPECT_FALSE (content.getSnapshot().isValid());
    EXPECT_EQ (content.getSnapshotOpacity(), 0.0f);
    EXPECT_EQ (content.getBorderOpacity(), 1.0f);
    EXPECT_EQ (content.getGhostLabel(), "Other");
    EXPECT_EQ (content.getMode(), ContentMode::ghost);
}

TEST_F (ContentDrawingTest, PresentationHidesEveryChild)
{
    content.setSize (640, 700);
    // A date is selected first, so the memo children have a reason to be visible before the
    // presentation modes hide them.
    content.selectDate ({ 2026, 3, 7 });

    for (const auto mode : { ContentMode::transition, ContentMode::ghost })
    {
        if (mode == ContentMode::ghost)
            content.showGhost (Settings {}, "Calendar");
        else
            content.showTransition ({}, 0.0f, 1.0f, Settings {}, "Calendar");

        // Both the transition and the ghost mode must hide every child, whatever the date
        // selection left visible.
        for (auto* child : content.getChildren())
            EXPECT_FALSE (child->isVisible()) << static_cast<int> (mode);
    }
}

} // namespace
} // namespace VORLIX
