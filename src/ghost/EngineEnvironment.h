#pragma once

#include "persistence/DisplayInfo.h"
#include "persistence/NamedLock.h"

#include <juce_core/juce_core.h>
#include <functional>

namespace VORLIX
{

/** What the engine asks of the world besides its window: clocks, displays, the Shift key,
    where the family's files and locks live and when to stop waiting for a lock. Production wires it
    to the framework; tests feed it. */
struct EngineEnvironment
{
    std::function<double()> monotonicMs;   // juce::Time::getMillisecondCounterHiRes
    std::function<double()> wallSeconds;   // juce::Time::currentTimeMillis() / 1000
    std::function<DisplayList()> displays; // DesktopDisplays::current
    std::function<bool()> shiftDown;       // real-time modifier state
    juce::File dataRoot;                   // userApplicationDataDirectory / "VORLIX"
    juce::File lockFolder;                 // NamedLock::defaultFolder()
    NamedLock::StopCondition stopLockWaits; // ends lock waits early; the application's is TerminationWatcher::isRequested

    static EngineEnvironment system();
};

} // namespace VORLIX
