#pragma once

#include <juce_graphics/juce_graphics.h>

namespace VORLIX
{

/** The application's icon as files for an icon theme: the PNG sizes a desktop asks for, and a
    scalable SVG made from the same shapes as the painted icon. The build writes them with the
    vorlix_icon_export tool, so that nothing drawn by hand or downloaded ends up installed. */
class IconExport
{
public:
    /** The icon's name in the theme, the same as the launcher's Icon key. */
    static juce::String iconName();

    /** The square sizes, in pixels, of the PNG forms. */
    static juce::Array<int> pngSizes();

    /** The icon as an SVG document whose view box is `size` units square. */
    static juce::String svg (int size);

    /** The icon drawn at `size` pixels, encoded as PNG. */
    static juce::MemoryBlock png (int size);

    /** Writes `hicolorFolder`/NxN/apps/<name>.png for every size and scalable/apps/<name>.svg.
        False when any of them could not be written. */
    static bool writeTheme (const juce::File& hicolorFolder);
};

} // namespace VORLIX
