#include "persistence/DataPaths.h"

#include <gtest/gtest.h>

namespace VORLIX
{
namespace
{
TEST (DataPaths, SettingsFileNameKeepsOnlySafeCharactersOfTheIdentifier)
{
    struct Case
    {
        juce::String identifier;
        juce::String expected;
    };
    const Case cases[] = {
        { "vorlixlabs.calendar", "vorlixlabs.calendar.json" },
        { "a b/c\\d", "abcd.json" },                                   // removed, not replaced
        { "", ".json" },
        { "../../etc/passwd", "....etcpasswd.json" },                   // no folder can be named
        { juce::String::fromUTF8 ("\xC3\xBCn-co_de.9"), "n-co_de.9.json" }, // non-ASCII letters go too
        { "Tab\tNew\nLine", "TabNewLine.json" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (DataPaths::settingsFileNameFor (c.identifier), c.expected) << c.identifier;
}

TEST (DataPaths, FamilyFoldersLiveUnderTheApplicationDataFolder)
{
    const auto root = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("VORLIX");
    EXPECT_EQ (DataPaths::root(), root);
    EXPECT_EQ (DataPaths::coreFolder(), root.getChildFile ("Core"));
    EXPECT_EQ (DataPaths::ghostLayoutFolder(), root.getChildFile ("GhostLayout"));
    EXPECT_EQ (DataPaths::calendarFolder(), root.getChildFile ("Calendar"));
    EXPECT_TRUE (root.isAChildOf (juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}))))
        << "the tests' temporary home, never the real one";
}

} // namespace
} // namespace VORLIX
