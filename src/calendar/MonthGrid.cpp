/*
 * Paints one month as a card with a caption, a row of weekday names and a six-by-seven grid of day
 * cells. Mouse positions are mapped back to days through dayCell, the same geometry that places
 * the painted cells. The layout scales with the width, between 0.72 and 1.0 of a 560-pixel
 * reference. year, month, today, the selected date, the accent colour and the theme are fields
 * that the grid reads on each paint. Hover changes trigger a repaint, and a click is passed on
 * through onDateSelected.
 */
#include "calendar/MonthGrid.h"

#include <cmath>

namespace VORLIX
{

namespace
{
// Half-way cases go to the even neighbour, in the current (default) rounding mode.
int rnd (double x) { return static_cast<int> (std::nearbyint (x)); }

// Index 0 is Sunday. weekdayNameOverColumn shifts the index by firstDayOfWeek.
const juce::StringArray weekdayNames { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };

juce::Colour textColourFor (bool dark) { return juce::Colour (dark ? 0xFFFFFFFFu : 0xFF20242Au); }
juce::Colour memoColourFor (bool dark) { return juce::Colour (dark ? 0xFFFFD23Fu : 0xFFD92D3Fu); }
} // namespace

MonthGrid::MonthGrid()
{
    // The pointing-hand cursor appears over the whole grid, margins and caption included.
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

MonthGrid::~MonthGrid() = default;

MonthGrid::Measures MonthGrid::measures() const
{
    Measures m;
    // Width 420 gives scale 0.75, width 300 is clamped up to 0.72, and width 700 is clamped down
    // to 1.0.
    m.scale = juce::jlimit (0.72f, 1.0f, static_cast<float> (getWidth()) / 560.0f);
    m.margin = rnd (12.0f * m.scale);
    m.caption = rnd (43.0f * m.scale);
    // At scale 0.75 and height 400, the margin is 9 and the caption 32, so available is 400 - 18 -
    // 32 = 350.
    const int available = juce::jmax (0, juce::jmax (0, getHeight() - 2 * m.margin) - m.caption);
    // The weekday row takes a ninth of the available height, but never less than its scaled
    // minimum. For 350 that is max(38, 18) = 38, which leaves 312 for six rows of 52.
    m.weekdayRow = juce::jmax (available / 9, rnd (24.0f * m.scale));
    m.gridWidth = juce::jmax (0, getWidth() - 2 * m.margin);
    m.gridHeight = juce::jmax (0, available - m.weekdayRow);
    return m;
}

juce::Rectangle<int> MonthGrid::dayCell (int day) const
{
    const auto m = measures();
    // The 1st's weekday offset from firstDayOfWeek, with the double modulo keeping it in 0 to 6. A
    // value of 0 with firstDayOfWeek 1 gives (-1 % 7 + 7) % 7 = 6, the last column.
    const int first = ((firstWeekdayOfMonth (year, month) - firstDayOfWeek) % 7 + 7) % 7;
    // With the 1st in column 6, day 1 has index 6 (row 0, column 6) and day 2 has index 7 (row 1,
    // column 0).
    const int index = day + first - 1;
    // Floor division keeps days before the 1st (never asked for by the grid itself) out of row 0.
    const int row = index >= 0 ? index / 7 : (index - 6) / 7;
    const int column = index - row * 7;

    const double gw = m.gridWidth;
    const double gh = m.gridHeight;
    // Cell edges are rounded from cumulative sevenths, so neighbouring cells share an edge and
    // widths differ by at most one pixel. For a grid width of 302, the edges are 0, 43, 86, 129,
    // 173, 216, 259 and 302.
    const int x0 = rnd (gw * column / 7.0);
    const int x1 = rnd (gw * (column + 1) / 7.0);
    // Six rows always, since a month starting in the last column can reach into a sixth week.
    const int y0 = rnd (gh * row / 6.0);
    const int y1 = rnd (gh * (row + 1) / 6.0);

    return { m.margin + x0, m.margin + m.caption + m.weekdayRow + y0, x1 - x0, y1 - y0 };
}

juce::String MonthGrid::weekdayNameOverColumn (int column) const
{
    // With firstDayOfWeek 1, column 0 gives "Mon" and column 6 wraps to index 0, "Sun".
    return weekdayNames[((column + firstDayOfWeek) % 7 + 7) % 7];
}

int MonthGrid::dayAt (juce::Point<int> position) const
{
    const int days = daysInMonth (year, month);

    // A linear search through the month's cells. A miss, such as the margins, the caption or an
    // empty trailing cell, returns 0.
    for (int d = 1; d <= days; ++d)
        if (dayCell (d).contains (position))
            return d;

    return 0;
}

bool MonthGrid::dayHasMemo (const CalendarDate& date) const
{
    return hasMemo != nullptr && hasMemo (date);
}

void MonthGrid::mouseMove (const juce::MouseEvent& e)
{
    const int d = dayAt (e.getPosition());

    // Leaving every day only repaints if a day had been hovered.
    if (d == 0)
    {
        if (hoveredDate.has_value())
        {
            hoveredDate.reset();
            repaint();
        }
        return;
    }

    const CalendarDate hit { year, month, d };

    // Moving within the same day cell causes no repaint.
    if (hoveredDate.has_value() && *hoveredDate == hit)
        return;

    hoveredDate = hit;
    repaint();
}

void MonthGrid::mouseExit (const juce::MouseEvent&)
{
    // Always repaints, even if no day was hovered.
    hoveredDate.reset();
    repaint();
}

void MonthGrid::mouseDown (const juce::MouseEvent& e)
{
    const int d = dayAt (e.getPosition());

    // The grid only reports the date; the selection it paints comes back from its owner.
    if (d != 0 && onDateSelected != nullptr)
        onDateSelected (CalendarDate { year, month, d });
}

void MonthGrid::paint (juce::Graphics& g)
{
    const auto m = measures();
    const auto text = textColourFor (darkTheme);

    // Painted back to front: card, caption, weekday names, then the days on top.
    paintCard (g);
    paintCaption (g, m, text);
    paintWeekdayNames (g, m, text);

    const int days = daysInMonth (year, month);

    for (int d = 1; d <= days; ++d)
        paintDay (g, m, d);
}

void MonthGrid::paintCard (juce::Graphics& g) const
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    g.setColour (juce::Colour (darkTheme ? 0xFF20242Cu : 0xFFFFFFFFu));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 8.0f);

