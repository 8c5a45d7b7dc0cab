/*
 * Header buttons paint a rounded background chosen from the text-button colour identifiers, then
 * stroke one of three glyphs at the centre. The background depends on whether the button is
 * pressed, toggled or hovered. Each glyph is drawn at a fixed size, about 20 pixels across at
 * most, whatever the button's size.
 */
#include "calendar/HeaderIconButton.h"

#include <cmath>

namespace VORLIX
{

namespace
{
void drawCloseGlyph (juce::Graphics& g, juce::Point<float> c)
{
    // The two diagonals of a 12-pixel square, each stroked 2 pixels wide.
    g.drawLine (c.x - 6.0f, c.y - 6.0f, c.x + 6.0f, c.y + 6.0f, 2.0f);
    g.drawLine (c.x + 6.0f, c.y - 6.0f, c.x - 6.0f, c.y + 6.0f, 2.0f);
}

void drawPinGlyph (juce::Graphics& g, juce::Point<float> c)
{
    juce::Path p;
    // Head bar, tapering body, base bar and needle, each its own open sub-path.
    p.startNewSubPath (c.x - 6.0f, c.y - 7.0f);
    p.lineTo (c.x + 6.0f, c.y - 7.0f);
    p.startNewSubPath (c.x - 4.0f, c.y - 6.0f);
    p.lineTo (c.x - 3.0f, c.y);
    p.lineTo (c.x + 3.0f, c.y);
    p.lineTo (c.x + 4.0f, c.y - 6.0f);
    p.startNewSubPath (c.x - 6.0f, c.y + 1.0f);
    p.lineTo (c.x + 6.0f, c.y + 1.0f);
    // The needle runs from the base bar to 9 pixels below the centre.
    p.startNewSubPath (c.x, c.y + 1.0f);
    p.lineTo (c.x, c.y + 9.0f);
    // Rounded caps and joins soften the ends of the open sub-paths.
    g.strokePath (p, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawGearGlyph (juce::Graphics& g, juce::Point<float> c)
{
    // Eight spokes, 45 degrees apart, each running from radius 7 to radius 10. With k = 2, a =
    // pi/2, so that spoke points straight down.
    for (int k = 0; k < 8; ++k)
    {
        // Positive angles turn clockwise on screen because y grows downwards.
        const auto a = static_cast<float> (k) * juce::MathConstants<float>::pi / 4.0f;
        const auto cosA = std::cos (a);
        const auto sinA = std::sin (a);
        g.drawLine (c.x + 7.0f * cosA, c.y + 7.0f * sinA, c.x + 10.0f * cosA, c.y + 10.0f * sinA, 2.0f);
    }

    // The ring of radius 7 meets the inner ends of the spokes. A dot 4 pixels wide marks the hub.
    g.drawEllipse (c.x - 7.0f, c.y - 7.0f, 14.0f, 14.0f, 2.0f);
    g.fillEllipse (c.x - 2.0f, c.y - 2.0f, 4.0f, 4.0f);
}
} // namespace

HeaderIconButton::HeaderIconButton (const juce::String& name, HeaderIcon iconToDraw)
    : juce::Button (name), icon (iconToDraw)
{
    // The button's name doubles as its tooltip.
    setTooltip (name);
}

void HeaderIconButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    bool onLook = false;
    juce::Colour background;

    // While pressed the button always shows the "on" look, whatever its toggle state.
    if (shouldDrawButtonAsDown)
    {
        background = findColour (juce::TextButton::buttonOnColourId);
        onLook = true;
    }
    else
    {
        onLook = getToggleState();
        background = findColour (onLook ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);

        // Hovering only shifts the "off" background slightly. A toggled button keeps its "on"
        // colour while hovered.
        if (! onLook && shouldDrawButtonAsHighlighted)
            background = background.contrasting (0.08f);
    }

    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    g.setColour (background);
    // The half-pixel inset keeps the rounded edge inside the component. jmax stops a width or
    // height under one pixel from going negative.
    g.fillRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 6.0f);

    // The glyph colour follows the same on or off look as the background.
    g.setColour (findColour (onLook ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    drawGlyph (g, { w / 2.0f, h / 2.0f });
}

void HeaderIconButton::drawGlyph (juce::Graphics& g, juce::Point<float> centre) const
{
    switch (icon)
    {
        case HeaderIcon::close: drawCloseGlyph (g, centre); break;
        case HeaderIcon::pin:   drawPinGlyph (g, centre); break;
        case HeaderIcon::gear:  drawGearGlyph (g, centre); break;
    }
}

} // namespace VORLIX
