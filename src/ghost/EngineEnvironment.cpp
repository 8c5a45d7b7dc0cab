/*
 * Builds the production EngineEnvironment, wiring its clocks, display list, Shift-key query and
 * file locations to the framework and the persistence helpers.
 */
#include "ghost/EngineEnvironment.h"

#include "persistence/DataPaths.h"
#include "persistence/DesktopDisplays.h"
#include "persistence/NamedLock.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace VORLIX
{

EngineEnvironment EngineEnvironment::system()
{
    EngineEnvironment env;
    // A high-resolution counter that does not follow wall-clock changes, unlike wallSeconds below.
    env.monotonicMs = [] { return juce::Time::getMillisecondCounterHiRes(); };
    env.wallSeconds = [] { return (double) juce::Time::currentTimeMillis() / 1000.0; };
    env.displays = [] { return DesktopDisplays::current(); };
    env.shiftDown = [] { return juce::ModifierKeys::getCurrentModifiersRealtime().isShiftDown(); };
    env.dataRoot = DataPaths::root();
    env.lockFolder = NamedLock::defaultFolder();
    return env;
}

} // namespace VORLIX
