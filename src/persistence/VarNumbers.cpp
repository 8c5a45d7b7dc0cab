/*
 * Converts juce::var values read from files into int64, int or finite double values. Each
 * conversion saturates at the edge of its range instead of wrapping. toInt64 dispatches on the
 * var's type, using saturatedInt64 for doubles and integerFromText for text. toInt narrows that
 * result by clamping it.
 */
#include "persistence/VarNumbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace VORLIX
{

namespace
{
constexpr auto int64Max = std::numeric_limits<juce::int64>::max();
constexpr auto int64Min = std::numeric_limits<juce::int64>::min();

juce::int64 saturatedInt64 (double value)
{
    if (std::isnan (value))
        return 0;
    if (value <= static_cast<double> (int64Min))
        return int64Min;
    // The double form of int64Max rounds up to 2^63, so this test also catches values that a cast
    // would turn into undefined behaviour.
    if (value >= static_cast<double> (int64Max))
        return int64Max;
    return static_cast<juce::int64> (value); // truncates toward zero
}

// Text with a leading '+' or no leading digit reads as 0, since the digit loop stops at once.
juce::int64 integerFromText (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';
    if (negative)
        ++p;

    juce::int64 magnitude = 0;
    bool beyondRange = false; // the magnitude passed int64Max: saturate at the sign's own limit
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        const auto digit = static_cast<juce::int64> (*p - '0');
        // This is the same test as magnitude * 10 + digit > int64Max without computing it. For
        // example "-9223372036854775808" goes past the limit and returns int64Min, which here is
        // also the exact value.
        beyondRange = beyondRange || magnitude > (int64Max - digit) / 10;
        if (! beyondRange)
            magnitude = magnitude * 10 + digit;
    }
    if (beyondRange)
        return negative ? int64Min : int64Max;
    return negative ? -magnitude : magnitude;
}
} // namespace

juce::int64 VarNumbers::toInt64 (const juce::var& value)
{
    // A bool reads as 0 or 1.
    if (value.isInt() || value.isInt64() || value.isBool())
        return static_cast<juce::int64> (value);
    if (value.isDouble())
        return saturatedInt64 (static_cast<double> (value));
    if (value.isString())
        return integerFromText (value.toString());
    return 0;
}

int VarNumbers::toInt (const juce::var& value)
{
    const auto wide = toInt64 (value);
    return static_cast<int> (std::clamp<juce::int64> (wide, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double VarNumbers::toFiniteDouble (const juce::var& value)
{
    // Text is parsed with getDoubleValue; any other type uses the var's own conversion before the
    // finiteness check.
    const auto number = value.isString() ? value.toString().getDoubleValue() : static_cast<double> (value);
    return std::isfinite (number) ? number : 0.0;
}

} // namespace VORLIX
