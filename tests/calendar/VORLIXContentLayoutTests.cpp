/*
 * Checks the pixel bounds the content gives its children at set sizes. These cover the header row,
 * the navigation row, the four month grids in two columns and two rows, the memo area that takes
 * height from the grids while open, and the settings and palette panels. Every expected rectangle
 * is written out, so a layout change shows up as a named mismatch. Other tests check that the memo
 * area is laid out again after resizes made while it was hidden, and that tiny windows never
 * produce negative sizes.
 */
#include "calendar/VORLIXContent.h"

#include "ComponentTestSupport.h"

#include <gtest/gtest.h>

namespace VORLIX
{
namespace
{
using calendartest::ScratchFolder;

// A child paired with the rectangle it must have, and a name to print when it doesn't.
struct Placement
{
    const char* name;
    juce::Component* component;
    juce::Rectangle<int> bounds;
};

// Checks every entry rather than stopping at the first, so one run lists each misplaced child by
// name.
void expectPlacements (const std::vector<Placement>& placements)
{
    for (const auto& p : placements)
        EXPECT_EQ (p.component->getBounds(), p.bounds) << p.name;
}

class ContentLayoutTest : public testing::Test
{
protected:
    // Declared before the content, so the folder exists before the content is built from a file in
    // it.
    ScratchFolder folder;
    VORLIXContent content { folder.file ("memos.json") };
};

TEST_F (ContentLayoutTest, CalendarViewWithTheMemoClosed)
{
    content.setSize (640, 700);
    auto& c = content;
    // At 640x700 with the memo closed, the grids are 290 wide at x 22 and 328, 16 apart. They are
    // 275 high at y 118 and 118 + 275 + 14 = 407, ending at 682, 18 above the bottom.
    expectPlacements ({
        { "title", &c.titleLabel, { 16, 5, 482, 32 } },
        { "pin", &c.pinButton, { 510, 6, 34, 30 } },
        { "settings", &c.settingsButton, { 552, 6, 34, 30 } },
        { "close", &c.closeButton, { 594, 6, 34, 30 } },
        { "previous", &c.previousButton, { 24, 62, 40, 46 } },
        { "next", &c.nextButton, { 68, 62, 40, 46 } },
        { "range", &c.rangeLabel, { 118, 60, 282, 50 } },
        { "launch", &c.launchToggle, { 408, 60, 210, 28 } },
        { "startup status", &c.startupStatusLabel, { 408, 88, 210, 22 } },
        { "grid 0", &c.monthGrids[0], { 22, 118, 290, 275 } },
        { "grid 1", &c.monthGrids[1], { 328, 118, 290, 275 } },
        { "grid 2", &c.monthGrids[2], { 22, 407, 290, 275 } },
        { "grid 3", &c.monthGrids[3], { 328, 407, 290, 275 } },
    });
    EXPECT_EQ (content.memoEditor, nullptr);
    EXPECT_FALSE (content.memoTitleLabel.isVisible());
}

TEST_F (ContentLayoutTest, CalendarViewWithTheMemoOpen)
{
    content.setSize (640, 700);
    content.selectDate ({ 2026, 3, 7 });
    auto& c = content;
    // An open memo shrinks each grid to 182 high, with rows at 118 and 118 + 182 + 14 = 314 ending
    // at 496. The memo title follows at 512 and the editor runs from 549 to 682. The status
    // label's 190 pixels end at 618, like the title, so it overlaps the title's right end.
    expectPlacements ({
        { "memo title", &c.memoTitleLabel, { 22, 512, 596, 32 } },
        { "memo status", &c.memoStatusLabel, { 428, 512, 190, 32 } },
        { "editor", c.memoEditor.get(), { 22, 549, 596, 133 } },
        { "grid 0", &c.monthGrids[0], { 22, 118, 290, 182 } },
        { "grid 1", &c.monthGrids[1], { 328, 118, 290, 182 } },
        { "grid 2", &c.monthGrids[2], { 22, 314, 290, 182 } },
        { "grid 3", &c.monthGrids[3], { 328, 314, 290, 182 } },
        { "range", &c.rangeLabel, { 118, 60, 282, 50 } },
    });
    ASSERT_NE (content.memoEditor, nullptr);
    EXPECT_TRUE (content.memoEditor->isVisible());
    EXPECT_TRUE (content.memoTitleLabel.isVisible());
    EXPECT_TRUE (content.memoStatusLabel.isVisible());

    content.selectDate ({ 2026, 3, 7 }); // closes the memo area again: the grids take the room back
    EXPECT_EQ (content.monthGrids[3].getBounds(), juce::Rectangle<int> (328, 407, 290, 275));
    EXPECT_EQ (content.memoEditor, nullptr);
}

TEST_F (ContentLayoutTest, MemoAreaFollowsSizeChangesMadeWhileItWasHidden)
{
    content.setSize (640, 700);
    content.selectDate ({ 2026, 3, 7 });

    // Resized as a ghost and during transition frames, then shown again at another size.
    content.showGhost (Settings {}, "Calendar");
    for (const int w : { 320, 480, 600 })
        content.setSize (w, w + 60);
    content.setMode (ContentMode::application, Settings {});
    ASSERT_NE (content.memoEditor, nullptr);
    // The last size was 600x660. The editor is 600 - 44 = 556 wide and ends at 660 - 18 = 642, so
    // the hidden memo area was laid out for the final size, not the one it was opened at.
    EXPECT_EQ (content.memoEditor->getBounds(), juce::Rectangle<int> (22, 509, 556, 133));
    EXPECT_EQ (content.memoTitleLabel.getBounds(), juce::Rectangle<int> (22, 472, 556, 32));

    // Closed, resized, reopened.
    content.selectDate ({ 2026, 3, 7 });
    content.setSize (700, 800);
    content.selectDate ({ 2026, 3, 7 });
    ASSERT_NE (content.memoEditor, nullptr);
    // A resize while closed counts too: at 700x800 the editor is 700 - 44 = 656 wide and ends at
    // 800 - 18 = 782.
    EXPECT_EQ (content.memoEditor->getBounds(), juce::Rectangle<int> (22, 649, 656, 133));
}

TEST_F (ContentLayoutTest, HeaderFollowsTheWidthAndKeepsTheTitleAtLeastEightyWide)
{
    // The buttons keep fixed distances from the right edge: close at width - 46, settings 42 left
    // of it and pin 84 left of it. The title starts at 16 and ends 12 before the pin, so at 640 it
    // is 510 - 12 - 16 = 482 wide. At 238 it reaches its floor of 80. At 120 it would be -38, so
    // it stays 80 wide while the pin, still placed from the right, goes to x -10.
    struct Case { int width; juce::Rectangle<int> title, pin, settings, close; };
    const Case cases[] = {
        { 640, { 16, 5, 482, 32 }, { 510, 6, 34, 30 }, { 552, 6, 34, 30 }, { 594, 6, 34, 30 } },
        { 320, { 16, 5, 162, 32 }, { 190, 6, 34, 30 }, { 232, 6, 34, 30 }, { 274, 6, 34, 30 } },
        { 239, { 16, 5, 81, 32 }, { 109, 6, 34, 30 }, { 151, 6, 34, 30 }, { 193, 6, 34, 30 } },
        { 238, { 16, 5, 80, 32 }, { 108, 6, 34, 30 }, { 150, 6, 34, 30 }, { 192, 6, 34, 30 } },
        { 120, { 16, 5, 80, 32 }, { -10, 6, 34, 30 }, { 32, 6, 34, 30 }, { 74, 6, 34, 30 } },
    };

    for (const auto& c : cases)
    {
        content.setSize (c.width, 500);
        EXPECT_EQ (content.titleLabel.getBounds(), c.title) << c.width;
        EXPECT_EQ (content.pinButton.getBounds(), c.pin) << c.width;
        EXPECT_EQ (content.settingsButton.getBounds(), c.settings) << c.width;
        EXPECT_EQ (content.closeButton.getBounds(), c.close) << c.width;
    }
}

TEST_F (ContentLayoutTest, SettingsPanelAndPaletteAtWidth640)
{
    content.setSize (640, 700);
    content.setMode (ContentMode::settings, Settings {});
    auto& c = content;
    // The palette's children are checked in settings mode too, so both panels get laid out
    // whichever one is showing.
    expectPlacements ({
        { "settings title", &c.settingsTitleLabel, { 36, 60, 568, 42 } },
        { "ghost scale", &c.ghostScaleSlider, { 288, 130, 300, 34 } },
        { "border width", &c.borderWidthSlider, { 288, 194, 300, 34 } },
        { "label font size", &c.labelFontSizeSlider, { 288, 258, 300, 34 } },
        { "border", &c.borderToggle, { 110, 334, 92, 28 } },
        { "label", &c.labelToggle, { 220, 334, 82, 28 } },
        { "animation", &c.animationToggle, { 320, 334, 110, 28 } },
        { "dark theme", &c.darkThemeToggle, { 445, 334, 120, 28 } },
        { "border colour", &c.borderColourButton, { 110, 390, 130, 32 } },
        { "reset", &c.resetButton, { 260, 390, 140, 32 } },
        { "timing", &c.timingLabel, { 110, 456, 480, 26 } },
        { "palette title", &c.paletteTitleLabel, { 36, 60, 568, 42 } },
        { "back", &c.backButton, { 36, 642, 90, 32 } },
        { "colour 1", &c.colourButtons[0], { 155, 130, 72, 72 } },
        { "colour 4", &c.colourButtons[3], { 413, 130, 72, 72 } },
        { "colour 5", &c.colourButtons[4], { 155, 216, 72, 72 } },
        { "colour 12", &c.colourButtons[11], { 413, 302, 72, 72 } },
    });
}

TEST_F (ContentLayoutTest, SlidersKeepFiftyTwoPixelsFromTheRightOnceWiderThan600)
{
    struct Case { int width; int x; int w; int firstColourX; };
    // Above 600 wide, a slider stays 300 wide and ends 52 from the right: 900 - 52 - 300 = 548. At
    // 600 and below it keeps x 248 and narrows instead, 500 - 52 - 248 = 200. The colour grid is
    // four columns 86 apart, 330 wide in all and centred: (640 - 330) / 2 = 155, and (331 - 330) /
    // 2 rounds down to 0. Its last column is 3 * 86 = 258 to the right.
    const Case cases[] = { { 900, 548, 300, 285 }, { 600, 248, 300, 135 }, { 500, 248, 200, 85 }, { 331, 248, 31, 0 } };

    for (const auto& c : cases)
    {
        content.setSize (c.width, 700);
        EXPECT_EQ (content.ghostScaleSlider.getBounds(), juce::Rectangle<int> (c.x, 130, c.w, 34)) << c.width;
        EXPECT_EQ (content.colourButtons[0].getX(), c.firstColourX) << c.width;
        EXPECT_EQ (content.colourButtons[11].getX(), c.firstColourX + 258) << c.width;
    }
}

TEST_F (ContentLayoutTest, TinyWindowsGiveNoNegativeSizes)
{
    // A memo is opened, so the editor and its labels are among the children being squeezed.
    content.selectDate ({ 2026, 3, 7 });

    for (const auto size : { juce::Point<int> { 0, 0 }, juce::Point<int> { 30, 20 }, juce::Point<int> { 100, 90 },
                             juce::Point<int> { 200, 260 } })
    {
        content.setSize (size.x, size.y);

        for (auto* child : content.getChildren())
        {
            EXPECT_GE (child->getWidth(), 0);
            EXPECT_GE (child->getHeight(), 0);
        }

        for (const auto& grid : content.monthGrids)
        {
            // No grid starts above the 60 pixels of the header and navigation rows. Each ends
            // within the height, or at 60 when the window is shorter than that.
            EXPECT_GE (grid.getY(), 60) << size.toString();
            EXPECT_LE (grid.getBottom(), juce::jmax (60, size.y)) << size.toString();
        }
    }
}

} // namespace
} // namespace VORLIX
