#include "persistence/Settings.h"

namespace VORLIX
{

Settings Settings::normalised() const
{
    Settings s = *this;
    s.ghostScale = juce::jlimit (0.1, 0.8, s.ghostScale);
    s.borderWidth = juce::jlimit (1.0, 5.0, s.borderWidth);
    s.labelFontSize = juce::jlimit (8.0, 28.0, s.labelFontSize);
    s.colorSaturation = 1.0;
    s.colorBrightness = 1.0;

    // A ghost must always show at least its border or its label, or it could never be found again.
    if (! s.borderEnabled && ! s.labelEnabled)
        s.borderEnabled = true;

    return s;
}

} // namespace VORLIX
