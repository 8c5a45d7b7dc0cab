// What the window watch makes of the pointer's crossing and motion events, on the test process's X
// server: a window that appears under a pointer at rest is told the pointer entered but never that
// it moved, as XWayland tells a window it maps under its own idea of the pointer.
#include "app/X11Connection.h"
#include "app/X11WindowWatch.h"

#include "support/WaitUntil.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

namespace VORLIX
{
namespace
{
/** A second client that moves the pointer, as a user's mouse would. */
class Mouse
{
public:
    Mouse() : dpy (XOpenDisplay (nullptr)) {}
    ~Mouse()
    {
        if (dpy != nullptr)
            XCloseDisplay (dpy);
    }
    bool isOpen() const { return dpy != nullptr; }

    void moveTo (juce::Point<int> p)
    {
        XWarpPointer (dpy, None, DefaultRootWindow (dpy), 0, 0, 0, 0, p.x, p.y);
        XSync (dpy, False);
    }

private:
    Display* dpy;
};

class X11WindowWatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (mouse.isOpen());
        ASSERT_NE (connection.display(), nullptr);
        window.setBounds (100, 100, 200, 150);
    }

    void TearDown() override { window.removeFromDesktop(); }

    /** Every event the server has sent our connection so far has been handed to the watch. */
    void settle()
    {
        XSync (static_cast<::Display*> (connection.display()), False);
        connection.dispatchSoon();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    /** Maps the window and waits until the server has told the watch; the crossing events the
        mapping caused come with that news. */
    void showWindow (bool followMotion)
    {
        bool mapped = false;
        watch.onTakenIn = [&] { mapped = true; };
        window.addToDesktop (0);
        watch.follow (window.getPeer());
        watch.setFollowsMotion (followMotion);
        window.setVisible (true);
        ASSERT_TRUE (test::waitUntil ([&] {
            settle();
            return mapped;
        }));
        watch.onTakenIn = nullptr;
        settle();
    }

    Mouse mouse;
    X11Connection connection;
    X11WindowWatch watch { connection };
    juce::Component window;
};

TEST_F (X11WindowWatchTest, APointerCountsAsMovedOverTheWindowOnlyOnceItMovesThere)
{
    mouse.moveTo ({ 150, 150 });
    showWindow (true);
    ASSERT_TRUE (watch.pointerInWindow().has_value());
    EXPECT_EQ (*watch.pointerInWindow(), juce::Point<int> (50, 50)) << "the pointer rests inside the window";
    EXPECT_FALSE (watch.pointerHasMovedOver()) << "the window appeared under a pointer at rest";

    mouse.moveTo ({ 160, 170 });
    EXPECT_TRUE (test::waitUntil ([&] {
        settle();
        return watch.pointerHasMovedOver();
    }));

    // Leaving is told apart by the leave itself; a window moved under a resting pointer is left
    // and entered again without any motion, and must not lose what it knew.
    mouse.moveTo ({ 600, 600 });
    EXPECT_TRUE (test::waitUntil ([&] {
        settle();
        return watch.pointerHasLeft();
    }));
    EXPECT_TRUE (watch.pointerHasMovedOver());
    window.setTopLeftPosition (550, 550);
    EXPECT_TRUE (test::waitUntil ([&] {
        settle();
        return ! watch.pointerHasLeft();
    })) << "the window moved under the pointer";
    EXPECT_TRUE (watch.pointerHasMovedOver());
}

TEST_F (X11WindowWatchTest, MotionIsNotFollowedUnlessAsked)
{
    mouse.moveTo ({ 600, 600 });
    showWindow (false);

    // The entering is seen (a leave after it proves the events reach the watch); no motion is.
    mouse.moveTo ({ 150, 150 });
    mouse.moveTo ({ 160, 170 });
    settle();
    EXPECT_FALSE (watch.pointerHasMovedOver());
    mouse.moveTo ({ 600, 600 });
    EXPECT_TRUE (test::waitUntil ([&] {
        settle();
        return watch.pointerHasLeft();
    }));
}

} // namespace
} // namespace VORLIX
