/*
 * Checks Settings::normalised against a table of cases. Each case builds an input from a default
 * Settings and an expected result from another default Settings, then compares the two field by
 * field. The normalisation rules under test are these: numbers are clamped into their ranges, NaN
 * goes back to the default, saturation and brightness are reset, and the border is switched back
 * on when border and label are both off. The loop also checks that normalising an already
 * normalised value changes nothing.
 */
#include "persistence/Settings.h"

#include <gtest/gtest.h>
#include <functional>
#include <limits>

namespace VORLIX
{
namespace
{
// Both lambdas start from a default-constructed Settings. So `expected` lists only the fields that
// must differ from the defaults, and an empty `expected` means the result must equal the defaults.
struct NormalisationCase
{
    const char* name;
    std::function<void (Settings&)> input;
    std::function<void (Settings&)> expected; // applied to the defaults
};

// Compares twelve fields one by one with exact `==`, so a clamp must land exactly on its bound. A
// field that is not listed here is never checked by this test.
bool sameSettings (const Settings& a, const Settings& b)
{
    return a.ghostScale == b.ghostScale && a.borderWidth == b.borderWidth && a.borderEnabled == b.borderEnabled
           && a.labelEnabled == b.labelEnabled && a.labelFontSize == b.labelFontSize
           && a.colorSaturation == b.colorSaturation && a.colorBrightness == b.colorBrightness
           && a.animationEnabled == b.animationEnabled && a.pinned == b.pinned && a.darkTheme == b.darkTheme
           && a.baseColour == b.baseColour && a.firstDayOfWeek == b.firstDayOfWeek;
}

TEST (Settings, NormalisationKeepsEveryValueInItsRangeAndOneOfBorderAndLabelOn)
{
    // Captured by value into the lambdas below, because the lambdas cannot see locals otherwise.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The bounds follow from the cases. Ghost scale 0.05 becomes 0.1 and 0.95 becomes 0.8, border
    // width lies within 1 to 5, and label font size within 8 to 28. An infinity clamps to the
    // matching bound, while NaN and a first day of week other than 1 fall back to the defaults.
    const NormalisationCase cases[] = {
        { "defaults stay", [] (Settings&) {}, [] (Settings&) {} },
        { "ghost scale below", [] (Settings& s) { s.ghostScale = 0.05; }, [] (Settings& s) { s.ghostScale = 0.1; } },
        { "ghost scale above", [] (Settings& s) { s.ghostScale = 0.95; }, [] (Settings& s) { s.ghostScale = 0.8; } },
        { "ghost scale inside", [] (Settings& s) { s.ghostScale = 0.3; }, [] (Settings& s) { s.ghostScale = 0.3; } },
        { "border width below", [] (Settings& s) { s.borderWidth = 0.5; }, [] (Settings& s) { s.borderWidth = 1.0; } },
        { "border width above", [] (Settings& s) { s.borderWidth = 9.0; }, [] (Settings& s) { s.borderWidth = 5.0; } },
        { "label font size above", [] (Settings& s) { s.labelFontSize = 40.0; }, [] (Settings& s) { s.labelFontSize = 28.0; } },
        { "label font size below", [] (Settings& s) { s.labelFontSize = 2.0; }, [] (Settings& s) { s.labelFontSize = 8.0; } },
        { "not a number falls back to the default", [nan] (Settings& s) { s.ghostScale = nan; s.borderWidth = nan; s.labelFontSize = nan; },
          [] (Settings&) {} },
        { "infinities go to the bounds", [inf] (Settings& s) { s.ghostScale = inf; s.borderWidth = -inf; },
          [] (Settings& s) { s.ghostScale = 0.8; s.borderWidth = 1.0; } },
        { "saturation and brightness forced to 1", [] (Settings& s) { s.colorSaturation = 0.3; s.colorBrightness = 7.0; },
          [] (Settings&) {} },
        { "neither border nor label: the border comes back",
          [] (Settings& s) { s.borderEnabled = false; s.labelEnabled = false; },
          [] (Settings& s) { s.borderEnabled = true; s.labelEnabled = false; } },
        { "label alone stays", [] (Settings& s) { s.borderEnabled = false; },
          [] (Settings& s) { s.borderEnabled = false; } },
        { "transparent colour stays", [] (Settings& s) { s.baseColour = juce::Colour (0x0012345u); },
          [] (Settings& s) { s.baseColour = juce::Colour (0x0012345u); } },
        { "week from Monday stays", [] (Settings& s) { s.firstDayOfWeek = 1; }, [] (Settings& s) { s.firstDayOfWeek = 1; } },
        { "week from another day starts on Sunday", [] (Settings& s) { s.firstDayOfWeek = 6; }, [] (Settings&) {} },
        { "week from a negative day starts on Sunday", [] (Settings& s) { s.firstDayOfWeek = -1; }, [] (Settings&) {} },
        { "other fields untouched",
          [] (Settings& s) { s.pinned = true; s.darkTheme = false; s.animationEnabled = false; },
          [] (Settings& s) { s.pinned = true; s.darkTheme = false; s.animationEnabled = false; } },
    };

    // Each case streams its name into the failure message, so a failing row can be identified.
    for (const auto& c : cases)
    {
        Settings input, expected;
        c.input (input);
        c.expected (expected);
        // The result is kept separately from `input` so it can be normalised a second time at the
        // check below.
        const auto once = input.normalised();
        EXPECT_TRUE (sameSettings (once, expected)) << c.name;
        // A second pass must be a no-op. This holds only if every clamped or replaced value is
        // itself accepted by the rules.
        EXPECT_TRUE (sameSettings (once.normalised(), once)) << c.name << ": normalising twice changes nothing";
    }
}

} // namespace
} // namespace VORLIX
