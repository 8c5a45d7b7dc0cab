/*
 * Builds every data-folder path from one root below the user's application-data folder. The
 * parameterless accessors pass root() to the overloads that take a root, so a test's root gets the
 * same layout.
 */
#include "persistence/DataPaths.h"

namespace VORLIX
{

juce::File DataPaths::root()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("VORLIX");
}

juce::File DataPaths::coreFolder() { return coreFolder (root()); }
juce::File DataPaths::ghostLayoutFolder() { return ghostLayoutFolder (root()); }
juce::File DataPaths::coreFolder (const juce::File& dataRoot) { return dataRoot.getChildFile ("Core"); }
juce::File DataPaths::ghostLayoutFolder (const juce::File& dataRoot) { return dataRoot.getChildFile ("GhostLayout"); }
juce::File DataPaths::calendarFolder() { return root().getChildFile ("Calendar"); }

juce::String DataPaths::settingsFileNameFor (const juce::String& identifier)
{
    // For example, "my id/1" gives "myid1.json". An identifier with no allowed characters gives
    // just ".json".
    return identifier.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.") + ".json";
}

} // namespace VORLIX
