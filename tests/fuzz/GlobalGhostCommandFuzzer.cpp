// Any bytes that another process may leave in the global ghost command file: reading them must
// neither crash nor yield a command time that is not a plausible moment.
#include "ghost/Engine.h"
#include "support/IdleWindowHost.h"
#include "persistence/AtomicFile.h"

#include <cmath>
#include <cstdlib>

namespace
{
using namespace VORLIX;

constexpr double wallNow = 1780000000.0;

juce::File dataRoot()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("global-ghost-fuzz");
}

Engine& engine()
{
    static test::IdleWindowHost window;
    static Engine instance (window, ApplicationDescriptor(), [] {
        EngineEnvironment env;
        env.monotonicMs = [] { return 0.0; };
        env.wallSeconds = [] { return wallNow; };
        env.displays = [] { return DisplayList(); };
        env.shiftDown = [] { return false; };
        env.dataRoot = dataRoot();
        env.lockFolder = dataRoot().getChildFile ("locks");
        return env;
    }());
    return instance;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = dataRoot().getChildFile ("Core/global-ghost.json");
    file.getParentDirectory().createDirectory();
    {
        juce::FileOutputStream out (file);
        if (! out.openedOk())
            return 0;
        out.setPosition (0);
        out.truncate();
        out.write (data, size);
    }

    const double issuedAt = engine().readGlobalGhostCommand();
    if (issuedAt != 0.0 && ! (std::isfinite (issuedAt) && issuedAt > 0.0 && issuedAt <= wallNow + 60.0))
        std::abort();
    return 0;
}
