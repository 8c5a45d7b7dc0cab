#include "calendar/VORLIXContent.h"
#include "calendar/GhostPainter.h"

#include "calendar/ThemeColours.h"

#include <cmath>

namespace VORLIX
{

namespace
{
const juce::String savedText { "Saved automatically" };
const juce::String savingText { "Saving..." };
const juce::String saveFailedText { "Auto-save failed" };
// The framework's editor lays out its whole text at once, which for tens of megabytes freezes the
// window for many seconds; a memo beyond this many bytes is shown in part, read-only.
constexpr size_t largestEditableMemoBytes = 2 * 1024 * 1024;
constexpr int shownPartOfLongMemoChars = 64 * 1024;

template <typename Callback, typename... Args>
void callIfSet (const Callback& callback, Args&&... args)
{
    if (callback != nullptr)
        callback (std::forward<Args> (args)...);
}
} // namespace

//==============================================================================
VORLIXContent::VORLIXContent (const juce::File& memoFile)
    : memoStore (memoFile)
{
    memoStore.load();
    memoFileReadsShown = memoStore.getFileReadCount();

    setOpaque (false);
    setWantsKeyboardFocus (true);

    addChildren();
    styleLabels();
    setFixedTexts();

    calendar.daySelected = [this] (CalendarDate date) { selectDate (date); };
    calendar.hasMemo = [this] (CalendarDate date) { return memoStore.hasMemo (date); };
    updateMonthGrids();
    wireHandlers();

    for (auto* child : getChildren())
        child->addMouseListener (this, true);

    setMode (ContentMode::application, Settings {});
}

VORLIXContent::~VORLIXContent()
{
    flushPendingSave();
    stopTimer(); // a failed last save would have scheduled a retry

    for (auto* child : getChildren())
        child->removeMouseListener (this);
}

void VORLIXContent::addChildren()
{
    header.addTo (*this);
    calendar.addRowTo (*this);

    for (auto* c : std::initializer_list<juce::Component*> { &memoTitleLabel, &memoStatusLabel, &memoEditor })
        addAndMakeVisible (c);

    panel.addSettingsControlsTo (*this);
    calendar.addGridsTo (*this);

    panel.addPaletteControlsTo (*this);
}

void VORLIXContent::styleLabels()
{
    styleLabel (memoTitleLabel, 18.0f, juce::Justification::centredLeft);
    styleLabel (memoStatusLabel, 13.0f, juce::Justification::centredRight);
}

void VORLIXContent::setFixedTexts()
{
    memoStatusLabel.setText (savedText, juce::dontSendNotification);
}

void VORLIXContent::wireHandlers()
{
    header.closeClicked = [this] {
        flushPendingSave();
        callIfSet (actions.quit);
    };
    header.pinnedChanged = [this] (bool pinned) { callIfSet (actions.pinnedChanged, pinned); };
    header.settingsClicked = [this] { settingsButtonClicked(); };
    memoEditor.onTextChange = [this] { memoTextChanged(); };
    memoEditor.onEscapeNow = [this] { giveKeyboardToCalendar(); };

    panel.settingsChanged = [this] (Settings next) { callIfSet (actions.settingsChanged, next); };
    panel.openPalette = [this] { callIfSet (actions.openPalette); };
    panel.closePalette = [this] { callIfSet (actions.closePalette); };
}

//==============================================================================
void VORLIXContent::setMode (ContentMode newMode, const Settings& incoming)
{
    mode = newMode;
    settings = incoming.normalised();

    panel.show (settings);
    applyTheme();
    header.show (mode, settings.pinned);
    setApplicationControlsVisible (mode == ContentMode::application);
    panel.setVisibleFor (mode);
    showKeyboardFocus();
    resized();
    repaint();
}

void VORLIXContent::applyTheme()
{
    const auto c = ThemeColours::from (settings);

    for (auto* label : { &memoTitleLabel, &memoStatusLabel })
        c.applyTo (*label);

    memoEditor.setColour (juce::TextEditor::textColourId, c.editorText);
    memoEditor.applyColourToAllText (c.editorText, true);
    memoEditor.setColour (juce::TextEditor::backgroundColourId, c.editorBackground);
    memoEditor.setColour (juce::TextEditor::outlineColourId, c.muted);
    memoEditor.setColour (juce::TextEditor::focusedOutlineColourId, c.accent);
    memoEditor.setColour (juce::TextEditor::highlightColourId, c.textHighlight);

    header.applyTheme (c);
    calendar.applyTheme (c, settings);
    panel.applyTheme (c);
}

void VORLIXContent::setApplicationControlsVisible (bool visible)
{
    calendar.setVisible (visible);
    const bool memoShown = visible && memoOpen;

    for (auto* c : std::initializer_list<juce::Component*> { &memoTitleLabel, &memoStatusLabel, &memoEditor })
        c->setVisible (memoShown);
}

void VORLIXContent::showTransition (const juce::Image& image,
                                    float newSnapshotOpacity,
                                    float newBorderOpacity,
                                    const Settings& incoming,
                                    const juce::String& label)
{
    flushPendingSave();
    snapshot = image;
    snapshotOpacity = newSnapshotOpacity;
    borderOpacity = newBorderOpacity;
    ghostLabel = label;
    setMode (ContentMode::transition, incoming);
}

void VORLIXContent::setDesktopComposited (bool composited)
{
    if (composited == desktopComposited)
        return;
    desktopComposited = composited;
    repaint();
}

void VORLIXContent::showGhost (const Settings& incoming, const juce::String& label)
{
    flushPendingSave();
    snapshot = juce::Image();
    snapshotOpacity = 0.0f;
    borderOpacity = 1.0f;
    ghostLabel = label;
    setMode (ContentMode::ghost, incoming);
}

//==============================================================================
juce::Colour VORLIXContent::accentColour() const
{
    return ThemeColours::from (settings).accent;
}

juce::Colour VORLIXContent::ghostBorderColour() const
{
    // A negative or oversized factor from a caller must not wrap the alpha around.
    const auto alpha = std::lround (static_cast<double> (settings.baseColour.getAlpha()) * static_cast<double> (borderOpacity));
    return settings.baseColour.withAlpha (static_cast<juce::uint8> (juce::jlimit (0L, 255L, alpha)));
}

juce::Rectangle<int> VORLIXContent::ghostLabelHitBounds() const
{
    const juce::Font font (static_cast<float> (settings.labelFontSize), juce::Font::bold);
    const int w = getWidth();
    const int h = getHeight();
    const auto tw = static_cast<int> (std::lround (font.getStringWidthFloat (ghostLabel)));
    const auto fh = static_cast<int> (std::lround (font.getHeight()));
    const int bw = juce::jmax (1, juce::jmin (tw + 12, juce::jmax (0, w - 8)));
    const int bh = juce::jmax (1, juce::jmin (fh + 10, juce::jmax (0, h - 8)));
    return { w / 2 - bw / 2, h / 2 - bh / 2, bw, bh };
}

bool VORLIXContent::isInsideActiveHitArea (juce::Point<int> p) const
{
    if (p.x < 0 || p.y < 0 || p.x >= getWidth() || p.y >= getHeight())
        return false;

    if (mode == ContentMode::ghost && ! settings.borderEnabled)
        return settings.labelEnabled && ghostLabelHitBounds().contains (p);

    return true;
}

bool VORLIXContent::pointerIsInsideActiveHitArea() const
{
    const auto pointer = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
    return isInsideActiveHitArea (pointer - getScreenPosition());
}

bool VORLIXContent::hitTest (int x, int y)
{
    return isInsideActiveHitArea ({ x, y });
}

//==============================================================================
void VORLIXContent::paint (juce::Graphics& g)
{
    if (mode == ContentMode::transition || mode == ContentMode::ghost)
        paintPresentation (g);
    else
        paintFrame (g);
}

void VORLIXContent::paintFrame (juce::Graphics& g)
{
    const auto c = ThemeColours::from (settings);
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const juce::Rectangle<float> frame (1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f));

