#pragma once

#include "calendar/CalendarDate.h"
#include "calendar/CalendarView.h"
#include "calendar/ContentMode.h"
#include "calendar/MemoEditor.h"
#include "calendar/MemoSaveSchedule.h"
#include "calendar/SettingsPanel.h"
#include "calendar/WindowHeader.h"
#include "persistence/DataPaths.h"
#include "persistence/MemoFileWatch.h"
#include "persistence/MemoStore.h"
#include "persistence/Settings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <optional>

namespace VORLIX
{

/** Everything the calendar window shows: the calendar view with its memo editor, the settings panel,
    the border-colour palette, the transition frame and the ghost. It decides nothing about ghosting:
    it reports what the user does through `actions` and is told what to show through `setMode`,
    `showTransition` and `showGhost`. It owns the memo store and saves edits by itself. */
class VORLIXContent : public juce::Component, private juce::Timer
{
public:
    /** Callbacks to the owner. Each one is tested before it is invoked; an empty one is skipped. */
    struct Actions
    {
        std::function<void()> quit;
        std::function<void()> requestGhost; // never invoked by the content
        std::function<void()> openSettings;
        std::function<void()> openPalette;
        std::function<void()> closePalette;
        std::function<void()> closeSettings;
        std::function<void()> ghostAll;
        std::function<void (bool)> pinnedChanged;
        std::function<void (Settings)> settingsChanged;
        std::function<void (juce::Point<int>)> pointerEntered;
        std::function<void()> pointerLeft;
        std::function<void()> moveStarted;
        std::function<void()> moveEnded;
    };

    explicit VORLIXContent (const juce::File& memoFile = DataPaths::calendarFolder().getChildFile ("memos.json"));
    ~VORLIXContent() override;

    //==============================================================================
    /** Switches the mode and adopts a normalised copy of `incoming`. Calls no action. */
    void setMode (ContentMode newMode, const Settings& incoming);

    /** One frame of the window's shrink or growth: `image` (shared, not copied) stretched over the
        content at `snapshotOpacity`, and the ghost border with its alpha scaled by `borderOpacity`. */
    void showTransition (const juce::Image& image,
                         float newSnapshotOpacity,
                         float newBorderOpacity,
                         const Settings& incoming,
                         const juce::String& label);

    void showGhost (const Settings& incoming, const juce::String& label);

    /** Whether the desktop blends the window with what lies below (a compositor runs). Without
        it, the ghost is painted opaque on the pixels of its shape and the frame fills its corners. */
    void setDesktopComposited (bool composited);
    bool isDesktopComposited() const noexcept { return desktopComposited; }

    /** The ghost label's box, centred and kept 4 pixels inside the content's edges. */
    juce::Rectangle<int> ghostLabelHitBounds() const;

    /** The hit rule at a point in the content's own coordinates: everywhere inside the bounds, except
        for a ghost without border, which catches the pointer only on its label. */
    bool isInsideActiveHitArea (juce::Point<int> localPoint) const;

    /** The hit rule applied to the pointer's current desktop position. */
    bool pointerIsInsideActiveHitArea() const;

    /** Pushes the anchor month and the selection into the grids and rewrites the range caption. */
    void updateMonthGrids();

    /** Shows or hides the calendar view's children; the memo area only while it is open. */
    void setApplicationControlsVisible (bool visible);

    /** Shows what another writer put in the memo file while nothing here waits to be saved: the
        grids' memo marks and an open memo follow it. Typing not yet saved stays as typed; the
        save that follows merges the file in. Called by the memo file's watch. */
    void takeInOutsideMemoChange();

    /** Writes a pending memo change to the memo file now. */
    void flushPendingSave();

    /** The date-selection handler of the month grids: opens, switches or closes the memo area.
        A click on the selected day while the calendar has the keyboard gives it to the memo instead. */
    void selectDate (CalendarDate date);

    /** Reads today from `clock` from now on (tests put their own here) and shows today's month, as
        at the start. The date is read again at midnight and about once a minute. */
    void useWallClock (TodayWatch::WallClock clock) { calendar.useWallClock (std::move (clock)); }

    /** Reads the wall clock now, as the watch's timer does. */
    void checkToday() { calendar.checkToday(); }

    //==============================================================================
    ContentMode getMode() const noexcept { return mode; }
    const Settings& getSettings() const noexcept { return settings; }
    CalendarDate getAnchorMonth() const noexcept { return calendar.navigation.anchorMonth(); }
    CalendarDate getToday() const noexcept { return calendar.navigation.today(); }
    /** The arrow keys move the selected day: the calendar, not the memo, takes the typing. */
    bool isKeyboardOnCalendar() const noexcept { return keyboardOnCalendar; }
    std::optional<CalendarDate> getSelectedDate() const noexcept { return selectedDate; }
    bool isMemoOpen() const noexcept { return memoOpen; }
    /** A change of the memos has not reached the file yet (also after a failed save). */
    bool isMemoDirty() const noexcept { return saveSchedule.isPending(); }
    /** The selected day's memo is too long for the editor: only its first part is shown, read-only. */
    bool isMemoShownInPart() const noexcept { return memoShownInPart; }
    const MemoStore& getMemoStore() const noexcept { return memoStore; }
    const juce::Image& getSnapshot() const noexcept { return snapshot; }
    float getSnapshotOpacity() const noexcept { return snapshotOpacity; }
    float getBorderOpacity() const noexcept { return borderOpacity; }
    const juce::String& getGhostLabel() const noexcept { return ghostLabel; }

