#pragma once

#include "calendar/CalendarDate.h"
#include "calendar/ContentMode.h"
#include "calendar/HeaderIconButton.h"
#include "calendar/MemoSaveSchedule.h"
#include "calendar/MonthGrid.h"
#include "persistence/DataPaths.h"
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

    /** Writes a pending memo change to the memo file now. */
    void flushPendingSave();

    /** The date-selection handler of the month grids: opens, switches or closes the memo area. */
    void selectDate (CalendarDate date);

    //==============================================================================
    ContentMode getMode() const noexcept { return mode; }
    const Settings& getSettings() const noexcept { return settings; }
    CalendarDate getAnchorMonth() const noexcept { return anchorMonth; }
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
    bool updatingControls = false;
    juce::ComponentDragger dragger;
    bool dragging = false;

public:
    // The controls are reachable so that the owner's tests can drive them as a user would; only the
    // content itself lays them out, colours them and wires their handlers.
    juce::Label titleLabel;
    HeaderIconButton closeButton { "Close", HeaderIcon::close };
    HeaderIconButton pinButton { "Pin", HeaderIcon::pin };
    HeaderIconButton settingsButton { "Settings", HeaderIcon::gear };
    juce::TextButton previousButton { "<" };
    juce::TextButton nextButton { ">" };
    juce::Label rangeLabel;
    juce::ToggleButton launchToggle { "Launch at startup" };
    juce::Label startupStatusLabel;
    std::array<MonthGrid, 4> monthGrids;
    juce::Label memoTitleLabel;
    juce::Label memoStatusLabel;
    std::unique_ptr<juce::TextEditor> memoEditor; // only while a memo is on show

private:
    MemoStore memoStore;
    CalendarDate anchorMonth { 1970, 1, 1 };
    std::optional<CalendarDate> selectedDate;
    bool memoOpen = false;
    bool suppressTextChange = false;
    bool memoShownInPart = false;
    int memoFileReadsShown = 0;
    MemoSaveSchedule saveSchedule;

public:
    juce::Label settingsTitleLabel;
    juce::Slider ghostScaleSlider;
    juce::Slider borderWidthSlider;
    juce::Slider labelFontSizeSlider;
    juce::ToggleButton borderToggle { "Border" };
    juce::ToggleButton labelToggle { "Label" };
    juce::ToggleButton animationToggle { "Animation" };
    juce::ToggleButton darkThemeToggle { "Dark theme" };
    juce::TextButton borderColourButton { "Border Color" };
    juce::TextButton resetButton { "Reset Baseline" };
    juce::Label timingLabel;
    juce::Label paletteTitleLabel;
    juce::TextButton backButton { "Back" };
    std::array<juce::TextButton, 12> colourButtons;

private:
    void timerCallback() override;

    // Construction steps
    void addChildren();
    void styleLabels();
    void setFixedTexts();
    void setMemoEditorShown (bool shown);
    void applyMemoEditorColours();
    void configurePanelControls();
    void wireHandlers();

    // Modes and presentation
    void pushSettingsIntoControls();
    void applyTheme();
    void updateHeader();
    void setSettingsControlsVisible (bool visible);
    void setPaletteControlsVisible (bool visible);
    void paintFrame (juce::Graphics& g);
    void paintSliderCaptions (juce::Graphics& g);
    void paintPresentation (juce::Graphics& g);

    // Layout
    void layoutHeader();
    void layoutCalendarView();
    void layoutPanels();

    // Handlers
    void settingsButtonClicked();
    void launchToggleClicked();
    void memoTextChanged();
    void takeUnreportedEdit();
    void showMemoInEditor (const juce::String& text);
    void showMemoStatus();
    void showMemosReadAgain();
    void scheduleMemoSave();
    double memoNow() const;
    void settingsControlChanged();
    void borderToggled();
    void labelToggled();
    void resetToBaseline();
    void paletteColourChosen (std::size_t index);
    void stepMonth (int delta);
    void startWindowDrag (const juce::MouseEvent& e);
    bool pressStartsHeaderDrag (juce::Point<int> localPoint) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VORLIXContent)
};

} // namespace VORLIX
