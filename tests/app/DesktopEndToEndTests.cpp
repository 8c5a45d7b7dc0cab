// The real application on real X11 desktops: a window manager with and without a compositor, each in
// its own X server. What is checked is what the user sees, read from screenshots of the root window
// (under a compositor that is the composited picture), and what the window manager is told.
#include "calendar/CalendarDate.h"
#include "calendar/MonthGrid.h"
#include "persistence/SettingsStore.h"
#include "support/DesktopSession.h"

#include <gtest/gtest.h>
#include <csignal>
#include <vector>

namespace VORLIX::test
{
namespace
{
const juce::String belowTitle { "VORLIX Test Below" };
const juce::Rectangle<int> defaultFull { 1256, 24, 640, 700 };
const juce::Rectangle<int> defaultGhost { 1416, 199, 320, 350 };
// An ordinary white window under both the ghost and the full window.
const juce::Rectangle<int> belowArea { 1150, 10, 760, 760 };
const juce::Colour baseColour { 0xE659C7FFu };

struct Desktop
{
    const char* name;
    // Plain strings: parameters outlive the framework, whose objects must all be gone by then.
    std::vector<const char*> windowManager;
    std::vector<const char*> compositor; // empty: none, or the window manager's own
    bool composited;
    int scale = 1; // the desktop's display scale, asked for through its X resources
};

std::ostream& operator<< (std::ostream& os, const Desktop& d) { return os << d.name; }

juce::StringArray arguments (const std::vector<const char*>& list)
{
    juce::StringArray result;
    for (auto* a : list)
        result.add (a);
    return result;
}

const Desktop desktops[] = {
    { "openbox", { "openbox", "--sm-disable" }, {}, false },
    { "openbox_xcompmgr", { "openbox", "--sm-disable" }, { "xcompmgr" }, true },
    // xfwm4 reads its settings over a session bus and composites only with one.
    // Its own process group, so that the session bus it starts ends with it.
    { "xfwm4_compositor", { "setsid", "dbus-run-session", "--", "xfwm4", "--compositor=on", "--sm-client-disable" }, {}, true },
    // A HiDPI screen: the same logical desktop of 1920 x 1080 at twice the pixels.
    { "openbox_2x", { "openbox", "--sm-disable" }, {}, false, 2 },
};

juce::File screenshotFile (const Desktop& d, const juce::String& what)
{
    return DesktopSession::screenshotFile (juce::String ("desktop-") + d.name + "-" + what);
}

bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

class DesktopEndToEnd : public ::testing::TestWithParam<Desktop>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (session.isReady());
        const auto& d = GetParam();
        if (d.scale != 1)
        {
            ASSERT_TRUE (session.setResources ("Xft.dpi:\t" + juce::String (96 * d.scale) + "\n"));
        }
        windowManager = session.launch (arguments (d.windowManager), "window-manager");
        ASSERT_NE (windowManager, nullptr);
        ASSERT_TRUE (DesktopSession::waitFor ([&] { return session.xprop ({ "-root", "_NET_SUPPORTING_WM_CHECK" }).contains ("window id"); }, 30000))
            << "the window manager did not start: " << session.logFile ("window-manager").loadFileAsString();
        if (! d.compositor.empty())
            compositor = session.launch (arguments (d.compositor), "compositor");
        ASSERT_EQ (DesktopSession::waitFor ([&] { return session.selectionHasOwner ("_NET_WM_CM_S0"); }, d.composited ? 30000 : 1),
                   d.composited) << "compositor state";

        below = session.launch ({ juce::String (VORLIX_TEST_BINARY_DIR) + "/BelowWindowWorker", belowTitle,
                                  juce::String (belowPx.getX()), juce::String (belowPx.getY()),
                                  juce::String (belowPx.getWidth()), juce::String (belowPx.getHeight()) },
                                "below");
        // A window manager that is still taking in the windows it found at its start can miss a
        // window mapped in that moment; mapping it again is what a user's launcher would do.
        ASSERT_TRUE (DesktopSession::waitFor ([&] {
            if (! session.findWindows (belowTitle).isEmpty())
                return true;
            for (const auto& id : juce::StringArray::fromLines (session.xdotool ({ "search", "--name", belowTitle })))
                if (id.trim().isNotEmpty())
                    session.xdotool ({ "windowmap", id.trim() });
            return false;
        }, 20000));
        belowId = session.findWindows (belowTitle)[0];
        // The user is working in the window below: it has the focus before the calendar starts.
        session.xdotool ({ "windowactivate", belowId });
        ASSERT_TRUE (DesktopSession::waitFor ([&] { return focusedWindow() == belowId; }, 10000));
    }

