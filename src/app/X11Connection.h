#pragma once

#include <juce_events/juce_events.h>
#include <functional>

namespace VORLIX
{

/** The application's own connection to the X server, beside the framework's internal one. Requests
    about the window (its shape, its desktop hints) and the compositor watch go through it; the
    events that arrive on it are read on the message thread and passed to every handler.

    Elsewhere than on X11 there is no connection and nothing is ever passed on. */
class X11Connection : private juce::AsyncUpdater
{
public:
    /** `event` points at an XEvent. */
    using EventHandler = std::function<void (const void* event)>;

    X11Connection();
    ~X11Connection() override;

    X11Connection (const X11Connection&) = delete;
    X11Connection& operator= (const X11Connection&) = delete;

    /** ::Display*, kept opaque so that X11's headers stay out of the headers; nullptr without X. */
    void* display() const noexcept { return nativeDisplay; }

    int addEventHandler (EventHandler handler);
    void removeEventHandler (int id);

    /** A round trip of our own can queue events without the socket becoming readable again: this
        hands them to the handlers soon, on the message thread, outside the caller's own work. */
    void dispatchSoon() { triggerAsyncUpdate(); }

    /** The same, only when the last round trip did leave events in the queue: call it after every
        request that waits for a reply. */
    void dispatchSoonIfQueued();

private:
    void dispatchQueuedEvents();
    void handleAsyncUpdate() override { dispatchQueuedEvents(); }

    void* nativeDisplay = nullptr;
    int descriptor = -1;
    int nextHandlerId = 1;
    std::vector<std::pair<int, EventHandler>> handlers;
};

} // namespace VORLIX
