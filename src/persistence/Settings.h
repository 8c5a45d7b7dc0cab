#pragma once

#include <juce_graphics/juce_graphics.h>

namespace VORLIX
{

/** The user's appearance and behaviour choices. A plain value: copied freely, never shared. */
struct Settings
{
    double ghostScale = 0.5;
    double borderWidth = 2.0;
    bool borderEnabled = true;
    bool labelEnabled = true;
    double labelFontSize = 12.0;
    double colorSaturation = 1.0;
    double colorBrightness = 1.0;
    bool animationEnabled = true;
    bool pinned = false;
    bool darkTheme = true;
    juce::Colour baseColour { 0xE659C7FFu };
    /** The weekday in the first column of the month grids: 0 for Sunday, 1 for Monday. */
    int firstDayOfWeek = 0;

    /** A copy with the ranges enforced and at least one of border and label switched on. */
    Settings normalised() const;
};

} // namespace VORLIX