    void TearDown() override
    {
        // The window manager may have started helpers of its own (a session bus); they end with it.
        if (windowManager != nullptr && windowManager->pid() > 0)
        {
            ::kill (-windowManager->pid(), SIGTERM);
            windowManager->waitForExit (10000);
            ::kill (-windowManager->pid(), SIGKILL);
        }
    }

    juce::File settingsFile() const { return session.dataRoot().getChildFile ("Core/vorlixlabs.calendar.json"); }
    juce::File memoFile() const { return session.dataRoot().getChildFile ("Calendar/memos.json"); }

    juce::String focusedWindow() const { return session.xdotool ({ "getwindowfocus", "-f" }).trim(); }

    juce::Rectangle<int> geometry() const
    {
        const auto ids = session.findWindows (calendarTitle);
        return ids.isEmpty() ? juce::Rectangle<int>() : session.windowGeometry (ids[0]).value_or (juce::Rectangle<int>());
    }

    void startCalendar()
    {
        app = session.launch (juce::String (VORLIX_APP_PATH), "calendar");
        ASSERT_NE (app, nullptr);
        ASSERT_TRUE (DesktopSession::waitFor ([&] { return geometry() == ghostPx; }, 20000))
            << geometry().toString() << session.logFile ("calendar").loadFileAsString();
        calendarId = session.findWindows (calendarTitle)[0];
    }

    /** Takes screenshots until `test` holds for one (painting and compositing lag behind the
        window's geometry), and keeps the last one. */
    juce::Image screenshotWhere (const juce::File& file, const std::function<bool (const juce::Image&)>& test)
    {
        juce::Image shot;
        DesktopSession::waitFor ([&] { shot = session.screenshot (file); return shot.isValid() && test (shot); }, 15000);
        return shot;
    }

    /** How the border looks where it lies over white: blended there, opaque where nothing blends. */
    juce::Colour borderOverWhite() const
    {
        return GetParam().composited ? juce::Colours::white.overlaidWith (baseColour) : baseColour.withAlpha (1.0f);
    }

    // Where things are on the screen, in its physical pixels.
    const int scale = GetParam().scale;
    const juce::Rectangle<int> ghostPx = defaultGhost * scale, fullPx = defaultFull * scale, belowPx = belowArea * scale;

    DesktopSession session { juce::StringArray { "-screen", "0", juce::String (1920 * scale) + "x" + juce::String (1080 * scale) + "x24" } };
    std::unique_ptr<ChildProcess> windowManager, compositor, below, app;
    juce::String belowId, calendarId;
};

