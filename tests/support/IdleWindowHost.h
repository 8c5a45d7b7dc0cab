#pragma once

#include "app/WindowHost.h"

namespace VORLIX::test
{

/** A window that shows nothing and that the pointer never reaches: for driving an engine where
    nothing but its own work and file traffic counts (fuzzing, benchmarks). */
class IdleWindowHost : public WindowHost
{
public:
    juce::Rectangle<int> windowBounds() const override { return bounds; }
    void setWindowBounds (juce::Rectangle<int> r) override { bounds = r; }
    juce::Image captureWindowSnapshot() override { return {}; }
    void presentApplication (const Settings&) override {}
    void presentSettings (const Settings&) override {}
    void presentPalette (const Settings&) override {}
    void presentTransition (const juce::Image&, float, float, const Settings&, const juce::String&) override {}
    void presentGhost (const Settings&, const juce::String&) override {}
    void setWindowResizable (bool) override {}
    bool pointerIsInsideWindow() const override { return false; }
    juce::Point<int> pointerScreenPosition() const override { return pointer; }

    juce::Point<int> pointer { 5, 1075 };

private:
    juce::Rectangle<int> bounds;
};

} // namespace VORLIX::test
