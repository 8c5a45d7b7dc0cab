#include "app/InputRegion.h"

#if JUCE_LINUX || JUCE_BSD
 #include <X11/Xlib.h>
 #include <X11/extensions/shape.h>
 #include <X11/extensions/shapeconst.h>
#endif

namespace VORLIX
{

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
#if JUCE_LINUX || JUCE_BSD
    if (display != nullptr)
        XCloseDisplay (static_cast<::Display*> (display));
#endif
}

void InputRegion::apply (juce::ComponentPeer* peer, std::optional<juce::Rectangle<int>> region)
{
    lastRegion = region;
#if JUCE_LINUX || JUCE_BSD
    auto* dpy = static_cast<::Display*> (display);
    if (dpy == nullptr || peer == nullptr)
        return;

    const auto window = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    if (window == 0)
        return;

    int eventBase = 0, errorBase = 0;
    if (! XShapeQueryExtension (dpy, &eventBase, &errorBase))
        return;

    if (! region.has_value())
    {
        // No input mask: the whole window takes input again.
        XShapeCombineMask (dpy, window, ShapeInput, 0, 0, None, ShapeSet);
    }
    else
    {
        // The region is in logical pixels; the native window is in physical ones.
        const auto scale = peer->getPlatformScaleFactor();
        XRectangle rect {};
        const auto r = region->toDouble() * scale;
        rect.x = (short) juce::roundToInt (r.getX());
        rect.y = (short) juce::roundToInt (r.getY());
        rect.width = (unsigned short) juce::jmax (0, juce::roundToInt (r.getWidth()));
        rect.height = (unsigned short) juce::jmax (0, juce::roundToInt (r.getHeight()));
        XShapeCombineRectangles (dpy, window, ShapeInput, 0, 0, &rect, region->isEmpty() ? 0 : 1, ShapeSet, Unsorted);
    }
    XFlush (dpy);
#else
    juce::ignoreUnused (peer);
#endif
}

} // namespace VORLIX