TEST_P (DesktopEndToEnd, GhostShowsTheWindowBelowAndBehavesAsADesktopWidget)
{
    startCalendar();
    const auto inside = ghostPx.getTopLeft() + juce::Point<int> (60, 60);
    const auto border = juce::Point<int> (ghostPx.getX() + 1, ghostPx.getCentreY());
    const auto labelArea = juce::Rectangle<int> (40, 8).withCentre (ghostPx.getCentre());

    const auto looksRight = [&] (const juce::Image& shot) {
        const bool labelDrawn = [&] {
            for (int y = labelArea.getY(); y < labelArea.getBottom(); ++y)
                for (int x = labelArea.getX(); x < labelArea.getRight(); ++x)
                    if (near (shot.getPixelAt (x, y), baseColour.withAlpha (1.0f), 60))
                        return true;
            return false;
        }();
        return near (shot.getPixelAt (inside.x, inside.y), juce::Colours::white, 6)
               && near (shot.getPixelAt (border.x, border.y), borderOverWhite(), 12) && labelDrawn;
    };
    const auto shot = screenshotWhere (screenshotFile (GetParam(), "ghost"), looksRight);
    ASSERT_TRUE (shot.isValid());
    EXPECT_TRUE (near (shot.getPixelAt (inside.x, inside.y), juce::Colours::white, 6))
        << "the ghost's inside must show the white window below, not " << shot.getPixelAt (inside.x, inside.y).toDisplayString (false);
    EXPECT_TRUE (near (shot.getPixelAt (border.x, border.y), borderOverWhite(), 12))
        << "border " << shot.getPixelAt (border.x, border.y).toDisplayString (false);
    EXPECT_TRUE (looksRight (shot)) << "the label is drawn in the base colour";

    // The shared files speak logical pixels whatever the display's scale.
    const auto claims = juce::JSON::parse (session.dataRoot().getChildFile ("GhostLayout/occupancy.json"));
    ASSERT_TRUE (claims.isArray() && claims.size() == 1);
    EXPECT_EQ (juce::Rectangle<int> ((int) claims[0]["x"], (int) claims[0]["y"], (int) claims[0]["width"], (int) claims[0]["height"]),
               defaultGhost);

    // Appearing took no focus from the window the user works in.
    EXPECT_EQ (focusedWindow(), belowId);

    const auto props = session.xprop ({ "-id", calendarId });
    EXPECT_TRUE (props.contains ("_NET_WM_NAME(UTF8_STRING) = \"VORLIX Calendar\"")) << props;
    EXPECT_TRUE (props.contains ("WM_CLASS(STRING) = \"vorlixlabs.calendar\", \"VORLIX Calendar\"")) << props;
    EXPECT_TRUE (props.contains ("_NET_WM_ICON(CARDINAL)")) << props;
    const auto state = props.fromFirstOccurrenceOf ("_NET_WM_STATE(ATOM) =", false, false).upToFirstOccurrenceOf ("\n", false, false);
    for (auto* s : { "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER" })
        EXPECT_TRUE (state.contains (s)) << s << " in " << state;
    EXPECT_TRUE (state.contains ("_NET_WM_STATE_STICKY") || props.contains ("_NET_WM_DESKTOP(CARDINAL) = 4294967295"))
        << "on every workspace: " << props;

    // The user brings the window below to the front: the ghost stays above it.
    session.xdotool ({ "windowactivate", belowId });
    session.xdotool ({ "windowraise", belowId });
    ASSERT_TRUE (DesktopSession::waitFor ([&] { return focusedWindow() == belowId; }, 10000));
    const auto raised = screenshotWhere (screenshotFile (GetParam(), "ghost-after-activation"), looksRight);
    EXPECT_TRUE (near (raised.getPixelAt (border.x, border.y), borderOverWhite(), 12))
        << "the ghost went under the activated window: " << raised.getPixelAt (border.x, border.y).toDisplayString (false);

    // Resting inside the border grows the ghost, also where the window is cut to its border and
    // the pointer is, for the window system, over the window below.
    session.movePointer (inside + juce::Point<int> (1, 0));
    session.movePointer (inside);
    EXPECT_TRUE (DesktopSession::waitFor ([&] { return geometry() == fullPx; }, 10000)) << geometry().toString();
}

TEST_P (DesktopEndToEnd, ClicksPassThroughTheFirstGhostAndAClickOnADayTakesTheFocusForTyping)
{
    PersistentState state;
    state.settings.borderEnabled = false;
    ASSERT_TRUE (SettingsStore (settingsFile()).save (state));
    startCalendar();

    // A click beside the label reaches the window below, from the very first ghost on.
    const auto beside = ghostPx.getTopLeft() + juce::Point<int> (40, 40);
    session.click (beside);
    const auto pressLine = "press " + juce::String (beside.x) + " " + juce::String (beside.y);
    EXPECT_TRUE (DesktopSession::waitFor ([&] { return session.logFile ("below").loadFileAsString().contains (pressLine); }, 10000))
        << session.logFile ("below").loadFileAsString();
    EXPECT_EQ (geometry(), ghostPx) << "a click beside the label must not wake the ghost";

    // The label wakes it; the full window's corners are clear where a compositor blends them.
    session.movePointer (ghostPx.getCentre() + juce::Point<int> (1, 0));
    session.movePointer (ghostPx.getCentre());
    ASSERT_TRUE (DesktopSession::waitFor ([&] { return geometry() == fullPx; }, 10000)) << geometry().toString();

    const auto today = currentLocalDate();
    MonthGrid grid;
    grid.setSize (290, 275); // the anchor month's grid at 640 x 700 with the memo closed
    grid.year = today.year;
    grid.month = today.month;
    // The memo opens below the grids: the window's lowest part changes when it is up.
    const auto memoArea = fullPx.withTrimmedTop (fullPx.getHeight() * 4 / 5).reduced (20, 10);
    const auto closed = session.screenshot().getClippedImage (memoArea);
    session.click (fullPx.getPosition() + (grid.dayCell (15).getCentre() + juce::Point<int> (328, 118)) * scale);
    ASSERT_TRUE (DesktopSession::waitFor ([&] {
        const auto now = session.screenshot().getClippedImage (memoArea);
        for (int y = 0; y < now.getHeight(); y += 2)
            for (int x = 0; x < now.getWidth(); x += 2)
                if (now.getPixelAt (x, y) != closed.getPixelAt (x, y))
                    return true;
        return false;
    }, 10000)) << "the memo did not open";
    ASSERT_TRUE (DesktopSession::waitFor ([&] { return focusedWindow() == calendarId; }, 10000))
        << "a click on a day gives the calendar the focus, not " << focusedWindow() << " (calendar " << calendarId
        << ", below " << belowId << ")";
    session.xdotool ({ "type", "--delay", "40", "Desk" });
    EXPECT_TRUE (DesktopSession::waitFor ([&] { return memoFile().loadFileAsString().contains ("\"text\": \"Desk\""); }, 10000))
        << memoFile().loadFileAsString();

    const auto corner = fullPx.getBottomLeft() - juce::Point<int> (0, 1);
    const auto shot = session.screenshot (screenshotFile (GetParam(), "calendar"));
    ASSERT_TRUE (shot.isValid());
    if (GetParam().composited)
        EXPECT_TRUE (near (shot.getPixelAt (corner.x, corner.y), juce::Colours::white, 6))
            << "rounded corner " << shot.getPixelAt (corner.x, corner.y).toDisplayString (false);
    else
        EXPECT_FALSE (near (shot.getPixelAt (corner.x, corner.y), juce::Colours::black, 12)) << "no black corner";
}

