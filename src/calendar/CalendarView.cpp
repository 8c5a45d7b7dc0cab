/*
 * Owns the four month grids, the navigation state and the day watch, and connects them. The
 * constructor wires the buttons and the clock to `navigation`. It also forwards grid selections
 * and memo queries to the owner's `daySelected` and `hasMemo` hooks, which may be left empty.
 * Every change to the navigation ends in `showMonths`, which copies the anchor and today into the
 * grids and the range label. The owner adds the controls to its parents, lays them out with
 * `layoutRow` and `layoutGrids`, and passes themes and selections in.
 */
#include "calendar/CalendarView.h"

#include "persistence/StartupManager.h"

namespace VORLIX
{

CalendarView::CalendarView()
{
    styleLabel (rangeLabel, 19.0f, juce::Justification::centred);
    styleLabel (startupStatusLabel, 13.0f, juce::Justification::centredRight);
    // Shows the stored startup setting without notification, so `launchToggleClicked` does not run
    // at construction.
    launchToggle.setToggleState (StartupManager::isLaunchAtStartupEnabled(), juce::dontSendNotification);

    previousButton.onClick = [this] { stepMonth (-1); };
    nextButton.onClick = [this] { stepMonth (1); };
    launchToggle.onClick = [this] { launchToggleClicked(); };

    for (auto& grid : monthGrids)
    {
        // Grids report through the owner's hook only when one is set.
        grid.onDateSelected = [this] (CalendarDate date) {
            if (daySelected != nullptr)
                daySelected (date);
        };
        grid.hasMemo = [this] (CalendarDate date) { return hasMemo != nullptr && hasMemo (date); };
    }

    // A new day updates today and repaints, so the grids mark the new date and a view on the old
    // today's month follows.
    todayWatch.onNewDay = [this] (CalendarDate today) {
        navigation.setToday (today);
        showMonths();
    };
    // Starts the watch on the real clock. A later `useWallClock` call replaces the clock and
    // resets the view.
    useWallClock ([] { return juce::Time::currentTimeMillis(); });
}

CalendarView::~CalendarView()
{
    // Stops the watch first, because its `onNewDay` callback captures this view.
    todayWatch.stop();
}

void CalendarView::addRowTo (juce::Component& parent)
{
    for (auto* c : std::initializer_list<juce::Component*> { &previousButton, &nextButton, &rangeLabel, &launchToggle,
                                                             &startupStatusLabel })
        parent.addAndMakeVisible (c);
}

void CalendarView::addGridsTo (juce::Component& parent)
{
    for (auto& grid : monthGrids)
        parent.addAndMakeVisible (grid);
}

void CalendarView::applyTheme (const ThemeColours& c, const Settings& settings)
{
    c.applyTo (rangeLabel);
    c.applyTo (startupStatusLabel);
    c.applyTo (launchToggle);
    c.applyTo (previousButton);
    c.applyTo (nextButton);

    for (auto& grid : monthGrids)
    {
        grid.darkTheme = settings.darkTheme;
        grid.firstDayOfWeek = settings.firstDayOfWeek;
        grid.accentColour = c.accent;
        grid.repaint();
    }
}

void CalendarView::setVisible (bool visible)
{
    for (auto* c : std::initializer_list<juce::Component*> { &previousButton, &nextButton, &rangeLabel, &launchToggle,
                                                             &startupStatusLabel })
        c->setVisible (visible);

    for (auto& grid : monthGrids)
        grid.setVisible (visible);
}

void CalendarView::layoutRow (juce::Rectangle<int> row)
{
    const int rowHeight = row.getHeight();
    // Two 44-pixel buttons go on the left and a 210-pixel slot on the right. The range label takes
    // the middle with an 8-pixel inset on each side.
    previousButton.setBounds (row.removeFromLeft (44).reduced (2));
    nextButton.setBounds (row.removeFromLeft (44).reduced (2));
    auto launchSlot = row.removeFromRight (210);
    // The toggle is at most 28 pixels high, and the status label gets whatever remains below it.
    launchToggle.setBounds (launchSlot.removeFromTop (juce::jmin (rowHeight, 28)));
    startupStatusLabel.setBounds (launchSlot);
    rangeLabel.setBounds (row.getX() + 8, row.getY(), juce::jmax (0, row.getWidth() - 16), rowHeight);
}

void CalendarView::layoutGrids (juce::Rectangle<int> body)
{
    const int gh = body.getHeight();
    const int cw = body.getWidth();
    // Kept at 0 or more: a negative share would push the grids above the body in a tiny window.
    const int rowH = juce::jmax (0, juce::jmin ((gh - 14) / 2, gh));
    const int colW = juce::jmax (0, juce::jmin ((cw - 16) / 2, cw));

    // With a 400-pixel-high body, the top row gets (400 - 14) / 2 = 193 pixels and a 14-pixel gap
    // follows. The bottom row takes the remaining 193.
    auto top = body.removeFromTop (rowH);
    body.removeFromTop (14);
    auto bottom = body;

    // The left grid gets `colW` and a 16-pixel gap follows; the right grid takes the rest.
    auto placeRow = [colW] (juce::Rectangle<int> r, MonthGrid& left, MonthGrid& right) {
        left.setBounds (r.removeFromLeft (colW));
        r.removeFromLeft (16);
        right.setBounds (r);
    };
    placeRow (top, monthGrids[0], monthGrids[1]);
    placeRow (bottom, monthGrids[2], monthGrids[3]);
}

//==============================================================================
void CalendarView::update (std::optional<CalendarDate> selected)
{
    // Every grid gets the same selected date.
    for (auto& grid : monthGrids)
        grid.selectedDate = selected;
    showMonths();
}

void CalendarView::showMonths()
{
    for (std::size_t i = 0; i < monthGrids.size(); ++i)
    {
        auto& grid = monthGrids[i];
        // Grid i shows the anchor month plus i - 1, so grid 1 is the anchor month. An anchor in
        // May gives April, May, June and July.
        const auto shown = addMonths (navigation.anchorMonth(), static_cast<int> (i) - 1);
        grid.year = shown.year;
        grid.month = shown.month;
        grid.today = navigation.today();
        grid.repaint();
    }

    // The label spans the first grid's month to the last one's.
    rangeLabel.setText (monthAndYearText (monthGrids[0].year, monthGrids[0].month) + "  -  "
                            + monthAndYearText (monthGrids[3].year, monthGrids[3].month),
                        juce::dontSendNotification);
}

void CalendarView::showKeyboardFocus (bool shown)
{
    for (auto& grid : monthGrids)
    {
        // Unchanged grids are skipped to avoid needless repaints.
        if (grid.keyboardFocusShown == shown)
            continue;
        grid.keyboardFocusShown = shown;
        grid.repaint();
    }
}

void CalendarView::stepMonth (int delta)
{
    navigation.stepView (delta);
    showMonths();
}

void CalendarView::useWallClock (TodayWatch::WallClock clock)
{
    todayWatch.start (std::move (clock));
    // The navigation is rebuilt from the watch's today, so any month stepping is lost and the
    // anchor returns to today's month.
    navigation = CalendarNavigation (todayWatch.today());
    showMonths();
}

void CalendarView::launchToggleClicked()
{
    const bool enabled = launchToggle.getToggleState();

    // If the setting is saved, the status text appears only while launching at startup is enabled.
    if (StartupManager::setLaunchAtStartup (enabled))
    {
        startupStatusLabel.setText (enabled ? "Starts as Ghost" : "", juce::dontSendNotification);
        return;
    }

    // If saving fails, the toggle is reverted to match the setting, which did not change. Because
    // this sends no notification, the handler does not run again.
    launchToggle.setToggleState (! enabled, juce::dontSendNotification);
    startupStatusLabel.setText ("Could not update startup setting", juce::dontSendNotification);
}

} // namespace VORLIX