    g.setColour (juce::Colour (darkTheme ? 0xFF363D48u : 0xFFD8DDE3u));
    // A one-pixel outline on the half-pixel line, so it falls on whole pixels inside the card.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 8.0f, 1.0f);
}

void MonthGrid::paintCaption (juce::Graphics& g, const Measures& m, juce::Colour text) const
{
    g.setColour (text);
    g.setFont (juce::Font (24.0f * m.scale, juce::Font::bold));
    // The caption box sits within the caption band: at scale 1 it starts 7 pixels down and is 32
    // pixels tall.
    g.drawText (monthAndYearText (year, month),
                juce::Rectangle<int> (m.margin, rnd (7.0f * m.scale), getWidth() - 2 * m.margin, rnd (32.0f * m.scale)),
                juce::Justification::centredLeft,
                true);
}

void MonthGrid::paintWeekdayNames (juce::Graphics& g, const Measures& m, juce::Colour text) const
{
    // The weekday names use the text colour made partly transparent, so they sit back from the day
    // numbers.
    g.setColour (text.withAlpha (static_cast<juce::uint8> (0x94)));
    g.setFont (juce::Font (16.0f * m.scale, juce::Font::bold));
    const float w7 = static_cast<float> (m.gridWidth) / 7.0f;

    for (int i = 0; i < 7; ++i)
        g.drawFittedText (weekdayNameOverColumn (i),
                          juce::Rectangle<int> (rnd (static_cast<float> (m.margin) + static_cast<float> (i) * w7),
                                                m.margin + m.caption,
                                                rnd (w7),
                                                m.weekdayRow),
                          juce::Justification::centred,
                          1);
}

void MonthGrid::paintDay (juce::Graphics& g, const Measures& m, int day) const
{
    // The inset scales with the grid but never drops below 2 pixels, so neighbouring highlights
    // stay apart.
    const int inset = juce::jmax (2, rnd (3.0f * m.scale));
    const auto cell = dayCell (day);
    const juce::Rectangle<int> inner (cell.getX() + inset,
                                      cell.getY() + inset,
                                      juce::jmax (0, cell.getWidth() - 2 * inset),
                                      juce::jmax (0, cell.getHeight() - 2 * inset));

    const CalendarDate date { year, month, day };
    const bool selected = selectedDate.has_value() && *selectedDate == date;
    const bool hovered = hoveredDate.has_value() && *hoveredDate == date;
    const bool isToday = date == today;
    const bool memo = dayHasMemo (date);

    if (selected || hovered)
    {
        // The selected fill is stronger than the hover fill; a day both selected and hovered gets
        // the selected one.
        g.setColour (accentColour.withAlpha (static_cast<juce::uint8> (selected ? 0x4C : 0x21)));
        g.fillRoundedRectangle (inner.toFloat(), 7.0f);
    }

    if (isToday)
    {
        g.setColour (accentColour.withAlpha (static_cast<juce::uint8> (0xE6)));
        g.drawRoundedRectangle (static_cast<float> (inner.getX()) + 0.5f,
                                static_cast<float> (inner.getY()) + 0.5f,
                                juce::jmax (0.0f, static_cast<float> (inner.getWidth()) - 1.0f),
                                juce::jmax (0.0f, static_cast<float> (inner.getHeight()) - 1.0f),
                                7.0f,
                                1.5f);
    }

    if (selected && keyboardFocusShown)
        paintKeyboardFocus (g, inner);

    // Today and the selected day get a slightly larger bold number.
    const bool emphasised = selected || isToday;
    const auto memoColour = memoColourFor (darkTheme);
    // A day with a memo shows its number in the memo colour.
    g.setColour (memo ? memoColour : textColourFor (darkTheme));
    g.setFont (emphasised ? juce::Font (21.0f * m.scale, juce::Font::bold) : juce::Font (20.0f * m.scale, juce::Font::plain));
    g.drawText (juce::String (day), inner.toFloat(), juce::Justification::centred, true);

    if (memo)
    {
        g.setColour (memoColour);
        // A 7-pixel dot, centred across the cell, whose bottom lies on the inner cell's bottom
        // edge.
        g.fillEllipse (static_cast<float> (inner.getX() + inner.getWidth() / 2) - 3.5f,
                       static_cast<float> (inner.getY() + inner.getHeight() - 7),
                       7.0f,
                       7.0f);
    }
}

void MonthGrid::paintKeyboardFocus (juce::Graphics& g, juce::Rectangle<int> inner) const
{
    // Outside today's frame and in the text colour, so that it reads in either theme whatever the
    // accent colour is, and cannot be taken for today's frame.
    const auto ring = inner.toFloat().expanded (1.0f);
    g.setColour (textColourFor (darkTheme));
    g.drawRoundedRectangle (ring, 8.0f, 2.0f);
}

} // namespace VORLIX
