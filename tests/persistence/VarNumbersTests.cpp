// Numbers taken from values that anyone may have written into a shared or user file.

#include "persistence/VarNumbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace VORLIX
{
namespace
{

// The saturation bounds expected from toInt64, both for doubles and for text.
constexpr auto int64Max = std::numeric_limits<juce::int64>::max();
constexpr auto int64Min = std::numeric_limits<juce::int64>::min();

// Each call returns a var holding a new empty DynamicObject.
juce::var objectValue() { return juce::var (new juce::DynamicObject()); }

// toInt64 clamps to the int64 range and toInt to the int range, doubles truncate toward zero, and
// NaN gives 0. For example, 5000000000 comes back unchanged from toInt64 but becomes INT_MAX from
// toInt. Leading blanks and a trailing unit in text are skipped, but a leading '+' gives 0. Void,
// an object and an array, even one holding 5, all give 0.
TEST (VarNumbers, IntegersSaturateInsteadOfOverflowing)
{
    struct Case
    {
        const char* name;
        juce::var value;
        juce::int64 expected64;
        int expected32;
    };
    const Case cases[] = {
        { "int", 42, 42, 42 },
        { "negative int", -7, -7, -7 },
        { "int64 beyond int", (juce::int64) 5000000000LL, 5000000000LL, INT_MAX },
        { "negative int64 beyond int", (juce::int64) -5000000000LL, -5000000000LL, INT_MIN },
        { "double truncates toward zero", 2.9, 2, 2 },
        { "negative double truncates toward zero", -2.9, -2, -2 },
        { "double beyond int64", 1e300, int64Max, INT_MAX },
        { "negative double beyond int64", -1e300, int64Min, INT_MIN },
        { "infinity", std::numeric_limits<double>::infinity(), int64Max, INT_MAX },
        { "NaN", std::nan (""), 0, 0 },
        { "true", true, 1, 1 },
        { "text", "15", 15, 15 },
        { "text with blanks, sign and a unit", " -7px", -7, -7 },
        { "text with a plus sign, as the framework reads it", "+5", 0, 0 },
        // Text saturates at the same limits as a double: the largest and the smallest int64.
        { "text at the int64 maximum", "9223372036854775807", int64Max, INT_MAX },
        { "text one beyond the int64 maximum", "9223372036854775808", int64Max, INT_MAX },
        { "text far beyond int64", "99999999999999999999999", int64Max, INT_MAX },
        { "text one above the int64 minimum", "-9223372036854775807", -int64Max, INT_MIN },
        { "text at the int64 minimum", "-9223372036854775808", int64Min, INT_MIN },
        { "negative text far beyond int64", "-99999999999999999999999", int64Min, INT_MIN },
        { "words", "soon", 0, 0 },
        { "void", juce::var(), 0, 0 },
        { "object", objectValue(), 0, 0 },
        { "array", juce::Array<juce::var> { 5 }, 0, 0 },
    };
    for (const auto& c : cases)
    {
        // Both conversions are checked on every case, with the case name in the failure message.
        EXPECT_EQ (VarNumbers::toInt64 (c.value), c.expected64) << c.name;
        EXPECT_EQ (VarNumbers::toInt (c.value), c.expected32) << c.name;
    }
}

// toFiniteDouble turns every non-finite result into 0.0, including text such as "1e999" that
// overflows. It does not clamp to a bound, which is unlike toInt64, where infinity gives int64Max.
TEST (VarNumbers, DoublesAreAlwaysFinite)
{
    struct Case
    {
        const char* name;
        juce::var value;
        double expected;
    };
    const Case cases[] = {
        { "double", 1000.5, 1000.5 },
        { "int", 3, 3.0 },
        { "int64", (juce::int64) 5000000000LL, 5000000000.0 },
        { "text", "12.5", 12.5 },
        { "infinity", std::numeric_limits<double>::infinity(), 0.0 },
        { "negative infinity", -std::numeric_limits<double>::infinity(), 0.0 },
        { "NaN", std::nan (""), 0.0 },
        { "infinite text", "1e999", 0.0 },
        { "words", "soon", 0.0 },
        { "void", juce::var(), 0.0 },
        { "object", objectValue(), 0.0 },
    };
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so 12.5 read from text need not match
    // bit for bit.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (VarNumbers::toFiniteDouble (c.value), c.expected) << c.name;
}

} // namespace
} // namespace VORLIX
