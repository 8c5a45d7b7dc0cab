#include "app/X11WindowHints.h"
#include "app/AppIcon.h"

#if JUCE_LINUX || JUCE_BSD
 #include <X11/Xatom.h>
 #include <X11/Xlib.h>
 #include <X11/Xutil.h>
#endif

namespace VORLIX
{

#if JUCE_LINUX || JUCE_BSD
namespace
{
Atom atom (::Display* dpy, const char* name)
{
    return XInternAtom (dpy, name, False);
}

void setAtoms (::Display* dpy, ::Window w, const char* property, std::initializer_list<const char*> names)
{
    std::vector<Atom> atoms;
    for (auto* n : names)
        atoms.push_back (atom (dpy, n));
    XChangeProperty (dpy, w, atom (dpy, property), XA_ATOM, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (atoms.data()), (int) atoms.size());
}

void setCardinal (::Display* dpy, ::Window w, const char* property, unsigned long value)
{
    XChangeProperty (dpy, w, atom (dpy, property), XA_CARDINAL, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (&value), 1);
}

void setUtf8 (::Display* dpy, ::Window w, const char* property, const juce::String& text)
{
    const auto* utf8 = text.toRawUTF8();
    XChangeProperty (dpy, w, atom (dpy, property), atom (dpy, "UTF8_STRING"), 8, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (utf8), (int) std::strlen (utf8));
}

void setClass (::Display* dpy, ::Window w, const MemberIdentity& identity)
{
    // Instance name and class: the member's identifier and its display name, so that a launcher
    // or a window rule can tell the members of the family apart.
    juce::String instance = identity.identifier, klass = identity.displayName;
    XClassHint hint {};
    hint.res_name = const_cast<char*> (instance.toRawUTF8());
    hint.res_class = const_cast<char*> (klass.toRawUTF8());
    XSetClassHint (dpy, w, &hint);
}
} // namespace
#endif

X11WindowHints::X11WindowHints (X11Connection& connection) : x11 (connection) {}

void X11WindowHints::holdSize (juce::ComponentPeer* peer, juce::Rectangle<int> size, bool fixed)
{
#if JUCE_LINUX || JUCE_BSD
    auto* dpy = static_cast<::Display*> (x11.display());
    if (dpy == nullptr || peer == nullptr || peer->getNativeHandle() == nullptr || size.isEmpty())
        return;
    // The framework has just written its own hints on its own connection; a round trip there puts
    // them at the server before ours arrive, so that ours are the ones that stay.
    juce::ignoreUnused (juce::Desktop::getInstance().getMousePosition());

    XSizeHints hints {};
    hints.flags = USPosition | USSize;
    hints.x = size.getX();
    hints.y = size.getY();
    hints.width = size.getWidth();
    hints.height = size.getHeight();
    if (fixed)
    {
        hints.flags |= PMinSize | PMaxSize;
        hints.min_width = hints.max_width = size.getWidth();
        hints.min_height = hints.max_height = size.getHeight();
    }
    XSetWMNormalHints (dpy, (::Window) peer->getNativeHandle(), &hints);
    XFlush (dpy);
#else
    juce::ignoreUnused (peer, size, fixed);
#endif
}

juce::Image X11WindowHints::icon()
{
    return AppIcon::draw (64);
}

void X11WindowHints::apply (juce::ComponentPeer* peer, const MemberIdentity& identity)
{
#if JUCE_LINUX || JUCE_BSD
    auto* dpy = static_cast<::Display*> (x11.display());
    if (dpy == nullptr || peer == nullptr)
        return;
    const auto handle = (juce::pointer_sized_uint) peer->getNativeHandle();
    if (handle == 0 || handle == hintedWindow)
        return;

    // The framework writes the icon on its own connection and waits for the server; that also makes
    // sure the window it created exists there before the requests below arrive on ours.
    peer->setIcon (icon());

    const auto w = (::Window) handle;
    setUtf8 (dpy, w, "_NET_WM_NAME", identity.displayName);
    setUtf8 (dpy, w, "_NET_WM_ICON_NAME", identity.displayName);
    setClass (dpy, w, identity);
    // A family of ghosts that keep apart and ghost together has to be seen together: on every
    // workspace, above ordinary windows, and not listed as a window of its own.
    setAtoms (dpy, w, "_NET_WM_STATE",
              { "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER" });
    setCardinal (dpy, w, "_NET_WM_DESKTOP", 0xFFFFFFFFul);
    // A utility window is one that tiling window managers float; the framework's own type, which
    // keeps KWin from decorating the window, stays first.
    setAtoms (dpy, w, "_NET_WM_WINDOW_TYPE", { "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", "_NET_WM_WINDOW_TYPE_UTILITY" });
    // A user time of 0 asks the window manager not to give the window the focus when it appears.
    setCardinal (dpy, w, "_NET_WM_USER_TIME", 0);
    XSync (dpy, False);
    hintedWindow = handle;
#else
    juce::ignoreUnused (peer, identity);
#endif
}

} // namespace VORLIX
