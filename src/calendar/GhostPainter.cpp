/*
 * Paints one frame of the ghost or of the window's shrink and growth. The window snapshot goes
 * down first, if there is one; the ghost itself comes in one of two ways. A ghost on a desktop
 * that cannot blend takes the shaped path, which works in physical pixels through GhostShape so
 * that the painted pixels meet the window's cut. Every other frame takes the blended path: an
 * antialiased border, plus a nearly clear hit fill when it is a ghost. Both paths share the label
 * drawing.
 */
#include "calendar/GhostPainter.h"
#include "calendar/GhostShape.h"

namespace VORLIX
{

namespace
{
/** The physical-pixel rectangles in the logical coordinates the graphics context draws in. */
juce::RectangleList<float> toLogical (const juce::RectangleList<int>& physical, float scale)
{
    // Each physical rectangle is divided by the scale, so at scale 2 the physical rectangle (10,
    // 0, 4, 20) becomes (5, 0, 2, 10). The rectangles are kept as they come, with no merging.
    juce::RectangleList<float> result;
    for (const auto& r : physical)
        result.addWithoutMerging (r.toFloat() / scale);
    return result;
}
} // namespace

void GhostPainter::paint (juce::Graphics& g, const Frame& frame)
{
    paintSnapshot (g, frame);
    // A transition frame never takes the shaped path, even on a desktop that cannot blend.
    if (frame.ghost && ! frame.composited)
        paintShaped (g, frame);
    else
        paintBlended (g, frame);
}

void GhostPainter::paintSnapshot (juce::Graphics& g, const Frame& frame)
{
    // Nothing is drawn for a missing snapshot, or for an opacity too small to show.
    if (! frame.snapshot.isValid() || frame.snapshotOpacity <= 0.001f)
        return;
    // Faded over a desktop that cannot blend, the snapshot would only darken towards black.
    g.setOpacity (frame.composited ? frame.snapshotOpacity : 1.0f);
    // stretchToFit scales the snapshot to the frame's bounds, whatever its own pixel size.
    g.drawImage (frame.snapshot, frame.bounds.toFloat(), juce::RectanglePlacement::stretchToFit);
    // Restored so that the border and label that follow are not faded too.
    g.setOpacity (1.0f);
}

void GhostPainter::paintBlended (juce::Graphics& g, const Frame& frame)
{
    const auto& s = frame.settings;
    const auto w = static_cast<float> (frame.bounds.getWidth());
    const auto h = static_cast<float> (frame.bounds.getHeight());
    const auto radius = static_cast<float> (GhostShape::cornerRadius);

    if (frame.ghost)
    {
        // An almost clear fill: enough for the window system to count the ghost's hit area as the
        // window's own, too faint to be seen.
        g.setColour (s.baseColour.withAlpha (static_cast<juce::uint8> (0x02)));
        // With the border on, the whole rounded rectangle is filled. With only the label on, just
        // its box is filled. With neither, nothing is filled.
        if (s.borderEnabled)
            g.fillRoundedRectangle (0.0f, 0.0f, w, h, radius);
        else if (s.labelEnabled)
            g.fillRoundedRectangle (frame.labelBox.toFloat(), 3.0f);
    }

    if (s.borderEnabled)
    {
        const auto b = static_cast<float> (s.borderWidth);
        g.setColour (frame.borderColour);
        // The stroke is centred on its path, so insetting by half the width keeps it inside the
        // bounds: width 3 on 200 by 100 strokes (1.5, 1.5, 197, 97). jmax keeps the size from
        // going negative when the border is wider than the window.
        g.drawRoundedRectangle (b / 2.0f, b / 2.0f, juce::jmax (w - b, 0.0f), juce::jmax (h - b, 0.0f), radius, b);
    }

    if (frame.ghost && s.labelEnabled)
        paintLabel (g, frame, s.baseColour);
}

void GhostPainter::paintShaped (juce::Graphics& g, const Frame& frame)
{
    const auto& s = frame.settings;
    // Scaling by this factor repeats GhostShape::region's arithmetic for the ring and the label
    // box.
    const auto scale = static_cast<double> (g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto opaque = s.baseColour.withAlpha (1.0f);

    if (s.borderEnabled)
    {
        // Sizes are rounded to whole physical pixels: 301 logical at scale 1.25 is 376.25, which
        // gives 376.
        const auto ring = GhostShape::ring (juce::roundToInt (frame.bounds.getWidth() * scale),
                                            juce::roundToInt (frame.bounds.getHeight() * scale),
                                            GhostShape::cornerRadius * scale, s.borderWidth * scale);
        g.setColour (opaque);
        g.fillRectList (toLogical (ring, static_cast<float> (scale)));
    }

    if (s.labelEnabled)
    {
        // The box is snapped outwards to whole physical pixels and then brought back to logical
        // units, so the chip covers every pixel the label box touches.
        const auto chip = GhostShape::physicalBox (frame.labelBox, scale).toFloat() / static_cast<float> (scale);
        g.setColour (chipColourFor (opaque));
        g.fillRect (chip);
        paintLabel (g, frame, opaque);
    }
}

void GhostPainter::paintLabel (juce::Graphics& g, const Frame& frame, juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (juce::Font (static_cast<float> (frame.settings.labelFontSize), juce::Font::bold));
    g.drawFittedText (frame.label, frame.labelBox, juce::Justification::centred, 1, 0.0f);
}

juce::Colour GhostPainter::chipColourFor (juce::Colour labelColour)
{
    // Colours with a perceived brightness above 0.5 get the dark chip; all others get the light
    // one.
    return labelColour.getPerceivedBrightness() > 0.5f ? juce::Colour (0xFF20242Cu) : juce::Colour (0xFFF4F6F8u);
}

} // namespace VORLIX
