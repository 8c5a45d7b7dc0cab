#include "app/X11WindowShape.h"

#if JUCE_LINUX || JUCE_BSD
 #include <X11/Xlib.h>
 #include <X11/extensions/shape.h>
 #include <X11/extensions/shapeconst.h>
 #include <vector>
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

XRectangle toXRectangle (juce::Rectangle<int> r)
{
    XRectangle x {};
    x.x = (short) r.getX();
    x.y = (short) r.getY();
    x.width = (unsigned short) juce::jmax (0, r.getWidth());
    x.height = (unsigned short) juce::jmax (0, r.getHeight());
    return x;
}

void sendInput (::Display* dpy, ::Window w, const std::optional<juce::Rectangle<int>>& input, double scale)
{
    if (! input.has_value())
    {
        // The whole window, said as a rectangle rather than by removing the shape: some window
        // managers (xfwm4) copy a client's input shape to their frame but never notice its removal.
        XRectangle all { 0, 0, 0x7FFF, 0x7FFF };
        XShapeCombineRectangles (dpy, w, ShapeInput, 0, 0, &all, 1, ShapeSet, Unsorted);
        return;
    }
    // The region is in logical pixels; the native window is in physical ones.
    const auto r = input->toDouble() * scale;
    auto rect = toXRectangle ({ juce::roundToInt (r.getX()), juce::roundToInt (r.getY()),
                                juce::roundToInt (r.getWidth()), juce::roundToInt (r.getHeight()) });
    XShapeCombineRectangles (dpy, w, ShapeInput, 0, 0, &rect, input->isEmpty() ? 0 : 1, ShapeSet, Unsorted);
}

void sendBounding (::Display* dpy, ::Window w, const std::optional<juce::RectangleList<int>>& bounding)
{
    if (! bounding.has_value())
    {
        XShapeCombineMask (dpy, w, ShapeBounding, 0, 0, None, ShapeSet);
        return;
    }
    std::vector<XRectangle> rects;
    for (const auto& r : *bounding)
        if (! r.isEmpty())
            rects.push_back (toXRectangle (r));
    XShapeCombineRectangles (dpy, w, ShapeBounding, 0, 0, rects.data(), (int) rects.size(), ShapeSet, Unsorted);
}
} // namespace
#endif

namespace
{
bool sameRegion (const std::optional<juce::RectangleList<int>>& a, const std::optional<juce::RectangleList<int>>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    if (! a.has_value())
        return true;
    if (a->getNumRectangles() != b->getNumRectangles())
        return false;
    for (int i = 0; i < a->getNumRectangles(); ++i)
        if (a->getRectangle (i) != b->getRectangle (i))
            return false;
    return true;
}
} // namespace

X11WindowShape::X11WindowShape (X11Connection& connection) : x11 (connection) {}

X11WindowShape::~X11WindowShape()
{
    stopTimer();
}

void X11WindowShape::apply (juce::ComponentPeer* peer,
                            std::optional<juce::Rectangle<int>> input,
                            std::optional<juce::RectangleList<int>> bounding,
                            double peerScale)
{
    const auto handle = peer != nullptr ? (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
    if (inEffect && handle == window && input == lastInput && sameRegion (bounding, lastBounding) && peerScale == scale)
        return;

    lastInput = input;
    lastBounding = std::move (bounding);
    window = handle;
    scale = peerScale;
    inEffect = false;
    retriesLeft = 20;
    stopTimer();
    if (! send())
        startTimer (50);
}

void X11WindowShape::timerCallback()
{
    if (send() || --retriesLeft <= 0)
        stopTimer();
}

void X11WindowShape::resend()
{
    if (window != 0)
        send();
}

bool X11WindowShape::send()
{
#if JUCE_LINUX || JUCE_BSD
    auto* dpy = static_cast<::Display*> (x11.display());
    if (dpy == nullptr || window == 0)
        return true; // nothing that could ever succeed: do not retry

    int eventBase = 0, errorBase = 0;
    if (! XShapeQueryExtension (dpy, &eventBase, &errorBase))
        return true;

    const auto xWindow = (::Window) window;
    trappedErrorCode = 0;
    const auto previousHandler = XSetErrorHandler (trapError);

    sendInput (dpy, xWindow, lastInput, scale);
    sendBounding (dpy, xWindow, lastBounding);

    // The framework may not have flushed the window's creation on its own connection yet; a
    // request that reached the server first fails, and is sent again shortly.
    XSync (dpy, False);
    XSetErrorHandler (previousHandler);
    inEffect = trappedErrorCode == 0;
    x11.dispatchSoon();
    return inEffect;
#else
    return true;
#endif
}

} // namespace VORLIX
