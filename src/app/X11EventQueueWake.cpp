#include "app/X11EventQueueWake.h"

// The framework's own X connection is reachable only with its X11 declarations.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

namespace VORLIX
{

void X11EventQueueWake::wakeIfEventsWait (void* nativeWindow)
{
#if JUCE_LINUX || JUCE_BSD
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = system != nullptr ? system->getDisplay() : nullptr;
    if (display == nullptr || nativeWindow == nullptr)
        return;

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    // Only what is already in the queue: counting it asks the server nothing.
    if (XEventsQueued (display, QueuedAlready) == 0)
        return;

    if (wakeAtom == 0)
        wakeAtom = XInternAtom (display, "VORLIX_WAKE", False);

    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = (::Window) nativeWindow;
    wake.xclient.message_type = (Atom) wakeAtom;
    wake.xclient.format = 32;
    // With no event mask the server hands it to the window's creator, the framework's connection.
    XSendEvent (display, (::Window) nativeWindow, False, NoEventMask, &wake);
    XFlush (display);
    ++wakes;
#else
    juce::ignoreUnused (nativeWindow);
#endif
}

} // namespace VORLIX
