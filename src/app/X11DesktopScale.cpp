/*
 * Turns the Xft.dpi entry of X resource text into a scale factor relative to 96 dpi;
 * ofCurrentDisplay fetches that text from the display and hands it to fromResources.
 */
#include "app/X11DesktopScale.h"

#if JUCE_LINUX || JUCE_BSD
 #include <X11/Xlib.h>
#endif

namespace VORLIX
{

std::optional<double> X11DesktopScale::fromResources (const juce::String& resources)
{
    for (const auto& line : juce::StringArray::fromLines (resources))
    {
        const auto name = line.upToFirstOccurrenceOf (":", false, false).trim();
        // Lines naming another resource or lacking a colon are skipped; the first Xft.dpi line
        // decides.
        if (name != "Xft.dpi" || ! line.containsChar (':'))
            continue;
        const auto value = line.fromFirstOccurrenceOf (":", false, false).trim();
        if (value.isEmpty() || ! value.containsOnly ("0123456789."))
            return std::nullopt;
        // Example: 144 dpi gives 144 / 96 * 4 = 6 quarters, so 1.5; 120 dpi gives 5 quarters, so
        // 1.25.
        const auto dpi = value.getDoubleValue();
        if (! (dpi >= 24.0 && dpi <= 960.0))
            return std::nullopt;
        // Quarter steps keep a pixel grid that lines up every few pixels.
        return juce::jlimit (1.0, 4.0, std::round (dpi / 96.0 * 4.0) / 4.0);
    }
    return std::nullopt;
}

std::optional<double> X11DesktopScale::ofCurrentDisplay()
{
#if JUCE_LINUX || JUCE_BSD
    auto* dpy = XOpenDisplay (nullptr);
    if (dpy == nullptr)
        return std::nullopt;
    const char* text = XResourceManagerString (dpy);
    auto scale = fromResources (text != nullptr ? juce::String::fromUTF8 (text) : juce::String());
    XCloseDisplay (dpy);
    return scale;
#else
    return std::nullopt;
#endif
}

} // namespace VORLIX
