// Another member of the family: same library, its own identifier, short name and memo file.
#include "app/VORLIXApplication.h"
#include "persistence/DataPaths.h"

namespace
{
class FixtureApplication : public VORLIX::VORLIXApplication
{
public:
    FixtureApplication()
        : VORLIXApplication ({ "vorlixlabs.fixture", "VORLIX Fixture", "Fixture", "1.0.0",
                               VORLIX::DataPaths::root().getChildFile ("Fixture").getChildFile ("memos.json") })
    {
    }
};
} // namespace

START_JUCE_APPLICATION (FixtureApplication)