    /** The derived window colours of the current settings. */
    juce::Colour accentColour() const;
    juce::Colour ghostBorderColour() const;

    //==============================================================================
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void focusOfChildComponentChanged (FocusChangeType cause) override;

    //==============================================================================
    Actions actions;

    /** The monotonic milliseconds by which memo saves are scheduled; tests put their own clock here. */
    std::function<double()> memoClock { [] { return juce::Time::getMillisecondCounterHiRes(); } };

private:
    ContentMode mode = ContentMode::application;
    Settings settings;
    juce::String ghostLabel { "Calendar" };
    bool desktopComposited = true;
    juce::Image snapshot;
    float snapshotOpacity = 0.0f;
    float borderOpacity = 1.0f;
    juce::ComponentDragger dragger;
    bool dragging = false;
    WindowHeader header;

public:
    // The controls are reachable so that the owner's tests can drive them as a user would; the
    // header, the calendar view, the panel and the content itself lay them out and colour them.
    juce::Label& titleLabel { header.titleLabel };
    HeaderIconButton& closeButton { header.closeButton };
    HeaderIconButton& pinButton { header.pinButton };
    HeaderIconButton& settingsButton { header.settingsButton };

private:
    CalendarView calendar;

public:
    juce::TextButton& previousButton { calendar.previousButton };
    juce::TextButton& nextButton { calendar.nextButton };
    juce::Label& rangeLabel { calendar.rangeLabel };
    juce::ToggleButton& launchToggle { calendar.launchToggle };
    juce::Label& startupStatusLabel { calendar.startupStatusLabel };
    std::array<MonthGrid, 4>& monthGrids { calendar.monthGrids };
    juce::Label memoTitleLabel;
    juce::Label memoStatusLabel;
    MemoEditor memoEditor;

private:
    MemoStore memoStore;
    bool keyboardOnCalendar = false;
    std::optional<CalendarDate> selectedDate;
    bool memoOpen = false;
    bool suppressTextChange = false;
    bool memoShownInPart = false;
    int memoFileReadsShown = 0;
    MemoSaveSchedule saveSchedule;
    MemoFileWatch memoWatch { memoStore.file, [this] { takeInOutsideMemoChange(); } };

    SettingsPanel panel;

public:
    juce::Label& settingsTitleLabel { panel.settingsTitleLabel };
    juce::Slider& ghostScaleSlider { panel.ghostScaleSlider };
    juce::Slider& borderWidthSlider { panel.borderWidthSlider };
    juce::Slider& labelFontSizeSlider { panel.labelFontSizeSlider };
    juce::ToggleButton& borderToggle { panel.borderToggle };
    juce::ToggleButton& labelToggle { panel.labelToggle };
    juce::ToggleButton& animationToggle { panel.animationToggle };
    juce::ToggleButton& darkThemeToggle { panel.darkThemeToggle };
    juce::ToggleButton& weekFromSundayToggle { panel.weekFromSundayToggle };
    juce::ToggleButton& weekFromMondayToggle { panel.weekFromMondayToggle };
    juce::TextButton& borderColourButton { panel.borderColourButton };
    juce::TextButton& resetButton { panel.resetButton };
    juce::Label& timingLabel { panel.timingLabel };
    juce::Label& paletteTitleLabel { panel.paletteTitleLabel };
    juce::TextButton& backButton { panel.backButton };
    std::array<juce::TextButton, 12>& colourButtons { panel.colourButtons };

private:
    void timerCallback() override;

    // Construction steps
    void addChildren();
    void styleLabels();
    void setFixedTexts();
    void wireHandlers();

    // Modes and presentation
    void applyTheme();
    void paintFrame (juce::Graphics& g);
    void paintPresentation (juce::Graphics& g);

    // Layout
    void layoutCalendarView();

    // Handlers
    void settingsButtonClicked();
    void memoTextChanged();
    void takeUnreportedEdit();
    void showMemoInEditor (const juce::String& text);
    void showMemoStatus();
    void showMemosReadAgain();
    void scheduleMemoSave();
    double memoNow() const;
    void openDay (CalendarDate date, bool focusMemo);
    bool calendarKeyPressed (const juce::KeyPress& key);
    void giveKeyboardToMemo();
    void giveKeyboardToCalendar();
    void showKeyboardFocus();
    void startWindowDrag (const juce::MouseEvent& e);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VORLIXContent)
};

} // namespace VORLIX
