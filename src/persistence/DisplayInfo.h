#pragma once

#include <juce_graphics/juce_graphics.h>
#include <vector>

namespace VORLIX
{

/** One display of the desktop, in logical desktop coordinates rounded to whole pixels. */
struct DisplayInfo
{
    juce::Rectangle<int> totalArea;
    juce::Rectangle<int> userArea;
    double scale = 1.0;
    bool isMain = false;
};

using DisplayList = std::vector<DisplayInfo>;

} // namespace VORLIX
