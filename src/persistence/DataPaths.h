#pragma once

#include <juce_core/juce_core.h>

namespace VORLIX
{

/** Where the family's files live, below the user's application-data folder. */
class DataPaths
{
public:
    /** userApplicationDataDirectory / "VORLIX". */
    static juce::File root();
    static juce::File coreFolder();        // root / "Core"
    static juce::File ghostLayoutFolder(); // root / "GhostLayout"
    static juce::File calendarFolder();    // root / "Calendar"

    /** The identifier with every character outside [A-Za-z0-9-_.] removed, then ".json". */
    static juce::String settingsFileNameFor (const juce::String& identifier);
};

} // namespace VORLIX
