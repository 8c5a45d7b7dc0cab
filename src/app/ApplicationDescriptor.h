#pragma once

#include <juce_graphics/juce_graphics.h>

namespace VORLIX
{

/** Identity and fixed sizes of the running member of the application family. */
struct ApplicationDescriptor
{
    struct Size
    {
        int width = 0;
        int height = 0;
    };

    juce::String identifier { "vorlixlabs.core" };
    juce::String displayName { "VORLIX Core" };
    juce::String shortName { "VORLIX" };
    juce::Rectangle<int> defaultBounds { 100, 100, 620, 420 };
    Size minimumVisibleSize { 420, 280 };
    Size minimumGhostSize { 64, 36 };
    bool startsAsGhost = false;
};

} // namespace VORLIX
