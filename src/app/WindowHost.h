#pragma once

#include "persistence/Settings.h"

#include <juce_graphics/juce_graphics.h>

namespace VORLIX
{

/** The engine's view of the window it drives. */
class WindowHost
{
public:
    virtual ~WindowHost() = default;

    virtual juce::Rectangle<int> windowBounds() const = 0;
    virtual void setWindowBounds (juce::Rectangle<int> bounds) = 0;
    virtual juce::Image captureWindowSnapshot() = 0;
    virtual void presentApplication (const Settings& settings) = 0;
    virtual void presentSettings (const Settings& settings) = 0;
    virtual void presentPalette (const Settings& settings) = 0;
    virtual void presentTransition (const juce::Image& snapshot,
                                    float snapshotOpacity,
                                    float borderOpacity,
                                    const Settings& settings,
                                    const juce::String& label) = 0;
    virtual void presentGhost (const Settings& settings, const juce::String& label) = 0;
    virtual void setWindowResizable (bool resizable) = 0;
    virtual bool pointerIsInsideWindow() const = 0;
    /** Whether a pointer at `screenPosition` is inside, for a caller that has just asked where the
        pointer is: a window that can answer from the position spares a second question to the
        window system. */
    virtual bool pointerIsInsideWindowAt (juce::Point<int> screenPosition) const
    {
        juce::ignoreUnused (screenPosition);
        return pointerIsInsideWindow();
    }
    virtual juce::Point<int> pointerScreenPosition() const = 0;
    /** After each tick of the engine's clock, which runs while the window is up and while it is a
        ghost: the window may tidy up after the questions the tick asked the window system. */
    virtual void afterTick() {}
};

} // namespace VORLIX
