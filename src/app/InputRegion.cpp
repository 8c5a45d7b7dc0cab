#include "app/InputRegion.h"

#if JUCE_LINUX || JUCE_BSD
 #include <X11/Xlib.h>
 #include <X11/extensions/shape.h>
 #include <X11/extensions/shapeconst.h>
#endif

namespace VORLIX
{

#if JUCE_LINUX || JUCE_BSD
namespace
{
// Xlib reports request errors through a process-wide C callback; the trap is installed only
// around one synchronous round trip on the message thread.
int trappedErrorCode = 0;

int trapError (::Display*, XErrorEvent* event)
{
    trappedErrorCode = event->error_code;
    return 0;
}
} // namespace
#endif

InputRegion::InputRegion()
{
#if JUCE_LINUX || JUCE_BSD
    // A connection of our own: the framework's connection is internal to it. Shape requests made
    // through any connection apply to the window all the same.
    display = XOpenDisplay (nullptr);
#endif
}

InputRegion::~InputRegion()
{
    stopTimer();
#if JUCE_LINUX || JUCE_BSD
    if (display != nullptr)
        XCloseDisplay (static_cast<::Display*> (display));
#endif
}

void InputRegion::apply (juce::ComponentPeer* peer, std::optional<juce::Rectangle<int>> region)
{
    const auto handle = peer != nullptr ? (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
    const auto peerScale = peer != nullptr ? peer->getPlatformScaleFactor() : 1.0;
    if (inEffect && handle == window && region == lastRegion && peerScale == scale)
        return;

    lastRegion = region;
    window = handle;
    scale = peerScale;
    inEffect = false;
    retriesLeft = 20;
    stopTimer();
    if (! send())
        startTimer (50);
}

void InputRegion::timerCallback()
{
    if (send() || --retriesLeft <= 0)
        stopTimer();
}

bool InputRegion::send()
{
#if JUCE_LINUX || JUCE_BSD
    auto* dpy = static_cast<::Display*> (display);
    if (dpy == nullptr || window == 0)
        return true; // nothing that could ever succeed: do not retry

    int eventBase = 0, errorBase = 0;
    if (! XShapeQueryExtension (dpy, &eventBase, &errorBase))
        return true;

    const auto xWindow = (::Window) window;
    trappedErrorCode = 0;
    const auto previousHandler = XSetErrorHandler (trapError);

    if (! lastRegion.has_value())
    {
        // No input mask: the whole window takes input again.
        XShapeCombineMask (dpy, xWindow, ShapeInput, 0, 0, None, ShapeSet);
    }
    else
    {
        // The region is in logical pixels; the native window is in physical ones.
        const auto r = lastRegion->toDouble() * scale;
        XRectangle rect {};
        rect.x = (short) juce::roundToInt (r.getX());
        rect.y = (short) juce::roundToInt (r.getY());
        rect.width = (unsigned short) juce::jmax (0, juce::roundToInt (r.getWidth()));
        rect.height = (unsigned short) juce::jmax (0, juce::roundToInt (r.getHeight()));
        XShapeCombineRectangles (dpy, xWindow, ShapeInput, 0, 0, &rect, lastRegion->isEmpty() ? 0 : 1, ShapeSet, Unsorted);
    }

    // The framework may not have flushed the window's creation on its own connection yet; a
    // request that reached the server first fails, and is sent again shortly.
    XSync (dpy, False);
    XSetErrorHandler (previousHandler);
    inEffect = trappedErrorCode == 0;
    return inEffect;
#else
    return true;
#endif
}

} // namespace VORLIX
