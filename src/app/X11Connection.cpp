#include "app/X11Connection.h"

#include <juce_events/juce_events.h>

#if JUCE_LINUX || JUCE_BSD
 #include <X11/Xlib.h>
#endif

namespace VORLIX
{

X11Connection::X11Connection()
{
#if JUCE_LINUX || JUCE_BSD
    auto* dpy = XOpenDisplay (nullptr);
    if (dpy == nullptr)
        return;
    nativeDisplay = dpy;
    descriptor = ConnectionNumber (dpy);
    // The callback runs on the message thread, between the framework's own events.
    juce::LinuxEventLoop::registerFdCallback (descriptor, [this] (int) { dispatchQueuedEvents(); });
#endif
}

X11Connection::~X11Connection()
{
    cancelPendingUpdate();
#if JUCE_LINUX || JUCE_BSD
    if (descriptor >= 0)
        juce::LinuxEventLoop::unregisterFdCallback (descriptor);
    if (nativeDisplay != nullptr)
        XCloseDisplay (static_cast<::Display*> (nativeDisplay));
#endif
}

int X11Connection::addEventHandler (EventHandler handler)
{
    handlers.emplace_back (nextHandlerId, std::move (handler));
    return nextHandlerId++;
}

void X11Connection::removeEventHandler (int id)
{
    handlers.erase (std::remove_if (handlers.begin(), handlers.end(), [id] (const auto& h) { return h.first == id; }),
                    handlers.end());
}

void X11Connection::dispatchSoonIfQueued()
{
#if JUCE_LINUX || JUCE_BSD
    if (auto* dpy = static_cast<::Display*> (nativeDisplay); dpy != nullptr && XEventsQueued (dpy, QueuedAlready) > 0)
        dispatchSoon();
#endif
}

void X11Connection::dispatchQueuedEvents()
{
#if JUCE_LINUX || JUCE_BSD
    auto* dpy = static_cast<::Display*> (nativeDisplay);
    if (dpy == nullptr)
        return;
    // XPending reads what the socket holds, so a readable descriptor is always drained.
    while (XPending (dpy) > 0)
    {
        XEvent event;
        XNextEvent (dpy, &event);
        // A handler may remove another (or itself) while it runs; work on a copy of the list.
        const auto current = handlers;
        for (const auto& h : current)
            h.second (&event);
    }
#endif
}

} // namespace VORLIX
