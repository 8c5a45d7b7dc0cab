#pragma once

#include "app/X11Connection.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <optional>

namespace VORLIX
{

/** Follows what the X server says about the window, beside what the framework makes of it: when a
    window manager takes it in, where it really is, and whether the pointer has crossed into or out
    of it.

    The crossing events matter under XWayland: once the pointer leaves for a Wayland surface, the
    server keeps answering the last position inside the window to every query, and only the leave
    event tells the truth. Elsewhere than on X11 nothing is reported. */
class X11WindowWatch
{
public:
    explicit X11WindowWatch (X11Connection& connection);
    ~X11WindowWatch();

    X11WindowWatch (const X11WindowWatch&) = delete;
    X11WindowWatch& operator= (const X11WindowWatch&) = delete;

    /** Starts following the peer's window (again, when the framework made a new one). */
    void follow (juce::ComponentPeer* peer);

    /** Reparented or mapped: a window manager has just taken the window in. */
    std::function<void()> onTakenIn;
    /** The pointer left the window (not for one of its own child windows). */
    std::function<void()> onPointerLeft;

    /** True after a leave event until the next enter event. */
    bool pointerHasLeft() const noexcept { return left; }
    /** Also follows the pointer's motion over the window, for `pointerHasMovedOver`. Off by
        default: it costs an event per query while the pointer moves over the window. */
    void setFollowsMotion (bool shouldFollow);

    /** True once the server has reported the pointer moving over the window. Under XWayland this
        is what tells a real pointer from XWayland's own idea of one: while the pointer is over
        Wayland surfaces XWayland keeps a position of its own (the middle of the screen until the
        pointer has ever been over an X11 window), answers queries with it, and even sends an
        enter event when a window is mapped there; the pointer moves over the window only once the
        compositor really gives it the pointer. It is not forgotten on leaving: a compositor that
        moves the window under a resting pointer sends a leave and an enter without any motion. */
    bool pointerHasMovedOver() const noexcept { return movedOver; }

    /** Where the pointer is relative to the window's own origin, in physical pixels, as the server
        knows it: right also when the window is not where the framework believes it is (a Wayland
        compositor places windows without telling). Nothing when it cannot be asked. */
    std::optional<juce::Point<int>> pointerInWindow() const;

    /** Where the window really is on the screen, in physical pixels; empty when it cannot be asked. */
    juce::Rectangle<int> actualBounds() const;

    /** Whether the X server is XWayland, that is, whether the session is a Wayland one. */
    bool serverIsXWayland() const;

private:
    void handle (const void* event);
    void selectEvents();

    X11Connection& x11;
    int handlerId = 0;
    juce::pointer_sized_uint window = 0;
    bool left = false;
    bool followsMotion = false;
    bool movedOver = false;
};

} // namespace VORLIX
