/*
 * Checks that VORLIXContent reports user input only through the callbacks in its actions member,
 * and never changes its own mode. A Recorder fills every callback with a lambda that logs its
 * name, so each test compares the exact call sequence. The content is placed in a plain parent
 * component at (100,100) sized 640x700, so drags move that parent and screen positions are offset
 * by 100. A table of cases, each paired with a ContentMode, drives the per-control checks. Later
 * tests cover month navigation, selection and memo saving, then the launch-at-startup toggle
 * through StartupManager's registration file.
 */
#include "calendar/VORLIXContent.h"

#include "ComponentTestSupport.h"
#include "persistence/StartupManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace VORLIX
{
namespace
{
using calendartest::click;
using calendartest::leftButton;
using calendartest::mouseEventAt;
using calendartest::ScratchFolder;

/** Records every callback of the content by name, in order. */
struct Recorder
{
    // Callback names in arrival order; the side vectors below hold the arguments of the callbacks
    // that take one.
    std::vector<std::string> calls;
    std::vector<bool> pins;
    std::vector<Settings> settings;
    std::vector<juce::Point<int>> points;

    // Overwrites every callback in actions, so it must run after anything that replaces actions or
    // resets the recorder.
    void attach (VORLIXContent& c)
    {
        auto& a = c.actions;
        a.quit = [this] { calls.push_back ("quit"); };
        a.requestGhost = [this] { calls.push_back ("requestGhost"); };
        a.openSettings = [this] { calls.push_back ("openSettings"); };
        a.openPalette = [this] { calls.push_back ("openPalette"); };
        a.closePalette = [this] { calls.push_back ("closePalette"); };
        a.closeSettings = [this] { calls.push_back ("closeSettings"); };
        a.ghostAll = [this] { calls.push_back ("ghostAll"); };
        a.pinnedChanged = [this] (bool p) { calls.push_back ("pinnedChanged"); pins.push_back (p); };
        a.settingsChanged = [this] (Settings s) { calls.push_back ("settingsChanged"); settings.push_back (s); };
        a.pointerEntered = [this] (juce::Point<int> p) { calls.push_back ("pointerEntered"); points.push_back (p); };
        a.pointerLeft = [this] { calls.push_back ("pointerLeft"); };
        a.moveStarted = [this] { calls.push_back ("moveStarted"); };
        a.moveEnded = [this] { calls.push_back ("moveEnded"); };
    }
};

// Comma-joins names so that a sequence mismatch prints as one readable string; an empty list gives
// "".
std::string joined (const std::vector<std::string>& names)
{
    std::string s;
    for (const auto& n : names)
        s += (s.empty() ? "" : ",") + n;
    return s;
}

/** The content inside a stand-in for the main window, so that window drags have something to move. */
class ContentActionsTest : public testing::Test
{
protected:
    // The content fills the parent exactly, so content coordinates equal parent coordinates, and
    // the parent's position of (100,100) is what drags move and what screen positions are offset
    // by.
    ContentActionsTest()
    {
        window.setBounds (100, 100, 640, 700);
        window.addAndMakeVisible (content);
        content.setBounds (window.getLocalBounds());
    }

    // Holds the memo file handed to the content, inside a scratch folder.
    ScratchFolder folder;
    juce::Component window;
    VORLIXContent content { folder.file ("memos.json") };
    Recorder recorder;
};

// One row of the action table: a label, the mode set before acting, the input to apply, and the
// callback names expected in order.
struct ActionCase
{
    const char* what;
    ContentMode mode;
    std::function<void (VORLIXContent&)> act;
    std::vector<std::string> expected;
};

std::vector<ActionCase> actionCases()
{
    // Sends only the press, so a drag may start without ending.
    const auto press = [] (VORLIXContent& c, juce::Point<float> at, int mods = 0) {
        c.mouseDown (mouseEventAt (c, at, leftButton (mods)));
    };
    // Releases at the same point where it pressed, giving a press-and-release with no movement.
    const auto pressAndRelease = [] (VORLIXContent& c, juce::Point<float> at, int mods = 0) {
        c.mouseDown (mouseEventAt (c, at, leftButton (mods)));
        c.mouseUp (mouseEventAt (c, at, {}, at));
    };
    const int shift = juce::ModifierKeys::shiftModifier;
    // Shift plus command with a lower-case 'g' as both key code and text: the chord that must fire
    // ghostAll.
    const auto chord = juce::KeyPress ('g', juce::ModifierKeys (shift | juce::ModifierKeys::commandModifier), 'g');

    // The settings button opens settings only from application mode, closes them from settings or
    // palette mode, and does nothing as a ghost or in a transition. Header presses sit above y 42.
    // A ghost drags only with shift held, at any point on it, and a transition never drags.
    // Navigation and day selection fire no action at all.
    return {
        { "close button", ContentMode::application, [] (auto& c) { click (c.closeButton); }, { "quit" } },
        { "settings button in the calendar", ContentMode::application, [] (auto& c) { click (c.settingsButton); }, { "openSettings" } },
        { "settings button in settings", ContentMode::settings, [] (auto& c) { click (c.settingsButton); }, { "closeSettings" } },
        { "settings button in the palette", ContentMode::palette, [] (auto& c) { click (c.settingsButton); }, { "closeSettings" } },
        { "settings button as a ghost", ContentMode::ghost, [] (auto& c) { click (c.settingsButton); }, {} },
        { "settings button in a transition", ContentMode::transition, [] (auto& c) { click (c.settingsButton); }, {} },
        { "border colour button", ContentMode::settings, [] (auto& c) { click (c.borderColourButton); }, { "openPalette" } },
        { "back button", ContentMode::palette, [] (auto& c) { click (c.backButton); }, { "closePalette" } },
        { "pin button", ContentMode::application, [] (auto& c) { click (c.pinButton); }, { "pinnedChanged" } },
        { "ghost scale slider", ContentMode::settings, [] (auto& c) { c.ghostScaleSlider.setValue (0.3, juce::sendNotificationSync); }, { "settingsChanged" } },
        { "border width slider", ContentMode::settings, [] (auto& c) { c.borderWidthSlider.setValue (4.0, juce::sendNotificationSync); }, { "settingsChanged" } },
        { "label font slider", ContentMode::settings, [] (auto& c) { c.labelFontSizeSlider.setValue (20.0, juce::sendNotificationSync); }, { "settingsChanged" } },
        { "border toggle", ContentMode::settings, [] (auto& c) { click (c.borderToggle); }, { "settingsChanged" } },
        { "label toggle", ContentMode::settings, [] (auto& c) { click (c.labelToggle); }, { "settingsChanged" } },
        { "animation toggle", ContentMode::settings, [] (auto& c) { click (c.animationToggle); }, { "settingsChanged" } },
        { "dark theme toggle", ContentMode::settings, [] (auto& c) { click (c.darkThemeToggle); }, { "settingsChanged" } },
        { "reset button", ContentMode::settings, [] (auto& c) { click (c.resetButton); }, { "settingsChanged" } },
        { "colour button 5", ContentMode::palette, [] (auto& c) { click (c.colourButtons[4]); }, { "settingsChanged" } },
        { "key chord", ContentMode::application, [chord] (auto& c) { c.keyPressed (chord); }, { "ghostAll" } },
        { "mouse enter", ContentMode::application, [] (auto& c) { c.mouseEnter (mouseEventAt (c, { 10, 10 })); }, { "pointerEntered" } },
        { "mouse enter as a ghost", ContentMode::ghost, [] (auto& c) { c.mouseEnter (mouseEventAt (c, { 10, 10 })); }, { "pointerEntered" } },
        { "mouse move as a ghost", ContentMode::ghost, [] (auto& c) { c.mouseMove (mouseEventAt (c, { 10, 10 })); }, { "pointerEntered" } },
        { "mouse move in the calendar", ContentMode::application, [] (auto& c) { c.mouseMove (mouseEventAt (c, { 10, 10 })); }, {} },
        { "mouse move in settings", ContentMode::settings, [] (auto& c) { c.mouseMove (mouseEventAt (c, { 10, 10 })); }, {} },
        { "header press", ContentMode::application, [press] (auto& c) { press (c, { 50, 20 }); }, { "moveStarted" } },
        { "header press and release", ContentMode::settings, [pressAndRelease] (auto& c) { pressAndRelease (c, { 50, 20 }); }, { "moveStarted", "moveEnded" } },
        { "body press and release", ContentMode::application, [pressAndRelease] (auto& c) { pressAndRelease (c, { 50, 300 }); }, {} },
        { "shift press on a ghost", ContentMode::ghost, [pressAndRelease, shift] (auto& c) { pressAndRelease (c, { 300, 300 }, shift); }, { "moveStarted", "moveEnded" } },
        { "plain press on a ghost", ContentMode::ghost, [pressAndRelease] (auto& c) { pressAndRelease (c, { 300, 300 }); }, {} },
        { "shift press on a transition", ContentMode::transition, [pressAndRelease, shift] (auto& c) { pressAndRelease (c, { 50, 20 }, shift); }, {} },
        { "previous month", ContentMode::application, [] (auto& c) { click (c.previousButton); }, {} },
        { "next month", ContentMode::application, [] (auto& c) { click (c.nextButton); }, {} },
        { "day click", ContentMode::application, [] (auto& c) { c.selectDate ({ 2026, 3, 7 }); }, {} },
    };
}

// setMode runs before the recorder is attached, so any callbacks that setMode itself might trigger
// are not counted against the case.
TEST_F (ContentActionsTest, EachControlFiresExactlyItsCallback)
{
    for (const auto& c : actionCases())
    {
        content.setMode (c.mode, Settings {});
        // Resets the logs; attach then writes fresh lambdas that point at this same recorder.
        recorder = {};
        recorder.attach (content);
        c.act (content);
        EXPECT_EQ (joined (recorder.calls), joined (c.expected)) << c.what;
    }
}

// Replays every case with all callbacks empty. None of them may fail, and the mode must stay as
// set.
TEST_F (ContentActionsTest, EmptyCallbacksAreSkipped)
{
    for (const auto& c : actionCases())
    {
        content.actions = {};
        content.setMode (c.mode, Settings {});
        c.act (content);
        // Releases at the origin to end any drag a case has started, so the next case begins with
        // no drag in progress.
        content.mouseUp (mouseEventAt (content, { 0, 0 }));
        EXPECT_EQ (content.getMode(), c.mode) << "the content never changes its own mode: " << c.what;
    }

    // The chord is still reported as handled even when ghostAll is empty, here given with ctrl
    // instead of command.
    EXPECT_TRUE (content.keyPressed (juce::KeyPress ('g', juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier), 'g')));
}

// Two clicks must report the new toggle state each time, first true and then false. Applying
// settings through setMode sets the toggle from Settings::pinned without firing pinnedChanged.
TEST_F (ContentActionsTest, PinButtonReportsItsNewStateAndIsSilentDuringSetMode)
{
    recorder.attach (content);
    click (content.pinButton);
    click (content.pinButton);
    EXPECT_EQ (recorder.pins, (std::vector<bool> { true, false }));

    Settings pinned;
    pinned.pinned = true;
    content.setMode (ContentMode::application, pinned);
    EXPECT_TRUE (content.pinButton.getToggleState());
    content.setMode (ContentMode::application, Settings {});
    EXPECT_FALSE (content.pinButton.getToggleState());
    EXPECT_EQ (recorder.pins.size(), 2u);
}

// From the cases, the header covers y 0 to 41. The pin button covers x 510 to 543 and y 6 to 35. A
// button covers x 552, and the close button ends at x 627. The gaps at x 544 and 586, and the rows
// just above and below the buttons, still drag the window.
TEST_F (ContentActionsTest, HeaderPressesStartWindowDragsOnlyOutsideTheButtons)
{
    struct Case { juce::Point<float> at; bool drags; const char* what; };
    const Case cases[] = {
        { { 50, 20 }, true, "title" },
        { { 0, 0 }, true, "top-left corner" },
        { { 639, 41 }, true, "last header pixel" },
        { { 50, 42 }, false, "first row below the header" },
        { { 510, 6 }, false, "pin button's corner" },
        { { 543, 35 }, false, "pin button's last pixel" },
        { { 544, 20 }, true, "between pin and settings" },
        { { 552, 20 }, false, "settings button" },
        { { 586, 20 }, true, "between settings and close" },
        { { 627, 20 }, false, "close button's last column" },
        { { 628, 20 }, true, "right of the close button" },
        { { 600, 5 }, true, "above the close button" },
        { { 600, 36 }, true, "below the close button" },
        { { 300, 300 }, false, "month grid area" },
    };

    for (const auto& c : cases)
    {
        // Resetting and attaching per case keeps the expected string limited to one press and
        // release.
        recorder = {};
        recorder.attach (content);
        content.mouseDown (mouseEventAt (content, c.at, leftButton()));
        content.mouseUp (mouseEventAt (content, c.at, {}, c.at));
        EXPECT_EQ (joined (recorder.calls), c.drags ? "moveStarted,moveEnded" : "") << c.what;
    }
}

// Events are built with a child as their component, so the content must convert them to its own
// coordinates before deciding. The close button and a month grid both lie outside the draggable
// header area. The title label lies in the header, so a press on it starts a drag.
TEST_F (ContentActionsTest, PressesOnChildrenAreJudgedInContentCoordinates)
{
    recorder.attach (content);
    // A press reported by the close button itself (the content listens to its children).
    content.mouseDown (mouseEventAt (content.closeButton, { 5, 5 }, leftButton()));
    content.mouseUp (mouseEventAt (content.closeButton, { 5, 5 }));
    // A press reported by a month grid.
    content.mouseDown (mouseEventAt (content.monthGrids[0], { 5, 5 }, leftButton()));
    content.mouseUp (mouseEventAt (content.monthGrids[0], { 5, 5 }));
    EXPECT_TRUE (recorder.calls.empty()) << joined (recorder.calls);

    // The range label lies below the header: no drag. The title label lies in it: a drag.
    content.mouseDown (mouseEventAt (content.titleLabel, { 5, 5 }, leftButton()));
    EXPECT_EQ (joined (recorder.calls), "moveStarted");
}

// Pressing at (50,20) and dragging to (80,45) moves the parent by (30,25), from (100,100) to
// (130,125). After the release, further drags and releases must neither move anything nor call
// anything. As a ghost with shift held, a drag from (320,350) to (300,360) moves the parent by
// (-20,10), to (110,135).
TEST_F (ContentActionsTest, DraggingMovesTheTopLevelComponent)
{
    recorder.attach (content);
    const juce::Point<float> down { 50, 20 };
    content.mouseDown (mouseEventAt (content, down, leftButton()));
    content.mouseDrag (mouseEventAt (content, { 80, 45 }, leftButton(), down));
    EXPECT_EQ (window.getPosition(), juce::Point<int> (130, 125));
    content.mouseUp (mouseEventAt (content, { 80, 45 }, {}, down));
    EXPECT_EQ (joined (recorder.calls), "moveStarted,moveEnded");

    // Without a drag in progress, drags and releases do nothing.
    content.mouseDrag (mouseEventAt (content, { 200, 200 }, leftButton(), down));
    content.mouseUp (mouseEventAt (content, { 200, 200 }, {}, down));
    EXPECT_EQ (window.getPosition(), juce::Point<int> (130, 125));
    EXPECT_EQ (recorder.calls.size(), 2u);

    // A ghost moves with shift held, anywhere on it.
    content.setMode (ContentMode::ghost, Settings {});
    const juce::Point<float> middle { 320, 350 };
    content.mouseDown (mouseEventAt (content, middle, leftButton (juce::ModifierKeys::shiftModifier)));
    content.mouseDrag (mouseEventAt (content, { 300, 360 }, leftButton (juce::ModifierKeys::shiftModifier), middle));
    EXPECT_EQ (window.getPosition(), juce::Point<int> (110, 135));
}

// The close button sits at (594,6) in the content, so a point (1,2) on it maps to screen
// (695,108). A point (10,20) on the content maps to (110,120).
TEST_F (ContentActionsTest, PointerEnteredCarriesTheScreenPosition)
{
    recorder.attach (content);
    content.mouseEnter (mouseEventAt (content, { 10, 20 }));
    content.mouseEnter (mouseEventAt (content.closeButton, { 1, 2 }));
    EXPECT_EQ (recorder.points, (std::vector<juce::Point<int>> { { 110, 120 }, { 100 + 594 + 1, 100 + 6 + 2 } }));
}

// The chord is accepted with key code 'g' or 'G', text 'g' or the control code that the case
// comment ties to X11, and extra modifiers such as alt. It is rejected without shift, without
// command or control, with alt alone, with upper-case text, or with another letter.
TEST_F (ContentActionsTest, KeyboardChordNeedsShiftAndCommandOrControlAndALowerCaseG)
{
    const int shift = juce::ModifierKeys::shiftModifier;
    const int ctrl = juce::ModifierKeys::ctrlModifier;
    const int alt = juce::ModifierKeys::altModifier;
    struct Case { int keyCode; int mods; juce::juce_wchar text; bool handled; const char* what; };
    const Case cases[] = {
        { 'g', shift | ctrl, 'g', true, "shift+ctrl+g" },
        { 'G', shift | ctrl, 'g', true, "key code in upper case" },
        { 'g', shift | ctrl | alt, 'g', true, "extra modifier" },
        { 'G', shift | ctrl, 0x07, true, "as X11 reports ctrl+G" },
        { 'g', ctrl, 'g', false, "no shift" },
        { 'g', shift, 'g', false, "no command or control" },
        { 'g', shift | alt, 'g', false, "alt is not command" },
        { 'G', shift | ctrl, 'G', false, "upper-case text" },
        { 'h', shift | ctrl, 'h', false, "another letter" },
        { 'H', shift | ctrl, 0x08, false, "another control code" },
        { 'g', 0, 'g', false, "plain g" },
    };

    for (const auto& c : cases)
    {
        recorder = {};
        recorder.attach (content);
        // The return value must match the callback: handled presses fire ghostAll once, and the
        // rest fire nothing.
        const bool handled = content.keyPressed (juce::KeyPress (c.keyCode, juce::ModifierKeys (c.mods), c.text));
        EXPECT_EQ (handled, c.handled) << c.what;
        EXPECT_EQ (joined (recorder.calls), c.handled ? "ghostAll" : "") << c.what;
    }
}

// The quit callback reads the memo file at the moment it runs, so the test passes only if the
// close button saves the pending memo before calling quit.
TEST_F (ContentActionsTest, CloseButtonSavesAPendingMemoBeforeQuitting)
{
    const auto memoFile = folder.file ("memos.json");
    bool savedBeforeQuit = false;
    content.actions.quit = [&] { savedBeforeQuit = memoFile.loadFileAsString().contains ("before quit"); };
    content.selectDate ({ 2026, 3, 7 });
    content.memoEditor->setText ("before quit", true);
    // Lets the editor's queued change reach the content, which must mark the memo dirty before the
    // click.
    calendartest::deliverPendingMessages();
    ASSERT_TRUE (content.isMemoDirty());

    click (content.closeButton);
    EXPECT_TRUE (savedBeforeQuit);
    EXPECT_FALSE (content.isMemoDirty());
}

//==============================================================================
TEST_F (ContentActionsTest, MonthNavigationStepsTheFourGridsAcrossYears)
{
    // Walk the anchor to January 2026 with the buttons, from whatever today is.
    const auto anchor = content.getAnchorMonth();
    // The anchor is always the first of a month; delta counts months from it to January 2026. For
    // example, an anchor in May 2026 gives 2026*12 - (2026*12 + 4) = -4, which means four clicks
    // on previous.
    EXPECT_EQ (anchor.day, 1);
    const int delta = (2026 * 12) - (anchor.year * 12 + anchor.month - 1);
    for (int i = 0; i < std::abs (delta); ++i)
        click (delta > 0 ? content.nextButton : content.previousButton);

    struct Shown { int year, month; };
    // The four grids show the anchor month, one month before it and two after it. The range label
    // joins the first and last month with "  -  ".
    const auto expectShown = [&] (std::array<Shown, 4> months, const juce::String& caption) {
        for (std::size_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ (content.monthGrids[i].year, months[i].year) << i;
            EXPECT_EQ (content.monthGrids[i].month, months[i].month) << i;
        }
        EXPECT_EQ (content.rangeLabel.getText(), caption);
    };

    expectShown ({ Shown { 2025, 12 }, { 2026, 1 }, { 2026, 2 }, { 2026, 3 } }, "December 2025  -  March 2026");
    click (content.previousButton);
    // After one previous click the anchor is December 2025; eleven next clicks then move it to
    // November 2026, so the grids show October 2026 to January 2027.
    expectShown ({ Shown { 2025, 11 }, { 2025, 12 }, { 2026, 1 }, { 2026, 2 } }, "November 2025  -  February 2026");
    for (int i = 0; i < 11; ++i)
        click (content.nextButton);
    expectShown ({ Shown { 2026, 10 }, { 2026, 11 }, { 2026, 12 }, { 2027, 1 } }, "October 2026  -  January 2027");
    EXPECT_EQ (content.getAnchorMonth(), (CalendarDate { 2026, 11, 1 }));
}

// A selection is pushed into all four grids, and a month step keeps it in every grid, even those
// whose month no longer holds the date.
TEST_F (ContentActionsTest, SelectionReachesEveryGridAndSurvivesNavigation)
{
    content.selectDate ({ 2026, 3, 7 });
    for (const auto& grid : content.monthGrids)
        EXPECT_EQ (grid.selectedDate, (CalendarDate { 2026, 3, 7 }));

    click (content.nextButton);
    for (const auto& grid : content.monthGrids)
        EXPECT_EQ (grid.selectedDate, (CalendarDate { 2026, 3, 7 }));
}

// monthGrids[1] holds the anchor month. A press on its day 10 goes through the grid's callback
// into the content, which selects that date, opens the memo and titles it with the long date text.
TEST_F (ContentActionsTest, GridClicksSelectTheDayThroughTheContent)
{
    auto& grid = content.monthGrids[1];
    const auto cell = grid.dayCell (10);
    grid.mouseDown (mouseEventAt (grid, cell.getCentre().toFloat(), leftButton()));
    EXPECT_EQ (content.getSelectedDate(), (CalendarDate { grid.year, grid.month, 10 }));
    EXPECT_TRUE (content.isMemoOpen());
    EXPECT_EQ (content.memoTitleLabel.getText(), longDateText ({ grid.year, grid.month, 10 }));
}

//==============================================================================
class LaunchToggleTest : public testing::Test
{
protected:
    // Registration state lives at StartupManager's registration path, outside the scratch folder,
    // so it is cleared both before and after each test.
    void SetUp() override { clearRegistration(); }
    void TearDown() override { clearRegistration(); }

    static juce::File registration() { return StartupManager::registrationFile(); }

    // Deletes a plain file left where the registration's folder belongs, as the
    // failed-registration test places one, and then removes the registration itself.
    static void clearRegistration()
    {
        const auto folder = registration().getParentDirectory();
        if (folder.existsAsFile())
            folder.deleteFile();
        registration().deleteRecursively();
    }

    ScratchFolder scratch;
};

// The first pass runs with no registration and the second after registering, so the toggle's
// initial state must follow the registration. The status text starts empty either way.
TEST_F (LaunchToggleTest, InitialStateComesFromTheRegistrationAndTheStatusStartsEmpty)
{
    for (const bool registered : { false, true })
    {
        if (registered)
        {
            ASSERT_TRUE (StartupManager::setLaunchAtStartup (true));
        }
        VORLIXContent content { scratch.file ("memos.json") };
        EXPECT_EQ (content.launchToggle.getToggleState(), registered);
        EXPECT_TRUE (content.startupStatusLabel.getText().isEmpty());
    }
}

// Turning the toggle on creates the registration file and shows "Starts as Ghost". Turning it off
// removes the registration and clears the status.
TEST_F (LaunchToggleTest, ClicksRegisterAndUnregisterWithTheirStatusTexts)
{
    VORLIXContent content { scratch.file ("memos.json") };
    ASSERT_FALSE (content.launchToggle.getToggleState());

    click (content.launchToggle);
    EXPECT_TRUE (content.launchToggle.getToggleState());
    EXPECT_TRUE (registration().existsAsFile());
    EXPECT_EQ (content.startupStatusLabel.getText(), "Starts as Ghost");

    click (content.launchToggle);
    EXPECT_FALSE (content.launchToggle.getToggleState());
    EXPECT_FALSE (registration().exists());
    EXPECT_EQ (content.startupStatusLabel.getText(), "");

    // Turning off when the registration is already gone also succeeds.
    content.launchToggle.setToggleState (true, juce::dontSendNotification);
    // With the toggle forced on and nothing registered, turning it off still succeeds with an
    // empty status.
    click (content.launchToggle);
    EXPECT_EQ (content.startupStatusLabel.getText(), "");
}

// A plain file at the folder's path makes registration fail. The toggle must flip back to off,
// show the failure text and leave the file untouched. Once the file is removed, the next click
// must register normally with the success text.
TEST_F (LaunchToggleTest, FailedRegistrationFlipsTheToggleBackWithAMessage)
{
    // A file standing where the registration's folder must be makes the write fail, also for root.
    const auto folder = registration().getParentDirectory();
    folder.deleteRecursively();
    ASSERT_TRUE (folder.replaceWithText ("in the way"));

    VORLIXContent content { scratch.file ("memos.json") };
    click (content.launchToggle);
    EXPECT_FALSE (content.launchToggle.getToggleState());
    EXPECT_EQ (content.startupStatusLabel.getText(), "Could not update startup setting");
    EXPECT_EQ (folder.loadFileAsString(), "in the way");

    // The handler did not run a second time when the toggle was put back.
    folder.deleteFile();
    click (content.launchToggle);
    EXPECT_TRUE (content.launchToggle.getToggleState());
    EXPECT_EQ (content.startupStatusLabel.getText(), "Starts as Ghost");
}

} // namespace
} // namespace VORLIX