    // Where the desktop blends windows the corners outside the rounded frame stay clear; where it
    // cannot, clear pixels would show black, so the square corners take the panel colour instead.
    if (! desktopComposited)
        g.fillAll (c.panel);
    g.setColour (c.panel);
    g.fillRoundedRectangle (frame, 10.0f);
    g.setColour (c.frameOutline);
    g.drawRoundedRectangle (frame, 10.0f, 1.0f);
    g.setColour (c.headerSeparator);
    g.fillRect (1, WindowHeader::height - 1, getWidth() - 2, 1);

    if (mode == ContentMode::settings)
        panel.paintCaptions (g, c.text);

    if (mode == ContentMode::application && memoOpen)
    {
        g.setColour (c.memoSeparator);
        g.fillRect (memoEditor.getX(), memoTitleLabel.getY() - 7, memoEditor.getWidth(), 1);
    }
}

void VORLIXContent::paintPresentation (juce::Graphics& g)
{
    GhostPainter::Frame frame;
    frame.bounds = getLocalBounds();
    frame.ghost = mode == ContentMode::ghost;
    frame.settings = settings;
    frame.snapshot = snapshot;
    frame.snapshotOpacity = snapshotOpacity;
    frame.borderColour = ghostBorderColour();
    frame.label = ghostLabel;
    frame.labelBox = ghostLabelHitBounds();
    frame.composited = desktopComposited;
    GhostPainter::paint (g, frame);
}

