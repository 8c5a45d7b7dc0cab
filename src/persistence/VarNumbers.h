#pragma once

#include <juce_core/juce_core.h>

namespace VORLIX
{

/** The framework's conversions of a juce::var to numbers, for values read from files that anyone
    may have written, without their undefined behaviour and wrap-around: a double beyond the
    target's range saturates (NaN reads as 0), and text is read as the framework reads it (leading
    blanks, an optional minus sign, decimal digits up to the first other character) but saturating
    instead of wrapping. Objects, arrays and a void var read as 0. */
class VarNumbers
{
public:
    static juce::int64 toInt64 (const juce::var& value);
    static int toInt (const juce::var& value);
    /** The value as a double, with infinities and NaN read as 0. */
    static double toFiniteDouble (const juce::var& value);
};

} // namespace VORLIX
