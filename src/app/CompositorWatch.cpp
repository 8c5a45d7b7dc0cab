/*
 * Tracks whether a compositing manager owns the `_NET_WM_CM_S<screen>` selection on X11 (Linux or
 * BSD). The constructor reads the current owner once. If the XFixes extension is present, it also
 * subscribes to owner changes and hooks `handle` into the connection's event handlers. `handle`
 * filters the incoming events down to selection notices for that atom. It updates `active` and
 * calls `onChange` only when the state really flips. On other platforms `ownerPresent` returns
 * true and `handle` ignores every event.
 */
#include "app/CompositorWatch.h"

#if JUCE_LINUX || JUCE_BSD
 #include <X11/Xlib.h>
 #include <X11/extensions/Xfixes.h>
#endif

namespace VORLIX
{

CompositorWatch::CompositorWatch (X11Connection& connection) : x11 (connection)
{
#if JUCE_LINUX || JUCE_BSD
    auto* dpy = static_cast<::Display*> (x11.display());
    // Without a display the watch stays inert: it registers no handler and leaves `selection`
    // unset.
    if (dpy == nullptr)
        return;

    // The selection is per screen; for example, screen 0 gives "_NET_WM_CM_S0".
    const auto name = "_NET_WM_CM_S" + juce::String (DefaultScreen (dpy));
    selection = XInternAtom (dpy, name.toRawUTF8(), False);

    int errorBase = 0;
    if (XFixesQueryExtension (dpy, &fixesEventBase, &errorBase))
    {
        XFixesSelectSelectionInput (dpy, DefaultRootWindow (dpy), (Atom) selection,
                                    XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask
                                        | XFixesSelectionClientCloseNotifyMask);
        handlerId = x11.addEventHandler ([this] (const void* e) { handle (e); });
    }
    else
    {
        // A negative base makes `handle` drop every event, so `active` keeps the value read once
        // below.
        fixesEventBase = -1;
    }
    active = ownerPresent();
#endif
}

CompositorWatch::~CompositorWatch()
{
    if (handlerId != 0)
        x11.removeEventHandler (handlerId);
}

bool CompositorWatch::ownerPresent() const
{
#if JUCE_LINUX || JUCE_BSD
    auto* dpy = static_cast<::Display*> (x11.display());
    return dpy != nullptr && XGetSelectionOwner (dpy, (Atom) selection) != None;
#else
    return true;
#endif
}

void CompositorWatch::handle (const void* event)
{
#if JUCE_LINUX || JUCE_BSD
    const auto& e = *static_cast<const XEvent*> (event);
    if (fixesEventBase < 0 || e.type != fixesEventBase + XFixesSelectionNotify)
        return;
    const auto& notify = reinterpret_cast<const XFixesSelectionNotifyEvent&> (e);
    if (notify.selection != (Atom) selection)
        return;

    // Only a set-owner notice naming a real owner counts as present. The destroy and client-close
    // notices both count as the compositor going away.
    const bool now = notify.subtype == XFixesSetSelectionOwnerNotify && notify.owner != None;
    // Repeated notices that leave the state unchanged are dropped, so `onChange` only fires on a
    // real transition.
    if (now == active)
        return;
    active = now;
    if (onChange)
        onChange (active);
#else
    juce::ignoreUnused (event);
#endif
}

} // namespace VORLIX
