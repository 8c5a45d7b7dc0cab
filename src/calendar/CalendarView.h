#pragma once

#include "calendar/CalendarNavigation.h"
#include "calendar/MonthGrid.h"
#include "calendar/ThemeColours.h"
#include "calendar/TodayWatch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <optional>

namespace VORLIX
{

/** The calendar view's own controls: the month steps, the range caption, the launch-at-startup
    switch and the four month grids, with the navigation that decides which months they show and
    the watch that keeps today current. The controls are children of the owner's component, placed
    in its coordinates; the owner keeps the selection and the memo. */
class CalendarView
{
public:
    CalendarView();
    ~CalendarView();

    /** Adds the row above the grids to `parent`, above its earlier children. */
    void addRowTo (juce::Component& parent);
    /** Adds the four grids to `parent`, above its earlier children. */
    void addGridsTo (juce::Component& parent);

    void applyTheme (const ThemeColours& colours, const Settings& settings);
    void setVisible (bool visible);
    void layoutRow (juce::Rectangle<int> row);
    void layoutGrids (juce::Rectangle<int> area);

    /** Pushes the months, today and `selected` into the grids and rewrites the range caption. */
    void update (std::optional<CalendarDate> selected);
    /** Rings the selected day while the calendar has the keyboard. */
    void showKeyboardFocus (bool shown);
    void stepMonth (int delta);

    /** Reads today from `clock` from now on and shows today's month, as at the start. */
    void useWallClock (TodayWatch::WallClock clock);
    void checkToday() { todayWatch.check(); }

    CalendarNavigation navigation { currentLocalDate() };

    /** A click on a day of a grid. */
    std::function<void (CalendarDate)> daySelected;
    std::function<bool (CalendarDate)> hasMemo;

    juce::TextButton previousButton { "<" };
    juce::TextButton nextButton { ">" };
    juce::Label rangeLabel;
    juce::ToggleButton launchToggle { "Launch at startup" };
    juce::Label startupStatusLabel;
    std::array<MonthGrid, 4> monthGrids;

private:
    void showMonths();
    void launchToggleClicked();

    TodayWatch todayWatch;

    JUCE_DECLARE_NON_COPYABLE (CalendarView)
};

} // namespace VORLIX
