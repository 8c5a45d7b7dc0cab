// A key that a question to the X server read in outside the framework's own reading, and the wake
// that gets it handled, on the test process's X server.
#include "app/X11EventQueueWake.h"

#include "support/WaitUntil.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace VORLIX
{
namespace
{
struct KeyTarget : public juce::Component
{
    KeyTarget() { setWantsKeyboardFocus (true); }
    // The framework's key class is named as X11's key event is: counting the key going down
    // needs neither.
    bool keyStateChanged (bool isKeyDown) override
    {
        keys += isKeyDown ? 1 : 0;
        return true;
    }
    int keys = 0;
};

bool pumpUntil (const std::function<bool()>& condition)
{
    return test::waitUntil ([&] {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        return condition();
    });
}

// X11's name for a key event, which the framework's headers take away for a class of their own.
constexpr int xKeyPress = 2;

/** A second client, as the keyboard is: its key reaches the window through the server. */
class OtherClient
{
public:
    OtherClient() : dpy (XOpenDisplay (nullptr)) {}
    ~OtherClient()
    {
        if (dpy != nullptr)
            XCloseDisplay (dpy);
    }
    bool isOpen() const { return dpy != nullptr; }

    /** Sends a key press and waits until the server has passed it on. */
    void pressKey (::Window window)
    {
        XEvent key {};
        key.xkey.type = xKeyPress;
        key.xkey.display = dpy;
        key.xkey.window = window;
        key.xkey.root = DefaultRootWindow (dpy);
        key.xkey.keycode = XKeysymToKeycode (dpy, XK_a);
        key.xkey.same_screen = True;
        XSendEvent (dpy, window, False, KeyPressMask, &key);
        XSync (dpy, False);
    }

private:
    Display* dpy;
};

class X11EventQueueWakeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        target.setBounds (100, 100, 200, 150);
        target.addToDesktop (0);
        target.setVisible (true);
        ASSERT_TRUE (pumpUntil ([&] {
            target.grabKeyboardFocus();
            return target.hasKeyboardFocus (false);
        }));
        ASSERT_TRUE (keyboard.isOpen());
    }

    ::Window window() { return (::Window) target.getPeer()->getNativeHandle(); }

    KeyTarget target;
    OtherClient keyboard;
    X11EventQueueWake wake;
};

TEST_F (X11EventQueueWakeTest, AKeyReadInByAPointerQuestionIsHandledOnceTheWindowIsWoken)
{
    // No message is handled between the key and the question, as on a timer that asks where the
    // pointer is: the answer's reading takes the key into the queue behind the framework's back.
    keyboard.pressKey (window());
    juce::ignoreUnused (juce::Desktop::getInstance().getMousePosition());

    wake.wakeIfEventsWait (nullptr);
    EXPECT_EQ (wake.wakesSent(), 0) << "no window, nothing to wake";

    // The framework's own timers ask the server questions too, and may read the wake itself into
    // the queue: the window checks again at every tick of its clock, as here.
    EXPECT_TRUE (pumpUntil ([&] {
        wake.wakeIfEventsWait (target.getPeer()->getNativeHandle());
        return target.keys == 1;
    })) << "the key stayed in the queue";
    EXPECT_GE (wake.wakesSent(), 1);
}

} // namespace
} // namespace VORLIX
