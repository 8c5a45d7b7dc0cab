// The icon theme files: every PNG is the painted icon at its size, and the SVG draws the same icon.

#include "app/AppIcon.h"
#include "app/IconExport.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace VORLIX
{
namespace
{

/** How many pixels differ by more than `tolerance` in some premultiplied channel. */
int differingPixels (const juce::Image& a, const juce::Image& b, int tolerance)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y).getPixelARGB(), q = b.getPixelAt (x, y).getPixelARGB();
            const auto worst = juce::jmax (std::abs ((int) p.getRed() - (int) q.getRed()), std::abs ((int) p.getGreen() - (int) q.getGreen()),
                                           std::abs ((int) p.getBlue() - (int) q.getBlue()), std::abs ((int) p.getAlpha() - (int) q.getAlpha()));
            if (worst > tolerance)
                ++count;
        }
    return count;
}

juce::Image renderSvg (const juce::String& svgText, int viewSize, int size)
{
    auto xml = juce::parseXML (svgText);
    if (xml == nullptr)
        return {};
    auto drawable = juce::Drawable::createFromSVG (*xml);
    if (drawable == nullptr)
        return {};
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    // The view box maps onto the whole image, as a desktop scales a scalable icon (the parser
    // gives the drawing in units of the document's width and height, here the view box's).
    drawable->draw (g, 1.0f, juce::AffineTransform::scale ((float) size / (float) viewSize));
    return image;
}

TEST (IconExport, ThemeHoldsThePaintedIconAtEverySizeAndTheSvg)
{
    test::TemporaryFolder folder;
    const auto theme = folder.file ("icons/hicolor");
    ASSERT_TRUE (IconExport::writeTheme (theme));

    const auto sizes = IconExport::pngSizes();
    EXPECT_EQ (sizes, (juce::Array<int> { 16, 22, 24, 32, 48, 64, 128, 256 }));
    for (auto size : sizes)
    {
        const auto file = theme.getChildFile (juce::String (size) + "x" + juce::String (size) + "/apps/vorlixlabs.calendar.png");
        const auto image = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (image.isValid()) << file.getFullPathName();
        ASSERT_EQ (image.getWidth(), size);
        ASSERT_EQ (image.getHeight(), size);
        // PNG stores colours without premultiplied alpha, so edge pixels may round by one step.
        EXPECT_EQ (differingPixels (image, AppIcon::draw (size), 1), 0) << size;
    }

    const auto svg = theme.getChildFile ("scalable/apps/vorlixlabs.calendar.svg");
    EXPECT_EQ (svg.loadFileAsString(), IconExport::svg (256));

    // Nothing else: no temporary files, no other sizes.
    EXPECT_EQ (theme.findChildFiles (juce::File::findFiles, true).size(), sizes.size() + 1);
}

TEST (IconExport, SvgDrawsTheSameIconAsThePainting)
{
    for (auto viewSize : { 48, 256 })
        for (auto size : { 32, 64, 256 })
        {
            const auto fromSvg = renderSvg (IconExport::svg (viewSize), viewSize, size);
            ASSERT_TRUE (fromSvg.isValid()) << IconExport::svg (viewSize);
            const auto painted = AppIcon::draw (size);
            // Only the anti-aliased edges may differ, and only slightly: a missing, moved or
            // recoloured shape, even the one marked day, changes 9 pixels at 32 and 669 at 256.
            EXPECT_LE (differingPixels (fromSvg, painted, 48), size * size / 2000) << viewSize << " -> " << size;
        }
}

TEST (IconExport, SvgIsAStandaloneDocumentWithTheIconsColours)
{
    const auto xml = juce::parseXML (IconExport::svg (256));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("svg"));
    EXPECT_EQ (xml->getStringAttribute ("xmlns"), "http://www.w3.org/2000/svg");
    EXPECT_EQ (xml->getStringAttribute ("viewBox"), "0 0 256 256");
    EXPECT_EQ (xml->getNumChildElements(), (int) AppIcon::shapes ({ 256.0f, 256.0f }).size());
    // No reference to anything outside the file: a theme's icon must stand alone.
    EXPECT_FALSE (IconExport::svg (256).containsIgnoreCase ("href"));
    for (auto colour : { "#3b82c4", "#ffffff", "#2a5f91", "#b8c4d2", "#59c7ff" })
        EXPECT_TRUE (IconExport::svg (256).contains (colour)) << colour;
}

TEST (IconExport, ThemeIntoAFileFails)
{
    test::TemporaryFolder folder;
    const auto blocked = folder.file ("hicolor");
    ASSERT_TRUE (blocked.replaceWithText ("not a folder"));
    EXPECT_FALSE (IconExport::writeTheme (blocked));
    EXPECT_EQ (blocked.loadFileAsString(), "not a folder");
}

} // namespace
} // namespace VORLIX
