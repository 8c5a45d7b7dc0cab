#pragma once

#include "calendar/VORLIXContent.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace VORLIX::test
{

/** The window's content laid out in the test's own process at the window's size, so that clicks aim
    at the controls wherever the content's own layout puts them: a layout change moves the clicks with
    it. */
struct ContentLayout
{
    ContentLayout (juce::Rectangle<int> windowOnScreen, ContentMode mode, std::optional<CalendarDate> openMemo = {},
                   Settings settings = {})
        : window (windowOnScreen)
    {
        content.setSize (window.getWidth(), window.getHeight());
        content.setMode (mode, settings);
        if (openMemo.has_value())
            content.selectDate (*openMemo);
    }

    juce::Rectangle<int> onScreen (const juce::Component& control) const
    {
        return content.getLocalArea (&control, control.getLocalBounds()) + window.getPosition();
    }
    juce::Point<int> centreOf (const juce::Component& control) const { return onScreen (control).getCentre(); }

    /** The text box of one of the settings panel's sliders. */
    juce::Point<int> textBoxOf (const juce::Slider& slider) const
    {
        for (auto* child : slider.getChildren())
            if (auto* box = dynamic_cast<juce::Label*> (child))
                return centreOf (*box);
        ADD_FAILURE() << "the slider has no text box";
        return {};
    }

    /** A day in the second grid, the current month's. */
    juce::Point<int> dayOfCurrentMonth (int day) const
    {
        const auto today = currentLocalDate();
        const auto& grid = content.monthGrids[1];
        EXPECT_TRUE (grid.year == today.year && grid.month == today.month) << "the second grid shows another month";
        return dayInGrid (1, { today.year, today.month, day });
    }

    /** The cell `day` has on screen when the grid at `index` shows the day's month. */
    juce::Rectangle<int> dayCellInGrid (int index, CalendarDate day) const
    {
        const auto& shown = content.monthGrids[(size_t) index];
        MonthGrid grid;
        grid.setSize (shown.getWidth(), shown.getHeight());
        grid.firstDayOfWeek = shown.firstDayOfWeek;
        grid.year = day.year;
        grid.month = day.month;
        return grid.dayCell (day.day) + onScreen (shown).getPosition();
    }

    juce::Point<int> dayInGrid (int index, CalendarDate day) const { return dayCellInGrid (index, day).getCentre(); }

    TemporaryFolder scratch;
    VORLIXContent content { scratch.file ("memos.json") };
    const juce::Rectangle<int> window;
};

} // namespace VORLIX::test
