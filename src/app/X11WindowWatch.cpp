#include "app/X11WindowWatch.h"

#include <array>

#if JUCE_LINUX || JUCE_BSD
 #include <X11/Xatom.h>
 #include <X11/Xlib.h>
#endif

namespace VORLIX
{

#if JUCE_LINUX || JUCE_BSD
namespace
{
/** _NET_FRAME_EXTENTS: left, right, top, bottom; zeros when the window manager sets none. */
std::array<int, 4> frameExtents (::Display* dpy, ::Window w)
{
    std::array<int, 4> result {};
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty (dpy, w, XInternAtom (dpy, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL,
                            &type, &format, &count, &remaining, &data) == Success
        && data != nullptr && format == 32 && count == 4)
    {
        const auto* values = reinterpret_cast<const long*> (data);
        for (std::size_t i = 0; i < 4; ++i)
            result[i] = static_cast<int> (values[i]);
    }
    if (data != nullptr)
        XFree (data);
    return result;
}
} // namespace
#endif

X11WindowWatch::X11WindowWatch (X11Connection& connection) : x11 (connection)
{
    handlerId = x11.addEventHandler ([this] (const void* e) { handle (e); });
}

X11WindowWatch::~X11WindowWatch()
{
    x11.removeEventHandler (handlerId);
}

void X11WindowWatch::follow (juce::ComponentPeer* peer)
{
    const auto handle = peer != nullptr ? (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
    if (handle == window)
        return;
    window = handle;
    left = false;
    movedOver = false;
    selectEvents();
}

void X11WindowWatch::setFollowsMotion (bool shouldFollow)
{
    if (shouldFollow == followsMotion)
        return;
    followsMotion = shouldFollow;
    movedOver = false;
    selectEvents();
}

void X11WindowWatch::selectEvents()
{
#if JUCE_LINUX || JUCE_BSD
    auto* dpy = static_cast<::Display*> (x11.display());
    if (dpy == nullptr || window == 0)
        return;
    // Structure, crossing and motion events may be selected by every client; the framework's own
    // selection on its connection is untouched. Motion comes as a hint: one event, then none
    // until the next pointer query.
    long mask = StructureNotifyMask | EnterWindowMask | LeaveWindowMask;
    if (followsMotion)
        mask |= PointerMotionMask | PointerMotionHintMask;
    XSelectInput (dpy, (::Window) window, mask);
    XFlush (dpy);
#endif
}

void X11WindowWatch::handle (const void* event)
{
#if JUCE_LINUX || JUCE_BSD
    const auto& e = *static_cast<const XEvent*> (event);
    if (window == 0 || e.xany.window != (::Window) window)
        return;

    switch (e.type)
    {
        case ReparentNotify:
        case MapNotify:
            if (onTakenIn)
                onTakenIn();
            break;
        case EnterNotify:
            left = false;
            break;
        case MotionNotify:
            movedOver = true;
            break;
        case LeaveNotify:
            // Moving onto a child window of our own is not leaving.
            if (e.xcrossing.detail == NotifyInferior)
                break;
            left = true;
            if (onPointerLeft)
                onPointerLeft();
            break;
        default:
            break;
    }
#else
    juce::ignoreUnused (event);
#endif
}

std::optional<juce::Point<int>> X11WindowWatch::pointerInWindow() const
{
#if JUCE_LINUX || JUCE_BSD
    auto* dpy = static_cast<::Display*> (x11.display());
    if (dpy == nullptr || window == 0)
        return std::nullopt;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    const auto onScreen = XQueryPointer (dpy, (::Window) window, &root, &child, &rootX, &rootY, &x, &y, &mask);
    // The reply's reading may have taken crossing or motion events in behind the socket's back;
    // motion comes as a single hint, so one left there would never be followed by another.
    x11.dispatchSoonIfQueued();
    if (! onScreen)
        return std::nullopt; // on another screen
    return juce::Point<int> (x, y);
#else
    return std::nullopt;
#endif
}

juce::Rectangle<int> X11WindowWatch::actualBounds() const
{
#if JUCE_LINUX || JUCE_BSD
    auto* dpy = static_cast<::Display*> (x11.display());
    if (dpy == nullptr || window == 0)
        return {};
    XWindowAttributes attributes {};
    ::Window child = 0;
    int x = 0, y = 0;
    const bool asked = XGetWindowAttributes (dpy, (::Window) window, &attributes) != 0
                       && XTranslateCoordinates (dpy, (::Window) window, DefaultRootWindow (dpy), 0, 0, &x, &y, &child);
    // A frame the window manager draws around the window (a shadow margin, say) counts as part of
    // the window's place, as it does in the framework's own idea of where the window is.
    const auto extents = asked ? frameExtents (dpy, (::Window) window) : std::array<int, 4> {};
    x11.dispatchSoonIfQueued();
    if (! asked)
        return {};
    return { x - extents[0], y - extents[2], attributes.width + extents[0] + extents[1], attributes.height + extents[2] + extents[3] };
#else
    return {};
#endif
}

bool X11WindowWatch::serverIsXWayland() const
{
#if JUCE_LINUX || JUCE_BSD
    auto* dpy = static_cast<::Display*> (x11.display());
    int opcode = 0, eventBase = 0, errorBase = 0;
    const bool xwayland = dpy != nullptr && XQueryExtension (dpy, "XWAYLAND", &opcode, &eventBase, &errorBase);
    x11.dispatchSoonIfQueued();
    return xwayland;
#else
    return false;
#endif
}

} // namespace VORLIX
