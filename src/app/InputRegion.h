#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <optional>

namespace VORLIX
{

/** Decides which part of a top-level window takes pointer input at the windowing-system level.

    On X11 a window cannot let single clicks fall through from its hit test, so the window's input
    shape is set instead (X Shape extension): pointer events outside it go to the window below.
    Elsewhere the component hit test already does this and the region is not needed. */
class InputRegion : private juce::Timer
{
public:
    InputRegion();
    ~InputRegion() override;

    InputRegion (const InputRegion&) = delete;
    InputRegion& operator= (const InputRegion&) = delete;

    /** `region` in window coordinates; an empty optional means the whole window takes input,
        an empty rectangle means no point does. */
    void apply (juce::ComponentPeer* peer, std::optional<juce::Rectangle<int>> region);

    /** What was last asked for, for tests. */
    std::optional<juce::Rectangle<int>> current() const noexcept { return lastRegion; }

private:
    bool send();
    void timerCallback() override;

    void* display = nullptr; // ::Display*, kept opaque so X11 headers stay out of this header
    juce::pointer_sized_uint window = 0;
    double scale = 1.0;
    std::optional<juce::Rectangle<int>> lastRegion;
    bool inEffect = false;
    int retriesLeft = 0;
};

} // namespace VORLIX