//==============================================================================
void VORLIXContent::resized()
{
    header.layout (getWidth());
    layoutCalendarView();
    panel.layout (getWidth(), getHeight());
}

void VORLIXContent::layoutCalendarView()
{
    juce::Rectangle<int> body (22, 60, juce::jmax (getWidth() - 44, 0), juce::jmax (getHeight() - 78, 0));

    calendar.layoutRow (body.removeFromTop (50));
    body.removeFromTop (8);

    if (memoOpen)
    {
        auto memoArea = body.removeFromBottom (170);
        body.removeFromBottom (16);
        const auto title = memoArea.removeFromTop (32);
        memoTitleLabel.setBounds (title);
        memoStatusLabel.setBounds (title.getRight() - 190, title.getY(), 190, 32);
        memoArea.removeFromTop (5);

        // Every bounds change re-wraps the whole memo; while the editor is hidden (transition
        // frames resize the window on every tick) it waits for the layout that shows it again.
        if (memoEditor.isVisible())
            memoEditor.setBounds (memoArea);
    }

    calendar.layoutGrids (body);
}

//==============================================================================
void VORLIXContent::updateMonthGrids()
{
    calendar.update (selectedDate);
    showKeyboardFocus();
}

void VORLIXContent::settingsButtonClicked()
{
    if (mode == ContentMode::application)
        callIfSet (actions.openSettings);
    else if (mode == ContentMode::settings || mode == ContentMode::palette)
        callIfSet (actions.closeSettings);
}

//==============================================================================
void VORLIXContent::flushPendingSave()
{
    takeUnreportedEdit();
    if (! saveSchedule.isPending())
        return;

    stopTimer();
    if (memoStore.save())
    {
        saveSchedule.noteSaved();
        memoWatch.watchIfPossible(); // the first save may have made the folder
    }
    else
    {
        saveSchedule.noteFailed (memoNow());
    }

    showMemosReadAgain();
    showMemoStatus();
    scheduleMemoSave();
}

void VORLIXContent::takeInOutsideMemoChange()
{
    takeUnreportedEdit();
    if (saveSchedule.isPending())
        return;
    if (memoStore.takeInOutsideChange())
        showMemosReadAgain();
    showMemoStatus();
}

void VORLIXContent::showMemosReadAgain()
{
    // The file was read again (it could not be read at the start, or another writer changed it):
    // the days show what it holds, merged with what was typed here.
    if (memoStore.getFileReadCount() == memoFileReadsShown)
        return;
    memoFileReadsShown = memoStore.getFileReadCount();

    for (auto& grid : monthGrids)
        grid.repaint();
    if (memoOpen && selectedDate.has_value() && memoEditor.getText() != memoStore.textFor (*selectedDate))
    {
        // Text typed here comes first in a merged memo, so the caret stays where the typing was.
        const auto caret = memoEditor.getCaretPosition();
        showMemoInEditor (memoStore.textFor (*selectedDate));
        memoEditor.setCaretPosition (caret);
    }
}

void VORLIXContent::timerCallback()
{
    flushPendingSave();
}

double VORLIXContent::memoNow() const
{
    return memoClock != nullptr ? memoClock() : juce::Time::getMillisecondCounterHiRes();
}

