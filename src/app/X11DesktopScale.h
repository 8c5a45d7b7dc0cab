#pragma once

#include <juce_core/juce_core.h>
#include <optional>

namespace VORLIX
{

/** The display scale a desktop asks for through its X resources ("Xft.dpi: 192" is 2x), which the
    framework does not read by itself. Desktops set it for every application (xrdb, their settings
    daemons), and a calendar that ignored it would be tiny and its text blurred when stretched. */
class X11DesktopScale
{
public:
    /** The scale in the resource text (the root window's RESOURCE_MANAGER), in quarter steps from
        1 to 4; nothing when the text sets no usable Xft.dpi. */
    static std::optional<double> fromResources (const juce::String& resources);

    /** The scale the current X display's resources ask for; nothing without X or without one. */
    static std::optional<double> ofCurrentDisplay();
};

} // namespace VORLIX
