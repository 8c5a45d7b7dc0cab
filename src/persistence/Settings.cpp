#include "persistence/Settings.h"

#include <cmath>

namespace VORLIX
{

namespace
{
// A value that is not a number has no place in the range; it falls back to the default.
double limited (double value, double lowest, double highest, double fallback)
{
    return std::isnan (value) ? fallback : juce::jlimit (lowest, highest, value);
}
} // namespace

Settings Settings::normalised() const
{
    const Settings defaults;
    Settings s = *this;
    s.ghostScale = limited (s.ghostScale, 0.1, 0.8, defaults.ghostScale);
    s.borderWidth = limited (s.borderWidth, 1.0, 5.0, defaults.borderWidth);
    s.labelFontSize = limited (s.labelFontSize, 8.0, 28.0, defaults.labelFontSize);
    s.colorSaturation = 1.0;
    s.colorBrightness = 1.0;
    s.firstDayOfWeek = s.firstDayOfWeek == 1 ? 1 : 0;

    // A ghost must always show at least its border or its label, or it could never be found again.
    if (! s.borderEnabled && ! s.labelEnabled)
        s.borderEnabled = true;

    return s;
}

} // namespace VORLIX
