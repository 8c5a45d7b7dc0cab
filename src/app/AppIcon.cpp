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
} // namespace

juce::Image AppIcon::draw (int size)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, size), juce::jmax (1, size), true);
    juce::Graphics g (image);
    paint (g, image.getBounds().toFloat());
    return image;
}

void AppIcon::paint (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto s = juce::jmin (area.getWidth(), area.getHeight());
    const auto card = area.withSizeKeepingCentre (s, s).reduced (s * 0.06f);
    const auto corner = s * 0.14f;

    g.setColour (page);
    g.fillRoundedRectangle (card, corner);

    juce::Path top;
    const auto band = card.withHeight (card.getHeight() * 0.3f);
    top.addRoundedRectangle (band.getX(), band.getY(), band.getWidth(), band.getHeight(), corner, corner, true, true, false, false);
    g.setColour (header);
    g.fillPath (top);

    g.setColour (outline);
    g.drawRoundedRectangle (card, corner, juce::jmax (1.0f, s * 0.03f));

    // Binder rings across the header's top edge.
    const auto ringW = s * 0.07f;
    for (auto fx : { 0.3f, 0.7f })
        g.fillRoundedRectangle (card.getX() + card.getWidth() * fx - ringW / 2.0f, card.getY() - s * 0.04f,
                                ringW, s * 0.16f, ringW / 2.0f);

    // Three rows of four days; the second of the middle row is today.
    const auto grid = card.withTrimmedTop (band.getHeight()).reduced (card.getWidth() * 0.12f, card.getHeight() * 0.1f);
    const auto cellW = grid.getWidth() / 4.0f, cellH = grid.getHeight() / 3.0f;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
        {
            const auto cell = juce::Rectangle<float> (grid.getX() + (float) col * cellW, grid.getY() + (float) row * cellH, cellW, cellH)
                                  .reduced (juce::jmax (0.5f, cellW * 0.16f));
            g.setColour (row == 1 && col == 1 ? marked : day);
            g.fillRoundedRectangle (cell, cell.getWidth() * 0.2f);
        }
}

} // namespace VORLIX