void VORLIXContent::scheduleMemoSave()
{
    if (const auto wait = saveSchedule.millisecondsUntilDue (memoNow()))
        startTimer (*wait);
    else
        stopTimer();
}

void VORLIXContent::showMemoStatus()
{
    // A failure stays on show until a save succeeds: the user must not take a pending change for a
    // saved one. A file that may not be replaced fails every save, so it is announced at once.
    const bool failing = saveSchedule.lastSaveFailed() || memoStore.refusesToSave();
    const auto& text = failing ? saveFailedText : saveSchedule.isPending() ? savingText : savedText;
    memoStatusLabel.setText (text, juce::dontSendNotification);
}

void VORLIXContent::selectDate (CalendarDate date)
{
    flushPendingSave();

    if (selectedDate.has_value() && *selectedDate == date && memoOpen)
    {
        if (keyboardOnCalendar)
        {
            giveKeyboardToMemo();
            return;
        }

        memoOpen = false;
        setApplicationControlsVisible (mode == ContentMode::application);
        resized();
        repaint();
        return;
    }

    openDay (date, true);
}

void VORLIXContent::openDay (CalendarDate date, bool focusMemo)
{
    flushPendingSave();
    selectedDate = date;
    calendar.navigation.bringIntoView (date);
    memoOpen = true;
    memoTitleLabel.setText (longDateText (date), juce::dontSendNotification);
    showMemoStatus();
    updateMonthGrids();
    setApplicationControlsVisible (mode == ContentMode::application);
    resized();
    // The text goes in once the editor has its size: text given to an editor without one is laid
    // out twice, first at a width of nothing.
    showMemoInEditor (memoStore.textFor (date));
    if (focusMemo)
        giveKeyboardToMemo();
}

void VORLIXContent::showMemoInEditor (const juce::String& text)
{
    const juce::ScopedValueSetter<bool> guard (suppressTextChange, true);
    memoShownInPart = text.getNumBytesAsUTF8() > largestEditableMemoBytes;
    memoEditor.setReadOnly (memoShownInPart);
    if (! memoShownInPart)
    {
        memoEditor.setText (text, false);
        return;
    }

    // Up to the last line break of the first part, so that no line is shown cut.
    auto part = text.substring (0, shownPartOfLongMemoChars);
    if (const auto lastBreak = part.lastIndexOfChar ('\n'); lastBreak > 0)
        part = part.substring (0, lastBreak + 1);
    const auto megabytes = (double) text.getNumBytesAsUTF8() / 1.0e6;
    memoEditor.setText ("This memo is too long to edit here (" + juce::String (megabytes, 1) + " MB). "
                            "Its first part is shown below, read-only; the whole memo is kept unchanged.\n\n"
                            + part,
                        false);
}

void VORLIXContent::takeUnreportedEdit()
{
    // The editor reports changes through a queued message, so a key press and a click on another
    // day can both be handled before the report arrives. Whatever the editor holds beyond the
    // store is an edit of the selected day and must reach the store before anything is flushed.
    if (suppressTextChange || memoShownInPart || ! memoOpen || ! selectedDate.has_value() || ! isValidDate (*selectedDate))
        return;
    if (memoEditor.getText() != memoStore.textFor (*selectedDate))
        memoTextChanged();
}

void VORLIXContent::memoTextChanged()
{
    // A report that arrives after another day was loaded, or an edit that leaves the stored memo
    // as it was (white space only), changes nothing and so writes nothing.
    if (suppressTextChange || memoShownInPart || ! selectedDate.has_value())
        return;
    if (! memoStore.setText (*selectedDate, memoEditor.getText()))
        return;

    const auto now = memoNow();
    saveSchedule.noteEdit (now);
    showMemoStatus();

    for (auto& grid : monthGrids)
        grid.repaint();

    if (saveSchedule.isDue (now))
        flushPendingSave();
    else
        scheduleMemoSave();
}

//==============================================================================
void VORLIXContent::mouseEnter (const juce::MouseEvent& e)
{
    callIfSet (actions.pointerEntered, e.getScreenPosition());
}

void VORLIXContent::mouseMove (const juce::MouseEvent& e)
{
    if (mode == ContentMode::ghost)
        callIfSet (actions.pointerEntered, e.getScreenPosition());
}

void VORLIXContent::mouseExit (const juce::MouseEvent&)
{
    if (! pointerIsInsideActiveHitArea())
        callIfSet (actions.pointerLeft);
}

