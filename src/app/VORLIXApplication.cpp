#include "app/VORLIXApplication.h"

namespace VORLIX
{

VORLIXApplication::~VORLIXApplication()
{
    mainWindow.reset();
}

const juce::String VORLIXApplication::getApplicationName() { return "VORLIX Calendar"; }
const juce::String VORLIXApplication::getApplicationVersion() { return "1.0.0"; }

juce::String VORLIXApplication::instanceLockName() { return "VORLIX-Calendar-Instance"; }

bool VORLIXApplication::moreThanOneInstanceAllowed()
{
#if JUCE_MAC
    return false;
#else
    // The framework's guard on Linux is a lock file in /var/tmp shared by every user of the
    // machine; the per-user lock taken in initialise replaces it.
    return true;
#endif
}

void VORLIXApplication::initialise (const juce::String&)
{
#if ! JUCE_MAC
    instanceLock = std::make_unique<NamedLock> (instanceLockName());
    if (! instanceLock->enter (0))
    {
        // Another instance of this user runs: leave at once, without a window and without touching a file.
        instanceLock.reset();
        setApplicationReturnValue (0);
        quit();
        return;
    }
#endif
    mainWindow = std::make_unique<MainWindow>();
}

void VORLIXApplication::shutdown()
{
    mainWindow.reset();
    instanceLock.reset();
}

void VORLIXApplication::systemRequestedQuit()
{
    quit();
}

void VORLIXApplication::anotherInstanceStarted (const juce::String&) {}

} // namespace VORLIX
