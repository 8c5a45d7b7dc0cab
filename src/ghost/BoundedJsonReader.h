#pragma once

#include <juce_core/juce_core.h>

namespace VORLIX
{

/** Parses JSON text written by other processes, which cannot be trusted.

    Unlike the framework's parser it has no undefined behaviour on long number literals, does not
    recurse deeper than a set limit, and keeps only the object members it is asked for, so that
    no input can overflow, exhaust the stack or grow the process's identifier pool. Numbers become
    int when they fit, int64 when they fit that, and double otherwise (infinite when too large). */
class BoundedJsonReader
{
public:
    /** False when the text is not one well-formed JSON value (surrounded by blanks at most),
        is nested deeper than `maximumDepth` or holds text that is not valid UTF-8. */
    static bool parse (const char* text, size_t size, const juce::Array<juce::Identifier>& keptMembers,
                       int maximumDepth, juce::var& result);
};

} // namespace VORLIX
