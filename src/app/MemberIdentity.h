#pragma once

#include <juce_core/juce_core.h>

namespace VORLIX
{

/** Who the running member of the application family is: the calendar, or another member built
    from the same library (the tests build one). */
struct MemberIdentity
{
    juce::String identifier;
    juce::String displayName;
    juce::String shortName;
    juce::String version;
    juce::File memoFile;
    bool startsAsGhost = true; // false: the member comes up as its full window

    juce::String windowTitle() const { return displayName + " " + version; }
    juce::String instanceLockName() const { return identifier + ".instance"; }

    static MemberIdentity calendar();
};

} // namespace VORLIX