INSTANTIATE_TEST_SUITE_P (Desktops, DesktopEndToEnd, ::testing::ValuesIn (desktops),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
using CompositorSwitch = DesktopEndToEnd;

TEST_P (CompositorSwitch, TheGhostFollowsACompositorThatStartsAndStopsWhileItRuns)
{
    startCalendar();
    const auto labelArea = juce::Rectangle<int> (60, 20).withCentre (ghostPx.getCentre());
    const auto inside = ghostPx.getTopLeft() + juce::Point<int> (60, 60);
    const juce::Colour chip (0xFF20242Cu);
    const auto showsChip = [&] (const juce::Image& shot) {
        for (int y = labelArea.getY(); y < labelArea.getBottom(); ++y)
            for (int x = labelArea.getX(); x < labelArea.getRight(); ++x)
                if (near (shot.getPixelAt (x, y), chip, 4))
                    return true;
        return false;
    };
    const auto insideIsWhite = [&] (const juce::Image& shot) { return near (shot.getPixelAt (inside.x, inside.y), juce::Colours::white, 6); };

    auto shot = screenshotWhere (screenshotFile (GetParam(), "switch-shaped"), [&] (auto& i) { return showsChip (i) && insideIsWhite (i); });
    EXPECT_TRUE (showsChip (shot) && insideIsWhite (shot)) << "no compositor yet: cut to border and label on its chip";

    compositor = session.launch (juce::StringArray { "xcompmgr" }, "compositor");
    ASSERT_TRUE (DesktopSession::waitFor ([&] { return session.selectionHasOwner ("_NET_WM_CM_S0"); }, 30000));
    shot = screenshotWhere (screenshotFile (GetParam(), "switch-composited"), [&] (auto& i) { return ! showsChip (i) && insideIsWhite (i); });
    EXPECT_TRUE (! showsChip (shot) && insideIsWhite (shot)) << "a compositor started: translucent, without the chip";

    compositor->signal (SIGTERM);
    compositor->waitForExit (10000);
    ASSERT_TRUE (DesktopSession::waitFor ([&] { return ! session.selectionHasOwner ("_NET_WM_CM_S0"); }, 30000));
    shot = screenshotWhere (screenshotFile (GetParam(), "switch-shaped-again"), [&] (auto& i) { return showsChip (i) && insideIsWhite (i); });
    EXPECT_TRUE (showsChip (shot) && insideIsWhite (shot)) << "the compositor stopped: cut to its shape again";
}

INSTANTIATE_TEST_SUITE_P (Desktops, CompositorSwitch, ::testing::Values (desktops[0]),
                          [] (const auto& info) { return std::string (info.param.name); });

} // namespace
} // namespace VORLIX::test
