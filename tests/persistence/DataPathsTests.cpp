/*
 * Checks how settings file names and family folder paths are derived. A file name keeps only some
 * ASCII characters of the identifier and gains .json. Each folder is a fixed name below
 * HOME/.config/VORLIX, or below a root passed in.
 */
#include "persistence/DataPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
    // Dots are kept while separators and other characters are dropped, as the path-like case
    // shows. An empty identifier still yields a name of just .json.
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

TEST (DataPaths, FamilyFoldersAreFixedNamesBelowTheUsersConfigFolder)
{
    // The test main points HOME at a fresh temporary folder, never at the real home.
    const juce::String home (std::getenv ("HOME"));
    // Guards the cases below from comparing against, or writing to, a real home folder.
    ASSERT_TRUE (home.startsWith ("/tmp/vorlix-test-home-")) << home;

    struct Case
    {
        juce::File folder;
        juce::String expected;
    };
    // A root passed in takes the place of HOME/.config/VORLIX and keeps the same subfolder names.
    const juce::File otherRoot ("/srv/family-data");
    const Case cases[] = {
        { DataPaths::root(), home + "/.config/VORLIX" },
        { DataPaths::coreFolder(), home + "/.config/VORLIX/Core" },
        { DataPaths::ghostLayoutFolder(), home + "/.config/VORLIX/GhostLayout" },
        { DataPaths::calendarFolder(), home + "/.config/VORLIX/Calendar" },
        { DataPaths::coreFolder (otherRoot), "/srv/family-data/Core" },
        { DataPaths::ghostLayoutFolder (otherRoot), "/srv/family-data/GhostLayout" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.folder.getFullPathName(), c.expected);
}

} // namespace
} // namespace VORLIX
