#pragma once

#include "app/X11Connection.h"

#include <functional>

namespace VORLIX
{

/** Knows whether a compositing manager blends windows on the application's screen, and says so when
    one starts or stops while the application runs.

    On X11 a compositor owns the selection _NET_WM_CM_S<screen>; the watch asks the XFixes extension
    to report every change of its owner. Without X11 (macOS) windows are always blended. */
class CompositorWatch
{
public:
    explicit CompositorWatch (X11Connection& connection);
    ~CompositorWatch();

    CompositorWatch (const CompositorWatch&) = delete;
    CompositorWatch& operator= (const CompositorWatch&) = delete;

    bool isActive() const noexcept { return active; }

    /** Called on the message thread with the new state, only when it changed. */
    std::function<void (bool active)> onChange;

private:
    void handle (const void* event);
    bool ownerPresent() const;

    X11Connection& x11;
    int handlerId = 0;
    int fixesEventBase = -1;
    unsigned long selection = 0; // Atom
    bool active = true;
};

} // namespace VORLIX
