// The pointer rules that read the real pointer position, on a private X server.
#include "calendar/VORLIXContent.h"

#include "ComponentTestSupport.h"

#include <gtest/gtest.h>

// Last, as its macros would clash with the framework's names.
#include <X11/Xlib.h>

namespace VORLIX
{
namespace
{
using calendartest::mouseEventAt;
using calendartest::ScratchFolder;

/** The framework installs its tolerant X error handler only inside a real application. Without a
    window manager some window properties name atoms that do not exist yet, and Xlib's default
    handler would end the whole test process over such a harmless error. */
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

class ContentPointerTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { XSetErrorHandler (ignoreXError); }

    ContentPointerTest()
    {
        content.setBounds (origin.x, origin.y, 200, 120);
        content.addToDesktop (0);
        content.setVisible (true);
        content.actions.pointerLeft = [this] { ++leaves; };
    }

    ~ContentPointerTest() override { content.removeFromDesktop(); }

    static void movePointerTo (juce::Point<int> screen)
    {
        juce::Desktop::setMousePosition (screen);
    }

    const juce::Point<int> origin { 300, 200 };
    ScratchFolder folder;
    VORLIXContent content { folder.file ("memos.json") };
    int leaves = 0;
};

TEST_F (ContentPointerTest, PointerInsideFollowsTheHitRuleOfTheMode)
{
    Settings borderless;
    borderless.borderEnabled = false;

    struct Case { bool ghost; juce::Point<int> local; bool inside; const char* what; };
    content.showGhost (borderless, "Calendar");
    const auto box = content.ghostLabelHitBounds();
    const Case cases[] = {
        { false, { 0, 0 }, true, "calendar: top-left pixel" },
        { false, { 199, 119 }, true, "calendar: bottom-right pixel" },
        { false, { 200, 60 }, false, "calendar: just right of the window" },
        { false, { -1, 60 }, false, "calendar: just left of the window" },
        { true, { 0, 0 }, false, "borderless ghost: corner" },
        { true, box.getCentre(), true, "borderless ghost: label" },
        { true, box.getPosition(), true, "borderless ghost: label box corner" },
        { true, { box.getRight(), box.getCentreY() }, false, "borderless ghost: right of the label box" },
    };

    for (const auto& c : cases)
    {
        if (c.ghost)
            content.showGhost (borderless, "Calendar");
        else
            content.setMode (ContentMode::application, Settings {});

        movePointerTo (origin + c.local);
        EXPECT_EQ (juce::Desktop::getMousePosition(), origin + c.local) << "the X server moved the pointer";
        EXPECT_EQ (content.pointerIsInsideActiveHitArea(), c.inside) << c.what;
    }
}

TEST_F (ContentPointerTest, ExitReportsALeaveOnlyWhenThePointerIsReallyOutside)
{
    content.setMode (ContentMode::application, Settings {});

    // Onto one of the content's own children: still inside, nothing reported.
    movePointerTo (origin + content.closeButton.getBounds().getCentre());
    content.mouseExit (mouseEventAt (content, content.closeButton.getBounds().getCentre().toFloat()));
    EXPECT_EQ (leaves, 0);

    movePointerTo (origin + juce::Point<int> { 250, 60 });
    content.mouseExit (mouseEventAt (content, { 250, 60 }));
    EXPECT_EQ (leaves, 1);

    // A borderless ghost is left as soon as the pointer leaves its label box, even inside the window.
    Settings borderless;
    borderless.borderEnabled = false;
    content.showGhost (borderless, "Calendar");
    movePointerTo (origin + juce::Point<int> { 5, 5 });
    content.mouseExit (mouseEventAt (content, { 5, 5 }));
    EXPECT_EQ (leaves, 2);

    movePointerTo (origin + content.ghostLabelHitBounds().getCentre());
    content.mouseExit (mouseEventAt (content, content.ghostLabelHitBounds().getCentre().toFloat()));
    EXPECT_EQ (leaves, 2);
}

//==============================================================================
/** Runs xdotool on the test's X server and waits for it. */
bool xdotool (const juce::StringArray& arguments)
{
    juce::StringArray command { "xdotool" };
    command.addArray (arguments);
    juce::ChildProcess process;
    return process.start (command, 0) && process.waitForProcessToFinish (20000) && process.getExitCode() == 0;
}

void pumpUntil (const std::function<bool()>& done)
{
    for (int i = 0; i < 1000 && ! done(); ++i)
        calendartest::pumpFor (10);
}

TEST_F (ContentPointerTest, RealClickAndTypingReachTheMemoFile)
{
    const auto memoFile = folder.file ("typed/memos.json");
    VORLIXContent window { memoFile };
    window.setBounds (60, 40, 640, 700);
    window.addToDesktop (0);
    window.setVisible (true);
    pumpUntil ([&] { return window.isShowing() && window.getPeer() != nullptr; });

    auto& grid = window.monthGrids[1];
    const auto target = grid.getScreenBounds().getPosition() + grid.dayCell (15).getCentre();
    ASSERT_TRUE (xdotool ({ "mousemove", juce::String (target.x), juce::String (target.y), "click", "1" }));
    pumpUntil ([&] { return window.isMemoOpen(); });
    ASSERT_TRUE (window.isMemoOpen());
    const CalendarDate clicked { grid.year, grid.month, 15 };
    EXPECT_EQ (window.getSelectedDate(), clicked);
    pumpUntil ([&] { return window.memoEditor.hasKeyboardFocus (true); });
    ASSERT_TRUE (window.memoEditor.hasKeyboardFocus (true));

    ASSERT_TRUE (xdotool ({ "type", "--delay", "20", "Typed memo" }));
    pumpUntil ([&] { return window.memoEditor.getText() == "Typed memo"; });
    pumpUntil ([&] { return ! window.isMemoDirty() && memoFile.existsAsFile(); });
    EXPECT_EQ (window.memoStatusLabel.getText(), "Saved automatically");
    EXPECT_TRUE (memoFile.loadFileAsString().contains ("\"date\": \"" + dateKey (clicked) + "\", \"text\": \"Typed memo\""))
        << memoFile.loadFileAsString();
    window.removeFromDesktop();
}

} // namespace
} // namespace VORLIX
