/*
 * Turns the icon's shapes into SVG text and its painted form into PNG bytes, and writes both into
 * an icon theme folder. The SVG helpers format each coordinate compactly and translate the shapes'
 * path segments into SVG commands; writeTheme writes each PNG size and then one scalable SVG, each
 * through an atomic file write.
 */
#include "app/IconExport.h"

#include "app/AppIcon.h"
#include "persistence/AtomicFile.h"

namespace VORLIX
{

namespace
{
// The size of the SVG's view box; its coordinates then have the same scale as the largest PNG.
constexpr int scalableSize = 256;

juce::String number (float value)
{
    auto text = juce::String (value, 3);
    // Trailing zeros only make the file longer.
    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    return text == "-0" ? juce::String ("0") : text;
}

juce::String point (float x, float y)
{
    return number (x) + " " + number (y);
}

// Each path element becomes one SVG command letter followed by its points, joined by spaces: M, L,
// Q, C or Z.
juce::String pathData (const juce::Path& path)
{
    juce::StringArray parts;
    for (juce::Path::Iterator i (path); i.next();)
    {
        switch (i.elementType)
        {
            case juce::Path::Iterator::startNewSubPath: parts.add ("M" + point (i.x1, i.y1)); break;
            case juce::Path::Iterator::lineTo: parts.add ("L" + point (i.x1, i.y1)); break;
            case juce::Path::Iterator::quadraticTo: parts.add ("Q" + point (i.x1, i.y1) + " " + point (i.x2, i.y2)); break;
            case juce::Path::Iterator::cubicTo:
                parts.add ("C" + point (i.x1, i.y1) + " " + point (i.x2, i.y2) + " " + point (i.x3, i.y3));
                break;
            case juce::Path::Iterator::closePath: parts.add ("Z"); break;
            default: break;
        }
    }
    return parts.joinIntoString (" ");
}

juce::String colourAttributes (const char* paint, juce::Colour colour)
{
    juce::String text;
    // The colour is written as six lowercase hex digits without alpha; translucency goes into a
    // separate opacity attribute only when the colour is not opaque.
    text << paint << "=\"#" << colour.toDisplayString (false).toLowerCase() << "\"";
    if (! colour.isOpaque())
        text << " " << paint << "-opacity=\"" << number (colour.getFloatAlpha()) << "\"";
    return text;
}

juce::String shapeElement (const AppIcon::Shape& shape)
{
    juce::String element ("  <path d=\"" + pathData (shape.path) + "\" ");
    // A positive stroke width draws the outline unfilled; otherwise the shape is filled.
    if (shape.strokeWidth > 0.0f)
        element << "fill=\"none\" " << colourAttributes ("stroke", shape.colour) << " stroke-width=\"" << number (shape.strokeWidth) << "\"";
    else
        element << colourAttributes ("fill", shape.colour);
    return element + "/>\n";
}

bool writeFile (const juce::File& target, const juce::MemoryBlock& bytes)
{
    return AtomicFile::write (target, AtomicFile::privateTemporaryFor (target), bytes, AtomicFile::Durability::renameOnly);
}
} // namespace

juce::String IconExport::iconName()
{
    return "vorlixlabs.calendar";
}

juce::Array<int> IconExport::pngSizes()
{
    return { 16, 22, 24, 32, 48, 64, 128, 256 };
}

juce::String IconExport::svg (int size)
{
    // Sizes below one are clamped to one for both the attributes and the shapes.
    const auto side = juce::String (juce::jmax (1, size));
    juce::String text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << side << "\" height=\"" << side
         << "\" viewBox=\"0 0 " << side << " " << side << "\">\n";
    for (const auto& shape : AppIcon::shapes ({ (float) juce::jmax (1, size), (float) juce::jmax (1, size) }))
        text << shapeElement (shape);
    return text + "</svg>\n";
}

juce::MemoryBlock IconExport::png (int size)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat format;
    // An encoding failure yields an empty block, which writeTheme counts as a failure.
    if (! format.writeImageToStream (AppIcon::draw (size), out))
        return {};
    return out.getMemoryBlock();
}

bool IconExport::writeTheme (const juce::File& hicolorFolder)
{
    const auto fileName = iconName();
    bool ok = true;
    for (auto size : pngSizes())
    {
        const auto bytes = png (size);
        const auto folder = hicolorFolder.getChildFile (juce::String (size) + "x" + juce::String (size)).getChildFile ("apps");
        // The write comes before `&& ok` so one failed size does not skip the rest; an empty PNG
        // is not written and marks the result false.
        ok = ! bytes.isEmpty() && writeFile (folder.getChildFile (fileName + ".png"), bytes) && ok;
    }
    const auto text = svg (scalableSize);
    const juce::MemoryBlock svgBytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
    return writeFile (hicolorFolder.getChildFile ("scalable/apps").getChildFile (fileName + ".svg"), svgBytes) && ok;
}

} // namespace VORLIX
