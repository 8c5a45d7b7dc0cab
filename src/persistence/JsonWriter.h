#pragma once

#include <juce_core/juce_core.h>

namespace VORLIX
{

/** Writes a juce::var as one line of JSON, the way the framework's single-line writer lays it
    out: members in insertion order, one blank after each colon and each comma, no blank inside
    the braces, numbers and literals exactly as the framework writes them, no line break at the end.

    Strings differ from the framework's writer on purpose: characters outside ASCII are written
    as UTF-8 rather than as \u escapes. The framework writes characters beyond the basic plane as
    two surrogate escapes that its own reader then decodes into two broken characters, so an
    emoji in a memo would not survive one save and load. Control characters are written as
    \u00XX (never as the non-standard \a). */
class JsonWriter
{
public:
    static juce::String toSingleLine (const juce::var& value);

    /** The quoted, escaped form of one string. */
    static juce::String quoted (const juce::String& text);
};

} // namespace VORLIX
