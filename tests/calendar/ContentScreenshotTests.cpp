// Renders the window's presentations into PNG files under the test build folder, for people to look
// at, and checks a few pixels of each so that a blank or mis-coloured picture fails.
#include "calendar/VORLIXContent.h"

#include "ComponentTestSupport.h"

#include <gtest/gtest.h>

namespace VORLIX
{
namespace
{
using calendartest::deliverPendingMessages;
using calendartest::pixelNear;
using calendartest::render;
using calendartest::ScratchFolder;

// An opaque colour that onDesktop paints under the content, so expected ghost pixels can be worked
// out by overlaying colours on it.
const juce::Colour desktop { 0xFF3B4856u };

juce::File screenshotFolder()
{
    // VORLIX_TEST_BINARY_DIR must expand to a string literal, because it is joined to the suffix
    // by adjacent-literal concatenation.
    return juce::File (VORLIX_TEST_BINARY_DIR "/screenshots");
}

bool savePng (const juce::Image& image, const juce::String& name)
{
    const auto file = screenshotFolder().getChildFile (name + ".png");
    screenshotFolder().createDirectory();
    // The old file is deleted first, so a picture left by an earlier run cannot pass the size
    // check.
    file.deleteFile();
    {
        juce::FileOutputStream out (file);
        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
            return false;
        // The stream is flushed and its status checked while open. The size is read after the
        // inner scope has closed the stream.
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return file.getSize() > 0;
}

/** The content as it appears over a plain desktop colour (ghosts are mostly transparent). */
juce::Image onDesktop (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    // The desktop colour is filled first because a ghost is mostly transparent and would otherwise
    // render as near-empty pixels.
    g.fillAll (desktop);
    c.paintEntireComponent (g, true);
    return image;
}

// The parameter selects the dark theme when true, so each test runs once per theme.
class ContentScreenshotTest : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        dark = GetParam();
        theme = dark ? "dark" : "light";
        settings.darkTheme = dark;
        // Both base colours carry alpha 0xE6, which the ghost checks below use through
        // settings.baseColour.
        settings.baseColour = juce::Colour (dark ? 0xE659C7FFu : 0xE6FF4FA3u);
        content.setSize (640, 700);
        content.setMode (ContentMode::application, settings);
    }

    void writeMemos()
    {
        // Memos go on days 3, 12 and 21 of the shown month. Day 12 is rewritten with two lines and
        // left selected, so the picture shows it open. Messages are delivered after each edit so
        // that change notifications arrive before the selection moves.
        const auto anchor = content.getAnchorMonth();
        for (const int d : { 3, 12, 21 })
        {
            content.selectDate ({ anchor.year, anchor.month, d });
            content.memoEditor->setText ("Dentist at 9:30", true);
            deliverPendingMessages();
        }
        content.selectDate ({ anchor.year, anchor.month, 12 });
        content.memoEditor->setText ("Release review with the team.\nBring the printed agenda.", true);
        deliverPendingMessages();
        content.flushPendingSave();
    }

    bool dark = true;
    juce::String theme;
    Settings settings;
    ScratchFolder folder;
    // Declared after folder, since members are built in declaration order and the memo file lives
    // inside the scratch folder.
    VORLIXContent content { folder.file ("memos.json") };
};

TEST_P (ContentScreenshotTest, CalendarWithAMemoOpen)
{
    writeMemos();
    const auto image = render (content);
    ASSERT_TRUE (savePng (image, "calendar-" + theme));
    EXPECT_TRUE (pixelNear (image, 520, 3, juce::Colour (dark ? 0xFF292929u : 0xFFE7E8EAu), 1));
    EXPECT_TRUE (pixelNear (image, 30, 600, juce::Colours::white, 1)) << "memo editor stays white";
    EXPECT_EQ (content.memoStatusLabel.getText(), "Saved automatically");
}

TEST_P (ContentScreenshotTest, SettingsPanel)
{
    content.setMode (ContentMode::settings, settings);
    const auto image = render (content);
    ASSERT_TRUE (savePng (image, "settings-" + theme));
    EXPECT_TRUE (pixelNear (image, 555, 21, juce::Colour (settings.baseColour.withAlpha (1.0f)), 1)) << "gear button on";
}

TEST_P (ContentScreenshotTest, Palette)
{
    content.setMode (ContentMode::palette, settings);
    const auto image = render (content);
    ASSERT_TRUE (savePng (image, "palette-" + theme));
    // Swatch 1 (white, alpha 0xE6) over the panel, away from its number.
    const auto panel = juce::Colour (dark ? 0xFF292929u : 0xFFE7E8EAu);
    EXPECT_TRUE (pixelNear (image, 160, 140, panel.overlaidWith (juce::Colour (0xE6FFFFFFu)), 4));
}

TEST_P (ContentScreenshotTest, GhostWithBorderAndLabel)
{
    content.setSize (320, 350);
    content.showGhost (settings, "Calendar");
    const auto image = onDesktop (content);
    ASSERT_TRUE (savePng (image, "ghost-" + theme));
    EXPECT_TRUE (pixelNear (image, 1, 175, desktop.overlaidWith (settings.baseColour), 3));
    // Just inside the border, the ghost's inside is the base colour at alpha 2 over the desktop,
    // while the border pixel at x = 1 shows the full translucent base colour.
    EXPECT_TRUE (pixelNear (image, 40, 175, desktop.overlaidWith (settings.baseColour.withAlpha (static_cast<juce::uint8> (2))), 1));
}

TEST_P (ContentScreenshotTest, TransitionFrame)
{
    writeMemos();
    const auto snapshot = render (content);
    content.setSize (480, 525);
    content.showTransition (snapshot, 0.6f, 0.6f, settings, "Calendar");
    const auto image = onDesktop (content);
    ASSERT_TRUE (savePng (image, "transition-" + theme));
    const auto panel = juce::Colour (dark ? 0xFF292929u : 0xFFE7E8EAu);
    // With the transition at 0.6, this top pixel is expected to be 60% of the way from the desktop
    // colour to the panel colour.
    EXPECT_TRUE (pixelNear (image, 400, 3, desktop.interpolatedWith (panel, 0.6f), 4));
}

// Names the instances Dark and Light instead of numeric indices.
INSTANTIATE_TEST_SUITE_P (Themes, ContentScreenshotTest, testing::Bool(), [] (const auto& info) {
    return std::string (info.param ? "Dark" : "Light");
});

} // namespace
} // namespace VORLIX
