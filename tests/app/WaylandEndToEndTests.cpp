// The real application in a Wayland session: weston, nested in the test's own X server with its
// X11 backend, runs the calendar through XWayland. The pointer is driven on the outer server, as a
// user's mouse would drive weston's window.
#include "support/DesktopSession.h"

#include <gtest/gtest.h>
#include <csignal>
#include <iostream>

namespace VORLIX::test
{
namespace
{
const juce::String socketName { "vorlix-test-wayland" };
const juce::Colour baseColour { 0xE659C7FFu };

class WaylandEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (session.isReady());
        weston = session.launch (juce::StringArray { "weston", "--backend=x11-backend.so", "--use-pixman", "--xwayland",
                                                     "--socket=" + socketName, "--width=1600", "--height=900", "--idle-time=0" },
                                 "weston");
        ASSERT_NE (weston, nullptr);
        // XWayland's display number is chosen by weston; it says which once it listens.
        ASSERT_TRUE (DesktopSession::waitFor ([&] {
            const auto log = session.logFile ("weston").loadFileAsString();
            xwayland = log.fromFirstOccurrenceOf ("xserver listening on display ", false, false).upToFirstOccurrenceOf ("\n", false, false).trim();
            return xwayland.startsWithChar (':');
        }, 30000)) << session.logFile ("weston").loadFileAsString();
        // weston keeps the pointer's last place inside its screen after the pointer has left, and
        // gives a window mapped there the pointer: the server's pointer starts in the middle, where
        // weston may well place the ghost, which would then grow without a hover. The last place is
        // made weston's panel, where no window goes, before the pointer leaves weston altogether.
        // weston sees the pointer only once its own window is up.
        ASSERT_TRUE (DesktopSession::waitFor ([&] {
            return session.xdotool ({ "search", "--onlyvisible", "--class", "^Weston Compositor$" }).trim().isNotEmpty();
        }, 30000))
            << session.logFile ("weston").loadFileAsString();
        session.movePointer ({ 800, 10 });
        session.movePointer ({ 1800, 1000 });
    }

    void TearDown() override
    {
        if (weston != nullptr)
        {
            weston->signal (SIGTERM);
            weston->waitForExit (10000);
        }
    }

    std::map<juce::String, juce::String> waylandEnvironment() const
    {
        return { { "DISPLAY", xwayland }, { "WAYLAND_DISPLAY", socketName }, { "XDG_SESSION_TYPE", "wayland" } };
    }

    /** The window as XWayland sees it, in root coordinates (xdotool's own geometry counts the
        frame window weston puts around it twice). */
    juce::Rectangle<int> xwaylandGeometry() const
    {
        auto env = session.environment();
        for (const auto& [k, v] : waylandEnvironment())
            env[k] = v;
        const auto ids = ChildProcess::run ({ "xdotool", "search", "--name", "^" + calendarTitle + "$" }, env, 20000).trim();
        if (ids.isEmpty())
            return {};
        const auto out = ChildProcess::run ({ "xwininfo", "-id", juce::StringArray::fromLines (ids)[0] }, env, 20000);
        const auto value = [&out] (const char* name) {
            return out.fromFirstOccurrenceOf (name, false, false).upToFirstOccurrenceOf ("\n", false, false).trim().getIntValue();
        };
        return { value ("Absolute upper-left X:"), value ("Absolute upper-left Y:"), value ("Width:"), value ("Height:") };
    }

    /** The window's claim in the shared file: where the application believes it is on the screen. */
    juce::Rectangle<int> claimed (const juce::String& file = "occupancy.json") const
    {
        const auto entries = juce::JSON::parse (session.dataRoot().getChildFile ("GhostLayout/" + file));
        if (! entries.isArray() || entries.size() != 1)
            return {};
        return { (int) entries[0]["x"], (int) entries[0]["y"], (int) entries[0]["width"], (int) entries[0]["height"] };
    }

    /** Starts the calendar, checks that its ghost is drawn where its claim says, and hovers it
        until the full window is up. */
    void startCalendarAndGrow (const juce::String& name)
    {
        app = session.launch (juce::String (VORLIX_APP_PATH), "calendar", waylandEnvironment());
        ASSERT_NE (app, nullptr);
        ASSERT_TRUE (DesktopSession::waitFor ([&] { return isGhostSized (xwaylandGeometry()); }, 30000))
            << session.logFile ("calendar").loadFileAsString();

        // weston puts the window where it likes; the claim follows the window, not the wish.
        juce::Rectangle<int> ghost;
        ASSERT_TRUE (DesktopSession::waitFor ([&] { return ghostDrawnWhereClaimed (ghost, "ghost-" + name); }, 20000))
            << "claimed " << claimed().toString();

        session.movePointer (ghost.getCentre() + juce::Point<int> (1, 0));
        session.movePointer (ghost.getCentre());
        ASSERT_TRUE (DesktopSession::waitFor ([&] { return isFullSized (xwaylandGeometry()); }, 20000)) << xwaylandGeometry().toString();
        // The full window stays up under the resting pointer and shows its calendar where it claims
        // to be, although weston did not put it where the application asked.
        juce::Rectangle<int> full;
        const bool drawn = DesktopSession::waitFor ([&] { return fullWindowDrawnWhereClaimed (full); }, 20000);
        session.screenshot (screenshot ("full-" + name));
        ASSERT_TRUE (drawn) << "claimed " << claimed ("visible-occupancy-v2.json").toString() << ", the window is "
                            << xwaylandGeometry().toString();
    }

