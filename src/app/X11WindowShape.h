#pragma once

#include "app/X11Connection.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <optional>

namespace VORLIX
{

/** The window's shape at the windowing-system level (X Shape extension): which pixels take pointer
    input and which pixels the window has at all.

    On X11 a window cannot let single clicks fall through from its hit test, so its input shape is
    set instead: pointer events outside it go to the window below. Where no compositor blends the
    window, its bounding shape cuts it to what the ghost draws, so the desktop shows through.

    Window managers copy a client's shapes to their frame only when told of a change after they
    manage the window, so both shapes are sent again (`resend`) whenever the window is reparented or
    mapped. Elsewhere than on X11 nothing is needed and nothing is sent. */
class X11WindowShape : private juce::Timer
{
public:
    explicit X11WindowShape (X11Connection& connection);
    ~X11WindowShape() override;

    X11WindowShape (const X11WindowShape&) = delete;
    X11WindowShape& operator= (const X11WindowShape&) = delete;

    /** `input` in logical window coordinates: an empty optional means the whole window takes input,
        an empty rectangle means no point does. `bounding` in physical pixels: an empty optional
        means the whole window is shown. `scale` turns logical pixels into the window's physical ones. */
    void apply (juce::ComponentPeer* peer,
                std::optional<juce::Rectangle<int>> input,
                std::optional<juce::RectangleList<int>> bounding,
                double scale);

    /** Sends the current shapes once more. */
    void resend();

    /** What was last asked for, for tests. */
    std::optional<juce::Rectangle<int>> currentInput() const noexcept { return lastInput; }
    std::optional<juce::RectangleList<int>> currentBounding() const noexcept { return lastBounding; }

private:
    bool send();
    void timerCallback() override;

    X11Connection& x11;
    juce::pointer_sized_uint window = 0;
    double scale = 1.0;
    std::optional<juce::Rectangle<int>> lastInput;
    std::optional<juce::RectangleList<int>> lastBounding;
    bool inEffect = false;
    int retriesLeft = 0;
};

} // namespace VORLIX
