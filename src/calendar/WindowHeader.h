#pragma once

#include "calendar/ContentMode.h"
#include "calendar/HeaderIconButton.h"
#include "calendar/ThemeColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace VORLIX
{

/** The window's header: the title and the pin, settings and close buttons, children of the owner's
    component along its top edge, where a press outside the buttons moves the window. */
class WindowHeader
{
public:
    static constexpr int height = 42;

    WindowHeader();

    void addTo (juce::Component& parent);
    void applyTheme (const ThemeColours& colours);
    /** Shows the header of `mode` with the pin as `pinned`, reporting nothing back. */
    void show (ContentMode mode, bool pinned);
    void layout (int width);

    /** Whether a press at `p` (the owner's coordinates, `width` wide) starts a window drag. */
    static bool pressStartsDrag (juce::Point<int> p, int width);

    std::function<void()> closeClicked;
    std::function<void (bool)> pinnedChanged;
    std::function<void()> settingsClicked;

    juce::Label titleLabel;
    HeaderIconButton closeButton { "Close", HeaderIcon::close };
    HeaderIconButton pinButton { "Pin", HeaderIcon::pin };
    HeaderIconButton settingsButton { "Settings", HeaderIcon::gear };

private:
    bool updating = false;

    JUCE_DECLARE_NON_COPYABLE (WindowHeader)
};

} // namespace VORLIX
