/*
 * Lays the application's calendar icon out as a list of paths, each with a colour and an optional
 * stroke width, fitted to the largest centred square of the given area. `paint` walks that list in
 * order, stroking or filling each shape. `draw` renders the same list into a square ARGB image.
 * The order matters because later shapes cover earlier ones: the white page first, then the header
 * band, then the outline over both, then the binder rings, then the day cells.
 */
#include "app/AppIcon.h"

namespace VORLIX
{

namespace
{
const juce::Colour header { 0xFF3B82C4u };
const juce::Colour page { 0xFFFFFFFFu };
const juce::Colour outline { 0xFF2A5F91u };
const juce::Colour day { 0xFFB8C4D2u };
const juce::Colour marked { 0xFF59C7FFu };

juce::Path roundedRectangle (juce::Rectangle<float> r, float corner)
{
    juce::Path p;
    p.addRoundedRectangle (r, corner);
    return p;
}
} // namespace

// `s` is the shorter side, and the card is the centred `s` by `s` square inset by 6% on every
// side. For example, a 100 by 80 area gives s = 80 and a card 70.4 px square, centred in the area.
std::vector<AppIcon::Shape> AppIcon::shapes (juce::Rectangle<float> area)
{
    std::vector<Shape> result;
    const auto s = juce::jmin (area.getWidth(), area.getHeight());
    const auto card = area.withSizeKeepingCentre (s, s).reduced (s * 0.06f);
    const auto corner = s * 0.14f;

    result.push_back ({ roundedRectangle (card, corner), page });

    juce::Path top;
    const auto band = card.withHeight (card.getHeight() * 0.3f);
    // Only the two top corners are rounded, so the band's bottom edge stays straight where it
    // meets the white page.
    top.addRoundedRectangle (band.getX(), band.getY(), band.getWidth(), band.getHeight(), corner, corner, true, true, false, false);
    result.push_back ({ top, header });

    // The outline is stroked after the header so it covers the band's edge, and its width never
    // drops below 1 px at small sizes.
    result.push_back ({ roundedRectangle (card, corner), outline, juce::jmax (1.0f, s * 0.03f) });

    // Binder rings across the header's top edge.
    const auto ringW = s * 0.07f;
    // The rings sit at 30% and 70% of the card's width and start 0.04 s above the card's top, so
    // they stick out past the header.
    for (auto fx : { 0.3f, 0.7f })
        result.push_back ({ roundedRectangle ({ card.getX() + card.getWidth() * fx - ringW / 2.0f, card.getY() - s * 0.04f, ringW, s * 0.16f },
                                              ringW / 2.0f),
                            outline });

    // Three rows of four days; the second of the middle row is today.
    const auto grid = card.withTrimmedTop (band.getHeight()).reduced (card.getWidth() * 0.12f, card.getHeight() * 0.1f);
    const auto cellW = grid.getWidth() / 4.0f, cellH = grid.getHeight() / 3.0f;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
        {
            const auto cell = juce::Rectangle<float> (grid.getX() + (float) col * cellW, grid.getY() + (float) row * cellH, cellW, cellH)
                                  .reduced (juce::jmax (0.5f, cellW * 0.16f));
            result.push_back ({ roundedRectangle (cell, cell.getWidth() * 0.2f), row == 1 && col == 1 ? marked : day });
        }
    return result;
}

juce::Image AppIcon::draw (int size)
{
    // A zero or negative size still gives a 1 by 1 image, and the image starts fully transparent.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, size), juce::jmax (1, size), true);
    juce::Graphics g (image);
    paint (g, image.getBounds().toFloat());
    return image;
}

void AppIcon::paint (juce::Graphics& g, juce::Rectangle<float> area)
{
    for (const auto& shape : shapes (area))
    {
        g.setColour (shape.colour);
        // A positive stroke width means an outline; zero, the default, means a filled shape.
        if (shape.strokeWidth > 0.0f)
            g.strokePath (shape.path, juce::PathStrokeType (shape.strokeWidth));
        else
            g.fillPath (shape.path);
    }
}

} // namespace VORLIX
