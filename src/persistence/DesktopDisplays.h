#pragma once

#include "persistence/DisplayInfo.h"

#include <optional>

namespace VORLIX
{

/** Reads the framework's display list; the one place that asks the desktop about its screens. */
class DesktopDisplays
{
public:
    /** The displays in the framework's order, each area rounded to whole pixels. Empty without a display. */
    static DisplayList current();

    /** The display that overlaps r most; of equal overlaps the later one, so the last when none
        overlaps. None only for an empty list. */
    static std::optional<DisplayInfo> displayFor (juce::Rectangle<int> r, const DisplayList& displays);
};

} // namespace VORLIX
