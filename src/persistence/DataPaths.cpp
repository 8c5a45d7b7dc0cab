#include "persistence/DataPaths.h"

namespace VORLIX
{

juce::File DataPaths::root()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("VORLIX");
}

juce::File DataPaths::coreFolder() { return root().getChildFile ("Core"); }
juce::File DataPaths::ghostLayoutFolder() { return root().getChildFile ("GhostLayout"); }
juce::File DataPaths::calendarFolder() { return root().getChildFile ("Calendar"); }

juce::String DataPaths::settingsFileNameFor (const juce::String& identifier)
{
    return identifier.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.") + ".json";
}

} // namespace VORLIX
