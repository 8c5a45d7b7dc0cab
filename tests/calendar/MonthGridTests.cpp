/*
 * Checks MonthGrid's layout, pointer handling and painting against fixed pixel expectations. Each
 * test builds a grid, sets its size, year and month, and then reads dayCell rectangles, feeds
 * synthetic mouse events, or renders it to an image and samples pixels with the calendartest
 * helpers. Layout tests pin exact rectangles, so any change to margins, band heights or rounding
 * shows up here first. Click and hover tests reuse the 560x400 March 2026 layout, where the first
 * day row starts at y 92 and day 1 spans x 12 to 88. Paint tests compare sampled pixels with the
 * card colours below, or with the accent composited over them at fixed alphas.
 */
#include "calendar/MonthGrid.h"

#include "ComponentTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace VORLIX
{
namespace
{
using calendartest::composite;
using calendartest::countPixels;
using calendartest::leftButton;
using calendartest::mouseEventAt;
using calendartest::pixelNear;
using calendartest::render;

// Expected plain card background in the dark theme; paint tests sample here wherever nothing is
// drawn over a cell.
const juce::Colour darkCard { 0xFF20242Cu };
// Card background expected in the light theme.
const juce::Colour lightCard { 0xFFFFFFFFu };
// Colour expected for memo-day numbers and dots in the dark theme.
const juce::Colour darkMemo { 0xFFFFD23Fu };
// Colour expected for memo-day numbers and dots in the light theme.
const juce::Colour lightMemo { 0xFFD92D3Fu };
// Accent given to every grid in the paint tests; fills and frames are checked as this colour
// composited over the card at a fixed alpha.
const juce::Colour accent { 0xFF59C7FFu };

// Shrinks a day cell by the inset so that samples fall inside the drawn day box rather than on the
// edge shared with a neighbour; the default of 3 matches where fills and frames are sampled.
juce::Rectangle<int> inner (const MonthGrid& grid, int day, int inset = 3)
{
    return grid.dayCell (day).reduced (inset);
}

//==============================================================================
TEST (MonthGridTest, DayCellsMatchTheWorkedExamples)
{
    // Each case gives the component size, the shown month and a day, and the exact cell that
    // dayCell must return for it.
    struct Case { int width, height, year, month, day; juce::Rectangle<int> cell; };
    const Case cases[] = {
        { 560, 400, 2026, 3, 1, { 12, 92, 77, 49 } },   // scale 1: margin 12, caption 43, weekday row 37
        { 560, 400, 2026, 3, 31, { 165, 289, 77, 50 } },
        { 700, 420, 2026, 8, 31, { 109, 356, 96, 52 } }, // sixth row, Monday
        { 280, 300, 2026, 3, 1, { 9, 67, 37, 37 } },     // scale 0.72: margin 9, caption 31, weekday row 27
        { 300, 300, 2026, 3, 1, { 9, 67, 40, 37 } },     // still 0.72
        { 800, 400, 2026, 3, 1, { 12, 92, 111, 49 } },   // scale capped at 1
        { 560, 400, 2026, 8, 1, { 471, 92, 77, 49 } },   // August 2026 starts on a Saturday
        { 0, 0, 2026, 3, 15, { 9, 31 + 17 + 9, 0, 0 } }, // no room at all: empty cells, no negative sizes
    };

    // With a 560 width the inner width is 560 - 2*12 = 536, and the expected columns fit edges at
    // round(12 + 536*k/7): 12, 89, 165, 242, and so on. March 2026 starts on a Sunday, so day 31
    // falls in column 2 (165 to 242, width 77). Rows fit round(92 + 296*k/6), which puts day 31's
    // row 4 at 289 to 339, a height of 50.
    for (const auto& c : cases)
    {
        // A fresh grid per case keeps earlier sizes or months from leaking into the next
        // expectation.
        MonthGrid grid;
        grid.setSize (c.width, c.height);
        grid.year = c.year;
        grid.month = c.month;
        EXPECT_EQ (grid.dayCell (c.day), c.cell) << c.width << "x" << c.height << " " << c.year << "-" << c.month << "-" << c.day;
    }
}

// Widths and heights here are not multiples of 7 or 6, so rounded edges must still meet exactly,
// with no gaps or overlaps.
TEST (MonthGridTest, NeighbouringCellsShareTheirEdgesAndStayInsideTheMargins)
{
    const juce::Point<int> sizes[] = { { 560, 400 }, { 290, 275 }, { 290, 182 }, { 613, 377 }, { 1001, 999 } };

    // Every month of 2027 is checked, which covers both 5-row and 6-row months and every starting
    // weekday.
    for (const auto size : sizes)
        for (int month = 1; month <= 12; ++month)
        {
            MonthGrid grid;
            grid.setSize (size.x, size.y);
            grid.year = 2027;
            grid.month = month;
            // Uses the same date helpers as the grid to know how many cells exist and in which
            // column day 1 lands.
            const int days = daysInMonth (2027, month);
            const int first = firstWeekdayOfMonth (2027, month);

            for (int d = 1; d <= days; ++d)
            {
                // The trace tells apart the 60 combinations of size, month and day when one of
                // them fails.
                const auto cell = grid.dayCell (d);
                SCOPED_TRACE (testing::Message() << size.x << "x" << size.y << " month " << month << " day " << d);
                EXPECT_GT (cell.getWidth(), 0);
                EXPECT_GT (cell.getHeight(), 0);
                EXPECT_LE (cell.getBottom(), size.y);
                EXPECT_LE (cell.getRight(), size.x);

                // (d + first - 1) % 7 is the day's column, so this skips the last column and the
                // last day, which have no right-hand neighbour in the same row.
                if ((d + first - 1) % 7 != 6 && d < days)
                {
                    EXPECT_EQ (cell.getRight(), grid.dayCell (d + 1).getX());
                }
                // Day d + 7 is in the next row and the same column, so the two cells must share a
                // horizontal edge and a left x.
                if (d + 7 <= days)
                {
                    EXPECT_EQ (cell.getBottom(), grid.dayCell (d + 7).getY());
                    EXPECT_EQ (cell.getX(), grid.dayCell (d + 7).getX());
                }
            }
        }
}

//==============================================================================
TEST (MonthGridTest, ClicksReportTheDayUnderThePointerOnly)
{
    // Each case names a point in the 560x400 layout and the day that a left press there must
    // report, or 0 when nothing may be reported.
    struct Case { int year, month; juce::Point<float> at; int expectedDay; const char* what; };
    const Case cases[] = {
        { 2026, 3, { 17, 97 }, 1, "inside day 1" },
        { 2026, 3, { 88.4f, 97 }, 1, "last column of day 1, position rounded" },
        { 2026, 3, { 89, 97 }, 2, "right edge of day 1 belongs to day 2" },
        { 2026, 3, { 241, 338 }, 31, "last pixel of day 31" },
        { 2026, 3, { 242, 300 }, 0, "empty cell after the last day" },
        { 2026, 3, { 100, 20 }, 0, "caption" },
        { 2026, 3, { 100, 70 }, 0, "weekday row" },
        { 2026, 3, { 5, 200 }, 0, "left margin" },
        { 2026, 8, { 17, 97 }, 0, "empty cell before the first day" },
        { 2026, 8, { 480, 97 }, 1, "August 1st on Saturday" },
        { 2026, 0, { 17, 97 }, 0, "month 0" },
        { 2026, 13, { 17, 97 }, 0, "month 13" },
    };

    // Day 1 spans x 12 to 88 (its right edge is 89), so 88.4 rounds into day 1 and 89 is already
    // day 2. Day 31 ends at x 241 and y 338 inclusive. August 2026 starts on a Saturday, so its
    // first row is empty up to x 471. Months 0 and 13 have no days at all.
    for (const auto& c : cases)
    {
        MonthGrid grid;
        grid.setSize (560, 400);
        grid.year = c.year;
        grid.month = c.month;
        // Collects every report, so that a second call or a call where none is expected also fails
        // the test.
        std::vector<CalendarDate> clicked;
        grid.onDateSelected = [&] (CalendarDate d) { clicked.push_back (d); };

        // Only mouseDown is sent; the expectations rely on a press alone reporting the day.
        grid.mouseDown (mouseEventAt (grid, c.at, leftButton()));

        if (c.expectedDay == 0)
        {
            EXPECT_TRUE (clicked.empty()) << c.what;
        }
        else
        {
            ASSERT_EQ (clicked.size(), 1u) << c.what;
            EXPECT_EQ (clicked[0], (CalendarDate { c.year, c.month, c.expectedDay })) << c.what;
        }

        // Reporting a click and selecting a day are separate: the grid only calls onDateSelected,
        // and selectedDate is set from outside.
        EXPECT_FALSE (grid.selectedDate.has_value()) << "the grid never selects by itself: " << c.what;
    }
}

// The first press runs with no onDateSelected set and must pass without a failure. After the
// callback is set, a right-button press still reports the day, so the grid does not filter by
// button.
TEST (MonthGridTest, ClickWithoutCallbackAndRightButtonAreHarmless)
{
    MonthGrid grid;
    grid.setSize (560, 400);
    grid.year = 2026;
    grid.month = 3;
    grid.mouseDown (mouseEventAt (grid, { 17, 97 }, leftButton()));

    int calls = 0;
    grid.onDateSelected = [&] (CalendarDate) { ++calls; };
    grid.mouseDown (mouseEventAt (grid, { 17, 97 }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_EQ (calls, 1);
}

// Hover is replayed through one grid, so each step also checks that the previous hovered date is
// replaced or cleared rather than kept.
TEST (MonthGridTest, HoverFollowsThePointerAndClearsOffTheDays)
{
    MonthGrid grid;
    grid.setSize (560, 400);
    grid.year = 2026;
    grid.month = 3;

    struct Step { juce::Point<float> at; int hoveredDay; };
    // (60,120) is still day 1 because its cell spans y 92 to 140; (100,20) is the caption band;
    // (242,338) is the empty cell right of day 31.
    const Step steps[] = {
        { { 17, 97 }, 1 }, { { 60, 120 }, 1 }, { { 95, 97 }, 2 }, { { 100, 20 }, 0 }, { { 241, 338 }, 31 },
        { { 242, 338 }, 0 },
    };

    for (const auto& s : steps)
    {
        grid.mouseMove (mouseEventAt (grid, s.at));
        if (s.hoveredDay == 0)
        {
            EXPECT_FALSE (grid.hoveredDate.has_value()) << s.at.toString();
        }
        else
            EXPECT_EQ (grid.hoveredDate, (CalendarDate { 2026, 3, s.hoveredDay })) << s.at.toString();
    }

    // Hover must also be cleared when the pointer leaves the component, wherever the exit event
    // says it is.
    grid.mouseMove (mouseEventAt (grid, { 17, 97 }));
    ASSERT_TRUE (grid.hoveredDate.has_value());
    grid.mouseExit (mouseEventAt (grid, { -1, -1 }));
    EXPECT_FALSE (grid.hoveredDate.has_value());

    // With an invalid month no cell holds a day, so hovering the first cell's position reports
    // nothing.
    grid.month = 13;
    grid.mouseMove (mouseEventAt (grid, { 17, 97 }));
    EXPECT_FALSE (grid.hoveredDate.has_value());
}

//==============================================================================
struct FillCase
{
    // One paint state per case: theme, whether day 14 is selected, whether it is hovered, and the
    // accent alpha expected over the card.
    bool dark;
    bool selected;
    bool hovered;
    int alpha; // 0: no fill
};

class MonthGridFillTest : public testing::TestWithParam<FillCase>
{
};

// A selected day gets the accent at alpha 0x4C and a hovered one at 0x21; with both, the selection
// alpha is drawn alone. Each state is sampled near the left and right inner edges of day 14, and
// day 15 must keep the plain card.
TEST_P (MonthGridFillTest, SelectionWinsOverHoverAndUsesTheAccentAlpha)
{
    const auto c = GetParam();
    MonthGrid grid;
    grid.setSize (560, 400);
    grid.year = 2031; // a month that is not today's, so no today frame appears
    grid.month = 5;
    grid.darkTheme = c.dark;
    grid.accentColour = accent;
    const int day = 14;
    if (c.selected)
        grid.selectedDate = CalendarDate { 2031, 5, day };
    if (c.hovered)
        grid.hoveredDate = CalendarDate { 2031, 5, day };

    const auto image = render (grid);
    const auto box = inner (grid, day);
    const auto card = c.dark ? darkCard : lightCard;
    // composite blends the accent at the given alpha over the card, giving the single colour the
    // fill should produce on screen.
    const auto expected = c.alpha == 0 ? card : composite (card, accent.withAlpha (static_cast<juce::uint8> (c.alpha)));

    // The x + 3 and right - 4 samples stay inside the fill and clear of any frame drawn on the
    // inner box's edge.
    EXPECT_TRUE (pixelNear (image, box.getX() + 3, box.getCentreY(), expected));
    EXPECT_TRUE (pixelNear (image, box.getRight() - 4, box.getCentreY(), expected));
    // Only that day is marked.
    EXPECT_TRUE (pixelNear (image, inner (grid, day + 1).getX() + 3, box.getCentreY(), card));
}

// The light theme is covered only for selected-only and hovered-only; together with the dark
// cases, this checks the alpha in both themes.
INSTANTIATE_TEST_SUITE_P (States,
                         MonthGridFillTest,
                         testing::Values (FillCase { true, false, false, 0 },
                                          FillCase { true, true, false, 0x4C },
                                          FillCase { true, false, true, 0x21 },
                                          FillCase { true, true, true, 0x4C },
                                          FillCase { false, true, false, 0x4C },
                                          FillCase { false, false, true, 0x21 }));

// The selection's day number 14 also exists in May, but it lies in June, so May's day 14 must stay
// plain card.
TEST (MonthGridTest, SelectionInAnotherMonthIsNotMarked)
{
    MonthGrid grid;
    grid.setSize (560, 400);
    grid.year = 2031;
    grid.month = 5;
    grid.selectedDate = CalendarDate { 2031, 6, 14 };
    const auto image = render (grid);
    const auto box = inner (grid, 14);
    EXPECT_TRUE (pixelNear (image, box.getX() + 3, box.getCentreY(), darkCard));
}

// Uses the real local date, so the shown month follows the clock. Today is marked with a frame:
// the accent at alpha 0xE6 on the inner box's edge, with plain card just inside it. Once selected,
// the fill appears inside and the frame stays on top.
TEST (MonthGridTest, TodayIsFramedAndEmphasisedWhenSelected)
{
    const auto today = currentLocalDate();
    ASSERT_TRUE (isValidDate (today));

    for (const bool dark : { true, false })
    {
        MonthGrid grid;
        grid.setSize (560, 400);
        grid.year = today.year;
        grid.month = today.month;
        grid.darkTheme = dark;
        grid.accentColour = accent;
        const auto card = dark ? darkCard : lightCard;
        const auto frame = composite (card, accent.withAlpha (static_cast<juce::uint8> (0xE6)));

        const auto plain = render (grid);
        const auto box = inner (grid, today.day);
        // Tolerance 8 allows for antialiasing of the frame's line.
        EXPECT_TRUE (pixelNear (plain, box.getX(), box.getCentreY(), frame, 8));
        EXPECT_TRUE (pixelNear (plain, box.getCentreX(), box.getY(), frame, 8));
        EXPECT_TRUE (pixelNear (plain, box.getX() + 4, box.getCentreY(), card)) << "a frame, not a fill";

        // Chooses a day other than today for the control sample: day 2 when today is the 1st,
        // otherwise day 1.
        const int other = today.day == 1 ? 2 : 1;
        const auto otherBox = inner (grid, other);
        EXPECT_TRUE (pixelNear (plain, otherBox.getX(), otherBox.getCentreY(), card));

        grid.selectedDate = today;
        const auto selected = render (grid);
        const auto fill = composite (card, accent.withAlpha (static_cast<juce::uint8> (0x4C)));
        EXPECT_TRUE (pixelNear (selected, box.getX() + 4, box.getCentreY(), fill)) << "fill and frame together";
        // The edge pixel must not be the plain fill colour, showing that the frame is painted
        // after the selection fill.
        EXPECT_FALSE (pixelNear (selected, box.getX(), box.getCentreY(), fill)) << "frame still drawn over the fill";
    }
}

// Counts dark pixels in day 18's inner box before and after selecting it; the selected count must
// exceed the plain one by more than a quarter. For example, 40 plain pixels require at least 51
// bold ones.
TEST (MonthGridTest, SelectedNumbersAreBold)
{
    // The same day drawn plain and selected: a bold, larger number covers more pixels in the text colour.
    MonthGrid grid;
    // In the light theme the text is dark on a white card, so brightness below 0.3 picks out the
    // digits.
    grid.setSize (560, 400);
    grid.year = 2031;
    grid.month = 5;
    grid.darkTheme = false; // black text on white: the selection fill never comes close to black
    const auto textPixels = [&] {
        const auto image = render (grid);
        return countPixels (image, inner (grid, 18), [] (juce::Colour c) { return c.getBrightness() < 0.3f; });
    };

    const int plain = textPixels();
    grid.selectedDate = CalendarDate { 2031, 5, 18 };
    const int bold = textPixels();
    EXPECT_GT (plain, 20) << "the number is drawn with a real font";
    EXPECT_GT (bold, plain + plain / 4);
}

// In both themes, a memo day must show a dot near the bottom centre of its box and a number in the
// memo colour. The neighbouring day must have no memo-coloured pixel. With hasMemo cleared, no
// pixel of the whole grid may match.
TEST (MonthGridTest, MemoDaysUseTheMemoColourAndCarryADot)
{
    for (const bool dark : { true, false })
    {
        MonthGrid grid;
        grid.setSize (560, 400);
        grid.year = 2031;
        grid.month = 5;
        grid.darkTheme = dark;
        const auto memoColour = dark ? darkMemo : lightMemo;
        const int memoDay = 20;
        // The predicate returns true for one date only, so any memo colour elsewhere comes from
        // the grid and not from the test.
        grid.hasMemo = [&] (CalendarDate d) { return d == CalendarDate { 2031, 5, memoDay }; };

        const auto image = render (grid);
        const auto box = inner (grid, memoDay);
        const auto isMemoColour = [&] (juce::Colour c) { return calendartest::near (c, memoColour, 12); };

        EXPECT_TRUE (pixelNear (image, box.getX() + box.getWidth() / 2, box.getBottom() - 4, memoColour, 12)) << dark;
        // Trimming 8 pixels off the bottom leaves out the dot, so the count measures only the
        // number's colour.
        const auto numberArea = box.withTrimmedBottom (8);
        EXPECT_GT (countPixels (image, numberArea, isMemoColour), 15) << "number in the memo colour, dark " << dark;
        EXPECT_EQ (countPixels (image, inner (grid, memoDay + 1), isMemoColour), 0) << "other days keep the text colour";

        // An empty hasMemo must mean no memo markers at all, not a failed call.
        grid.hasMemo = nullptr;
        EXPECT_EQ (countPixels (render (grid), grid.getLocalBounds(), isMemoColour), 0) << "no memo test, no marker";
    }
}

// Months 0, 13 and -4 are checked with a selection and a memo test that would mark every day, so
// any drawn day would show up. Only the outline and the weekday band may differ from the card.
TEST (MonthGridTest, InvalidMonthDrawsCardAndWeekdaysOnly)
{
    for (const int month : { 0, 13, -4 })
    {
        MonthGrid grid;
        grid.setSize (560, 400);
        grid.year = 2026;
        grid.month = month;
        grid.selectedDate = CalendarDate { 2026, month, 1 };
        grid.hasMemo = [] (CalendarDate) { return true; };
        const auto image = render (grid);
        const auto notCard = [] (juce::Colour c) { return ! calendartest::near (c, darkCard, 2); };

        // The top edge at the card's horizontal centre is sampled for the outline colour.
        EXPECT_TRUE (pixelNear (image, 280, 0, juce::Colour (0xFF363D48u), 8)) << "outline";
        // The rectangles are the caption band, the day area and the weekday band of the 560x400
        // layout; notCard allows 2 steps of difference from the dark card.
        EXPECT_EQ (countPixels (image, { 12, 7, 536, 32 }, notCard), 0) << "no caption for month " << month;
        EXPECT_EQ (countPixels (image, { 12, 92, 536, 296 }, notCard), 0) << "no days for month " << month;
        EXPECT_GT (countPixels (image, { 12, 55, 536, 37 }, notCard), 50) << "weekday names for month " << month;
    }
}

// The caption must be bright text in the left part of its band only. Weekday names must be dimmed
// text composited at alpha 0x94 and never pure white. The corner pixel outside the rounded card
// must stay fully transparent.
TEST (MonthGridTest, CaptionAndWeekdayNamesAreRendered)
{
    MonthGrid grid;
    grid.setSize (560, 400);
    grid.year = 2026;
    grid.month = 3;
    const auto image = render (grid);
    const auto white = [] (juce::Colour c) { return c.getBrightness() > 0.9f; };
    // "March 2026" left-aligned: text in the left part of the caption band, none at its right end.
    EXPECT_GT (countPixels (image, { 12, 7, 200, 32 }, white), 80);
    EXPECT_EQ (countPixels (image, { 400, 7, 148, 32 }, white), 0);
    // Weekday names are drawn at alpha 0x94 over the card, so never pure white.
    EXPECT_EQ (countPixels (image, { 12, 55, 536, 37 }, white), 0);
    const auto dimText = composite (darkCard, juce::Colours::white.withAlpha (static_cast<juce::uint8> (0x94)));
    EXPECT_GT (countPixels (image, { 12, 55, 536, 37 }, [&] (juce::Colour c) { return calendartest::near (c, dimText, 6); }), 30);
    // The corners outside the rounded card stay transparent.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
}

} // namespace
} // namespace VORLIX

namespace VORLIX
{
namespace
{
// With firstDayOfWeek 1 the columns run Monday to Sunday. Sunday 1 March 2026 moves to column 6,
// which starts at round(12 + 536*6/7) = 471 and is 77 wide. Monday the 2nd opens row 1 at y 141,
// and Tuesday the 31st sits in column 1 (89 to 165, width 76) of row 5 (339 to 388).
TEST (MonthGridWeekStart, MondayMovesEveryDayOneColumnLeftAndSundayToTheEnd)
{
    struct Case { int day; juce::Rectangle<int> cell; };
    const Case cases[] = {
        { 1, { 471, 92, 77, 49 } },   // Sunday 1 March 2026: the last column of the first row
        { 2, { 12, 141, 77, 50 } },   // Monday: the first column of the second row
        { 31, { 89, 339, 76, 49 } },  // Tuesday: the second column of the sixth row
    };
    MonthGrid grid;
    grid.setSize (560, 400);
    grid.year = 2026;
    grid.month = 3;
    grid.firstDayOfWeek = 1;
    for (const auto& c : cases)
        EXPECT_EQ (grid.dayCell (c.day), c.cell) << c.day;

    // Column headers must follow firstDayOfWeek, switching it back and forth for each column.
    const juce::StringArray sunday { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    const juce::StringArray monday { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };
    for (int column = 0; column < 7; ++column)
    {
        EXPECT_EQ (grid.weekdayNameOverColumn (column), monday[column]);
        grid.firstDayOfWeek = 0;
        EXPECT_EQ (grid.weekdayNameOverColumn (column), sunday[column]);
        grid.firstDayOfWeek = 1;
    }

    // Through the whole year the first column holds Mondays and the last Sundays only.
    for (int month = 1; month <= 12; ++month)
    {
        grid.month = month;
        for (int d = 1; d <= daysInMonth (2026, month); ++d)
        {
            const int x = grid.dayCell (d).getX();
            const int weekday = weekdayOf ({ 2026, month, d });
            EXPECT_EQ (x == 12, weekday == 1) << month << "/" << d;
            EXPECT_EQ (x == 471, weekday == 0) << month << "/" << d;
        }
    }
}

// Renders Sunday-first and Monday-first grids and compares column 0 of the first with column 6 of
// the second over the weekday band, y 55 to 91. Both boxes are 77 wide, so an identical "Sun"
// leaves no differing pixel. The inked count proves that text is actually there.
TEST (MonthGridWeekStart, TheHeaderDrawsSundayOverTheLastColumn)
{
    MonthGrid sundayFirst, mondayFirst;
    for (auto* grid : { &sundayFirst, &mondayFirst })
    {
        grid->setSize (560, 400);
        grid->year = 2026;
        grid->month = 3;
    }
    mondayFirst.firstDayOfWeek = 1;
    const auto a = render (sundayFirst);
    const auto b = render (mondayFirst);

    // The columns' boxes are 77 pixels wide at x 12 and 471: "Sun" must be drawn alike in both.
    int differing = 0, inked = 0;
    for (int y = 55; y < 92; ++y)
        for (int x = 0; x < 77; ++x)
        {
            differing += a.getPixelAt (12 + x, y) != b.getPixelAt (471 + x, y) ? 1 : 0;
            inked += a.getPixelAt (12 + x, y) != darkCard ? 1 : 0;
        }
    EXPECT_GT (inked, 20);
    EXPECT_EQ (differing, 0);
}

// keyboardFocusShown draws a ring in the text colour, white for dark and near-black for light,
// just inside the selected day's full cell. The ring is absent before the flag is set and absent
// on day 15. The today frame follows the grid's today field, set to the 20th, and not the system
// clock.
TEST (MonthGridFocus, TheKeyboardsPlaceIsRingedInTheTextColourInBothThemes)
{
    for (const bool dark : { true, false })
    {
        MonthGrid grid;
        grid.setSize (560, 400);
        grid.year = 2031;
        grid.month = 5;
        grid.today = { 2031, 5, 20 };
        grid.darkTheme = dark;
        grid.accentColour = accent;
        grid.selectedDate = CalendarDate { 2031, 5, 14 };
        const auto card = dark ? darkCard : lightCard;
        const auto ring = juce::Colour (dark ? 0xFFFFFFFFu : 0xFF20242Au);
        // The full cell is used rather than inner, because the ring lies 1 to 2 pixels inside the
        // cell's edge.
        const auto cell = grid.dayCell (14);

        const auto without = render (grid);
        EXPECT_TRUE (pixelNear (without, cell.getX() + 1, cell.getCentreY(), card));

        grid.keyboardFocusShown = true;
        const auto with = render (grid);
        EXPECT_TRUE (pixelNear (with, cell.getX() + 1, cell.getCentreY(), ring, 8));
        EXPECT_TRUE (pixelNear (with, cell.getCentreX(), cell.getBottom() - 2, ring, 8));
        const auto other = grid.dayCell (15);
        EXPECT_TRUE (pixelNear (with, other.getX() + 1, other.getCentreY(), card)) << "only the selected day";

        // Today's frame comes from the grid's today, not from the clock.
        const auto todayBox = inner (grid, 20);
        EXPECT_TRUE (pixelNear (with, todayBox.getX(), todayBox.getCentreY(), composite (card, accent.withAlpha (static_cast<juce::uint8> (0xE6))), 8));
    }
}
} // namespace
} // namespace VORLIX