    /** The full window's claim, and its dark panel drawn over weston's light wallpaper there, both
        at the header and in the middle of the grids. */
    bool fullWindowDrawnWhereClaimed (juce::Rectangle<int>& full) const
    {
        full = claimed ("visible-occupancy-v2.json");
        if (! isFullSized (full) || full != xwaylandGeometry())
            return false;
        const auto shot = session.screenshot();
        const auto dark = [&] (int x, int y) { return shot.getPixelAt (full.getX() + x, full.getY() + y).getBrightness() < 0.3f; };
        return dark (full.getWidth() / 2, 12) && dark (full.getWidth() / 2, full.getHeight() / 2);
    }

    /** The claim is a ghost's, the window is there, and the ghost's border is on screen exactly
        where the claim says. */
    bool ghostDrawnWhereClaimed (juce::Rectangle<int>& ghost, const juce::String& shotName) const
    {
        // While the window shrinks, the claim is where the application asked for the ghost, until
        // it has read back where weston put it.
        ghost = claimed();
        if (! isGhostSized (ghost) || ghost != xwaylandGeometry())
            return false;
        const auto shot = session.screenshot (screenshot (shotName));
        const auto c = shot.getPixelAt (ghost.getX() + 1, ghost.getCentreY());
        return c.getBlue() > 200 && c.getRed() < 160 && std::abs (c.getGreen() - baseColour.getGreen()) < 40;
    }

    static juce::File screenshot (const juce::String& name)
    {
        return DesktopSession::screenshotFile ("wayland-weston-" + name);
    }

    static bool isGhostSized (juce::Rectangle<int> r) { return r.getWidth() == 320 && r.getHeight() == 350; }
    static bool isFullSized (juce::Rectangle<int> r) { return r.getWidth() == 640 && r.getHeight() == 700; }

    DesktopSession session;
    std::unique_ptr<ChildProcess> weston, app, client;
    juce::String xwayland;
};

TEST_F (WaylandEndToEnd, LeavingForTheDesktopGhostsAndWhatIsStoredIsWhereTheWindowIs)
{
    startCalendarAndGrow ("desktop");

    // Onto weston's empty desktop: XWayland keeps answering the last position inside the window,
    // and only its leave event tells the truth.
    const auto left = juce::Time::getMillisecondCounterHiRes();
    session.movePointer ({ 1500, 850 });
    ASSERT_TRUE (DesktopSession::waitFor ([&] { return isGhostSized (xwaylandGeometry()); }, 20000)) << xwaylandGeometry().toString();
    std::cout << "[ measured ] ghosted " << juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - left)
              << " ms after the pointer left for the desktop\n";

    // What is saved at the end is on the screen weston shows, the ghost where it really was.
    juce::Rectangle<int> lastClaim;
    ASSERT_TRUE (DesktopSession::waitFor ([&] { return ghostDrawnWhereClaimed (lastClaim, "ghost-again"); }, 20000))
        << "claimed " << claimed().toString();
    app->signal (SIGTERM);
    ASSERT_TRUE (app->waitForExit (20000).has_value());
    const auto saved = juce::JSON::parse (session.dataRoot().getChildFile ("Core/vorlixlabs.calendar.json"));
    const juce::Rectangle<int> screen (0, 0, 1600, 900);
    for (auto* key : { "visible", "ghost" })
    {
        const auto& b = saved[key]["bounds"];
        const juce::Rectangle<int> r ((int) b["x"], (int) b["y"], (int) b["width"], (int) b["height"]);
        EXPECT_TRUE (screen.contains (r)) << key << " saved off screen: " << r.toString();
    }
    EXPECT_EQ (lastClaim.getPosition(), juce::Point<int> ((int) saved["ghost"]["bounds"]["x"], (int) saved["ghost"]["bounds"]["y"]))
        << "the saved ghost is where the window was";
}

TEST_F (WaylandEndToEnd, AWaylandClientComingUpUnderThePointerGhostsTheWindow)
{
    startCalendarAndGrow ("client");

    auto env = waylandEnvironment();
    env.erase ("DISPLAY");
    // weston puts a new window at a place of its own choosing: one as large as the screen is
    // under the pointer wherever it goes.
    client = session.launch (juce::StringArray { "weston-fullscreen", "-w", "1600", "-h", "900" }, "wayland-client", env);
    ASSERT_NE (client, nullptr);
    const auto covered = juce::Time::getMillisecondCounterHiRes();
    EXPECT_TRUE (DesktopSession::waitFor ([&] { return isGhostSized (xwaylandGeometry()); }, 20000)) << xwaylandGeometry().toString();
    std::cout << "[ measured ] ghosted " << juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - covered)
              << " ms after a Wayland client came up under the pointer\n";
    client->kill();
}

} // namespace
} // namespace VORLIX::test
