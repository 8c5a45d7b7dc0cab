/*
 * Tests how HeaderIconButton paints itself. Its name becomes the tooltip, its icon picks one of
 * three glyphs, and its background and glyph colours come from the four TextButton colour ids
 * according to toggle, hover and press. The helpers call paintButton directly with chosen hover
 * and press flags, and colour() sets four distinct colours so that any sampled pixel shows which
 * id painted it. Glyphs are checked by sampling offsets from the centre of a 34 x 30 button.
 */
#include "calendar/HeaderIconButton.h"

#include "ComponentTestSupport.h"

#include <gtest/gtest.h>

namespace VORLIX
{
namespace
{
using calendartest::pixelNear;

const juce::Colour idle { 0xFF292929u };
const juce::Colour on { 0xFF59C7FFu };
const juce::Colour glyphOff { 0xFFFFFFFFu };
const juce::Colour glyphOn { 0xFF102030u };

juce::Image paintButton (HeaderIconButton& button, bool highlighted, bool down)
{
    juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    juce::Graphics g (image);
    // Calling paintButton directly lets a test choose the highlighted and down flags without mouse
    // events.
    button.paintButton (g, highlighted, down);
    return image;
}

void colour (HeaderIconButton& button)
{
    button.setColour (juce::TextButton::buttonColourId, idle);
    button.setColour (juce::TextButton::buttonOnColourId, on);
    button.setColour (juce::TextButton::textColourOffId, glyphOff);
    button.setColour (juce::TextButton::textColourOnId, glyphOn);
}

TEST (HeaderIconButtonTest, TheNameIsTheTooltipAndTheIconPicksTheGlyph)
{
    HeaderIconButton pin ("Pin", HeaderIcon::pin);
    EXPECT_EQ (pin.getTooltip(), "Pin") << "hovering a header button names its action";

    // Same size, colours and state: only the icon differs, so each picture must differ from the others.
    std::vector<juce::Image> pictures;
    for (const auto icon : { HeaderIcon::pin, HeaderIcon::gear, HeaderIcon::close })
    {
        HeaderIconButton button ("Icon", icon);
        button.setSize (34, 30);
        colour (button);
        pictures.push_back (paintButton (button, false, false));
    }
    // Pixels are compared exactly. Every picture comes from a 34 x 30 button, so the sizes match.
    const auto differ = [] (const juce::Image& a, const juce::Image& b) {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return true;
        return false;
    };
    EXPECT_TRUE (differ (pictures[0], pictures[1])) << "pin and gear";
    EXPECT_TRUE (differ (pictures[0], pictures[2])) << "pin and close";
    EXPECT_TRUE (differ (pictures[1], pictures[2])) << "gear and close";
}

TEST (HeaderIconButtonTest, BackgroundAndGlyphColourFollowTheState)
{
    // Hovering an untoggled button lightens or darkens the idle colour by contrasting(0.08). A
    // press uses the on colours even when the button is untoggled, and a toggled button ignores
    // hover.
    struct Case { bool toggled, highlighted, down; juce::Colour background; juce::Colour glyph; const char* what; };
    const Case cases[] = {
        { false, false, false, idle, glyphOff, "idle" },
        { false, true, false, idle.contrasting (0.08f), glyphOff, "hovered" },
        { false, true, true, on, glyphOn, "pressed" },
        { true, false, false, on, glyphOn, "toggled on" },
        { true, true, false, on, glyphOn, "toggled on and hovered: no contrast" },
        { true, false, true, on, glyphOn, "toggled on and pressed" },
    };

    for (const auto& c : cases)
    {
        HeaderIconButton button ("Close", HeaderIcon::close);
        button.setSize (34, 30);
        colour (button);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        const auto image = paintButton (button, c.highlighted, c.down);

        // (4, 15) lies left of every glyph and shows only background. The centre (17, 15) is
        // inked, with tolerance 20 for antialiasing. (0, 0) lies outside the rounded background.
        EXPECT_TRUE (pixelNear (image, 4, 15, c.background, 1)) << c.what;
        EXPECT_TRUE (pixelNear (image, 17, 15, c.glyph, 20)) << c.what;
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "rounded corner stays clear: " << c.what;
    }

    // Without this check, a contrasting colour equal to idle would let the hovered case pass
    // without any visible hover.
    EXPECT_NE (idle.contrasting (0.08f).getARGB(), idle.getARGB());
}

struct GlyphCase
{
    HeaderIcon icon;
    // Inked points allow tolerance 90 for antialiased stroke edges, while clear points allow only
    // 2.
    std::vector<juce::Point<int>> inked;  // offsets from the centre that the glyph covers
    std::vector<juce::Point<int>> clear;  // offsets that must show the background
};

// For close, the diagonals at distance 5 are inked and the axis points at the same distance are
// clear, which shapes the glyph as a cross rather than a plus. Gear leaves a clear ring at radius
// 4 between its hub and its teeth.
TEST (HeaderIconButtonTest, GlyphsCoverTheirStrokesAndNothingElse)
{
    // Offsets are pixel indices relative to the centre (17, 15) of a 34 x 30 button.
    const GlyphCase cases[] = {
        { HeaderIcon::close,
          { { 0, 0 }, { -5, -5 }, { 5, 5 }, { 5, -5 }, { -5, 4 } },
          { { 0, -5 }, { -5, 0 }, { 5, 0 }, { 0, 5 }, { -8, -8 }, { 8, 8 } } },
        { HeaderIcon::pin,
          { { 0, -7 }, { -5, -7 }, { 5, -7 }, { -4, -4 }, { 3, -4 }, { 0, 0 }, { -5, 1 }, { 5, 1 }, { 0, 5 }, { 0, 8 } },
          { { 0, -4 }, { 0, -10 }, { -8, -4 }, { 8, 5 }, { 3, 6 }, { 0, 11 } } },
        { HeaderIcon::gear,
          { { 0, 0 }, { 7, 0 }, { -7, 0 }, { 0, 7 }, { 0, -7 }, { 9, 0 }, { -9, 0 }, { 0, 9 }, { 0, -9 }, { 6, 6 }, { -6, -6 } },
          { { 4, 0 }, { 0, 4 }, { -4, 0 }, { 0, -4 }, { 8, 4 }, { 4, 8 }, { -9, -5 }, { 12, 0 } } },
    };

    for (const auto& c : cases)
    {
        HeaderIconButton button ("Icon", c.icon);
        button.setSize (34, 30);
        colour (button);
        const auto image = paintButton (button, false, false);

        for (const auto offset : c.inked)
            EXPECT_TRUE (pixelNear (image, 17 + offset.x, 15 + offset.y, glyphOff, 90))
                << "icon " << static_cast<int> (c.icon) << " at " << offset.toString();
        for (const auto offset : c.clear)
            EXPECT_TRUE (pixelNear (image, 17 + offset.x, 15 + offset.y, idle, 2))
                << "icon " << static_cast<int> (c.icon) << " at " << offset.toString();
    }
}

TEST (HeaderIconButtonTest, CloseGlyphSpansTwelvePixelsAroundTheCentre)
{
    HeaderIconButton button ("Close", HeaderIcon::close);
    button.setSize (34, 30);
    colour (button);
    const auto image = paintButton (button, false, false);
    // The cross runs from (11, 9) to (23, 21): inked inside, clear a little beyond its ends.
    EXPECT_TRUE (pixelNear (image, 11, 9, glyphOff, 140));
    EXPECT_TRUE (pixelNear (image, 22, 20, glyphOff, 90));
    EXPECT_TRUE (pixelNear (image, 9, 7, idle, 2));
    EXPECT_TRUE (pixelNear (image, 25, 23, idle, 2));
}

TEST (HeaderIconButtonTest, TinyButtonsStillInkTheirCentre)
{
    // The glyph keeps its size and stays centred however small the button gets; the background's
    // rounded rectangle never gets a negative size (a framework assertion would fail the test).
    for (const auto icon : { HeaderIcon::close, HeaderIcon::pin, HeaderIcon::gear })
        for (const auto size : { juce::Point<int> { 1, 1 }, juce::Point<int> { 3, 2 }, juce::Point<int> { 7, 5 } })
        {
            HeaderIconButton button ("Tiny", icon);
            button.setSize (size.x, size.y);
            colour (button);
            const auto image = paintButton (button, true, false);
            // The centre pixel is size / 2 in each axis, so a 3 x 2 button is sampled at (1, 1).
            // The button is painted highlighted, so the contrasted background is also drawn at
            // these sizes.
            EXPECT_TRUE (pixelNear (image, size.x / 2, size.y / 2, glyphOff, 90))
                << "icon " << static_cast<int> (icon) << " at " << size.toString();
        }
}

} // namespace
} // namespace VORLIX
