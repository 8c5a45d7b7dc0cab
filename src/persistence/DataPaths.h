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

    /** The same folders below another data root (a test's, for example). */
    static juce::File coreFolder (const juce::File& dataRoot);
    static juce::File ghostLayoutFolder (const juce::File& dataRoot);

    /** The identifier with every character outside [A-Za-z0-9-_.] removed, then ".json". */
    static juce::String settingsFileNameFor (const juce::String& identifier);
};

} // namespace VORLIX
