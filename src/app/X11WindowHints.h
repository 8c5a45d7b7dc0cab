#pragma once

#include "app/MemberIdentity.h"
#include "app/X11Connection.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace VORLIX
{

/** Tells the window manager how a desktop widget of the family behaves: on every workspace, out of
    taskbars and pagers, above normal windows, named and with the application's icon, and never
    given the keyboard focus just for appearing.

    The hints are written while the window is still unmapped, where window managers read them when
    they take the window in. Elsewhere than on X11 the window already behaves this way. */
class X11WindowHints
{
public:
    explicit X11WindowHints (X11Connection& connection);

    /** Writes the hints onto the peer's window (once per native window). Call before it is shown. */
    void apply (juce::ComponentPeer* peer, const MemberIdentity& identity);

    /** While the window may not be resized, tells the window manager its size is fixed (minimum =
        maximum), so that tiling window managers float it instead of stretching it; `size` in
        physical pixels. Call after each resize: the framework rewrites these hints when it moves
        the window. */
    void holdSize (juce::ComponentPeer* peer, juce::Rectangle<int> size, bool fixed);

    /** The window icon at the sizes taskbars and switchers ask for. */
    static juce::Image icon();

private:
    X11Connection& x11;
    juce::pointer_sized_uint hintedWindow = 0;
};

} // namespace VORLIX