void VORLIXContent::mouseDown (const juce::MouseEvent& e)
{
    if (mode == ContentMode::ghost && e.mods.isShiftDown())
    {
        startWindowDrag (e);
        return;
    }

    if (mode == ContentMode::transition || mode == ContentMode::ghost)
    {
        dragging = false;
        return;
    }

    if (WindowHeader::pressStartsDrag (e.getEventRelativeTo (this).position.roundToInt(), getWidth()))
        startWindowDrag (e);
    else
        dragging = false;
}

void VORLIXContent::startWindowDrag (const juce::MouseEvent& e)
{
    dragging = true;
    callIfSet (actions.moveStarted);
    dragger.startDraggingComponent (getTopLevelComponent(), e);
}

void VORLIXContent::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        dragger.dragComponent (getTopLevelComponent(), e, nullptr);
}

void VORLIXContent::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;

    dragging = false;
    callIfSet (actions.moveEnded);
}

void VORLIXContent::focusGained (FocusChangeType)
{
    // A click on a day of an inactive window opens the memo before the window itself has the
    // focus, so the editor's own request is lost; when the window's focus arrives, it goes on to
    // the open memo instead of staying here, where typed text would go nowhere.
    // After Escape the keyboard stays with the calendar, also when the window gets the focus back.
    if (mode == ContentMode::application && memoOpen && memoEditor.isShowing() && ! keyboardOnCalendar)
        memoEditor.grabKeyboardFocus();
    showKeyboardFocus();
}

void VORLIXContent::focusLost (FocusChangeType)
{
    showKeyboardFocus();
}

void VORLIXContent::focusOfChildComponentChanged (FocusChangeType)
{
    // A click into the memo takes the keyboard back from the calendar as Enter does.
    if (memoEditor.hasKeyboardFocus (true))
        keyboardOnCalendar = false;
    showKeyboardFocus();
}

//==============================================================================
bool VORLIXContent::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const auto character = key.getTextCharacter();
    // X11 reports the character of ctrl+G as the control code 7, with the letter in the key code.
    const bool isG = character == 'g' || (character == 0x07 && (key.getKeyCode() == 'g' || key.getKeyCode() == 'G'));

    if (mods.isShiftDown() && (mods.isCommandDown() || mods.isCtrlDown()) && isG)
    {
        callIfSet (actions.ghostAll);
        return true;
    }

    return mode == ContentMode::application && calendarKeyPressed (key);
}

//==============================================================================
bool VORLIXContent::calendarKeyPressed (const juce::KeyPress& key)
{
    // Only keys the calendar itself receives come here: while the memo has the keyboard, the
    // arrows and the page keys move its caret.
    if (const int step = CalendarNavigation::monthStepForKey (key); step != 0)
    {
        keyboardOnCalendar = true;
        calendar.stepMonth (step);
        return true;
    }

    if (key == juce::KeyPress (juce::KeyPress::returnKey) && selectedDate.has_value())
    {
        if (memoOpen)
            giveKeyboardToMemo();
        else
            openDay (*selectedDate, true);
        return true;
    }

    const auto day = calendar.navigation.dayForKey (key, selectedDate);
    if (! day.has_value())
        return false;

    keyboardOnCalendar = true;
    if (key.getKeyCode() == juce::KeyPress::homeKey)
        calendar.navigation.showTodaysMonth();
    openDay (*day, false);
    return true;
}

void VORLIXContent::giveKeyboardToMemo()
{
    keyboardOnCalendar = false;
    // Only a showing editor can take the focus; a hidden window's focus reaches it through
    // focusGained once the window comes up.
    if (memoEditor.isShowing())
        memoEditor.grabKeyboardFocus();
    showKeyboardFocus();
}

void VORLIXContent::giveKeyboardToCalendar()
{
    // Everything typed so far is saved now, as when another day is chosen.
    flushPendingSave();
    keyboardOnCalendar = true;
    if (isShowing())
        grabKeyboardFocus();
    showKeyboardFocus();
}

void VORLIXContent::showKeyboardFocus()
{
    calendar.showKeyboardFocus (mode == ContentMode::application && selectedDate.has_value() && hasKeyboardFocus (false));
}

} // namespace VORLIX
