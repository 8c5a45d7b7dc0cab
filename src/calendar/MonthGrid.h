#pragma once

#include "calendar/CalendarDate.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace VORLIX
{

/** The page of one month: a rounded card with the caption, the weekday names from the first day of
    the week and six rows of seven day cells. It marks today, the selected and hovered day, the
    keyboard's place and the days with a memo, and reports a click on a day. The owner writes the
    public fields directly and repaints. */
class MonthGrid : public juce::Component
{
public:
    MonthGrid();
    ~MonthGrid() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** The cell of a day of the month shown, in the grid's own coordinates. */
    juce::Rectangle<int> dayCell (int day) const;

    /** The short weekday name over a column (0 to 6). */
    juce::String weekdayNameOverColumn (int column) const;

    std::function<void (CalendarDate)> onDateSelected;
    std::function<bool (CalendarDate)> hasMemo;
    int year = 1970;
    int month = 1;
    std::optional<CalendarDate> selectedDate;
    std::optional<CalendarDate> hoveredDate; // written only by the grid itself
    CalendarDate today = currentLocalDate();
    /** 0 puts Sunday in the first column, 1 Monday. */
    int firstDayOfWeek = 0;
    /** Ring the selected day: the keyboard moves it while the calendar has the focus. */
    bool keyboardFocusShown = false;
    bool darkTheme = true;
    juce::Colour accentColour { 0xFF59C7FFu };

private:
    struct Measures
    {
        float scale = 1.0f;
        int margin = 0;
        int caption = 0;
        int weekdayRow = 0;
        int gridWidth = 0;
        int gridHeight = 0;
    };

    Measures measures() const;
    /** The day of the month whose cell holds `position`, or 0 when none does. */
    int dayAt (juce::Point<int> position) const;
    void paintCard (juce::Graphics& g) const;
    void paintCaption (juce::Graphics& g, const Measures& m, juce::Colour text) const;
    void paintWeekdayNames (juce::Graphics& g, const Measures& m, juce::Colour text) const;
    void paintDay (juce::Graphics& g, const Measures& m, int day) const;
    void paintKeyboardFocus (juce::Graphics& g, juce::Rectangle<int> inner) const;
    bool dayHasMemo (const CalendarDate& date) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MonthGrid)
};

} // namespace VORLIX
