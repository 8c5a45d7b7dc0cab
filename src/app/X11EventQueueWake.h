#pragma once

namespace VORLIX
{

/** The framework reads its X events only when its socket becomes readable. A question to the X
    server asked anywhere else (where the pointer is, on a timer; whether a paint has finished)
    also reads every event that came in with the answer into Xlib's queue, where it then waits,
    unseen, until something else makes the socket readable: with the pointer resting, keys typed at
    that moment are handled only at the next key or pointer move.

    `wakeIfEventsWait` looks at the queue without asking the server anything; when events wait, it
    sends the window an event of its own, whose arrival makes the framework read all of them in
    order. Elsewhere than on X11 it does nothing. */
class X11EventQueueWake
{
public:
    /** `nativeWindow` is the window's X id, as the framework's peer gives it. */
    void wakeIfEventsWait (void* nativeWindow);

    /** How many times events were found waiting; for the tests. */
    int wakesSent() const noexcept { return wakes; }

private:
    unsigned long wakeAtom = 0;
    int wakes = 0;
};

} // namespace VORLIX
