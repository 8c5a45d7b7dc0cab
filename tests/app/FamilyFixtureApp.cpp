// Another member of the family: same library, its own identifier, short name and memo file.
//
// Which member it is gets chosen at start, so that many different members can run at once for one
// user: VORLIX_FIXTURE_MEMBER=N (1 to 99) makes it member N, with an identifier, window title,
// settings file and memo file of its own; without it, it is the one fixture member.
// VORLIX_FIXTURE_START=full makes it come up as its full window instead of its ghost.
#include "app/VORLIXApplication.h"
#include "persistence/DataPaths.h"

namespace
{
VORLIX::MemberIdentity fixtureIdentity()
{
    const auto member = juce::SystemStats::getEnvironmentVariable ("VORLIX_FIXTURE_MEMBER", {}).trim();
    const int number = member.containsOnly ("0123456789") ? member.getIntValue() : 0;
    const auto suffix = number >= 1 && number <= 99 ? juce::String (number) : juce::String();

    VORLIX::MemberIdentity identity { "vorlixlabs.fixture", "VORLIX Fixture", "Fixture", "1.0.0",
                                      VORLIX::DataPaths::root().getChildFile ("Fixture").getChildFile ("memos.json") };
    if (suffix.isNotEmpty())
    {
        identity.identifier << "-" << suffix;
        identity.displayName << " " << suffix;
        identity.shortName << " " << suffix;
        identity.memoFile = VORLIX::DataPaths::root().getChildFile ("Fixture-" + suffix).getChildFile ("memos.json");
    }
    identity.startsAsGhost = juce::SystemStats::getEnvironmentVariable ("VORLIX_FIXTURE_START", {}) != "full";
    return identity;
}

class FixtureApplication : public VORLIX::VORLIXApplication
{
public:
    FixtureApplication() : VORLIXApplication (fixtureIdentity()) {}
};
} // namespace

START_JUCE_APPLICATION (FixtureApplication)
