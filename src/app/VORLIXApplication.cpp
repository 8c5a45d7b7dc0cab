#include "app/VORLIXApplication.h"

namespace VORLIX
{

VORLIXApplication::VORLIXApplication() : VORLIXApplication (MemberIdentity::calendar()) {}

VORLIXApplication::VORLIXApplication (MemberIdentity memberIdentity) : identity (std::move (memberIdentity)) {}

VORLIXApplication::~VORLIXApplication()
{
    mainWindow.reset();
}

const juce::String VORLIXApplication::getApplicationName() { return identity.displayName; }
const juce::String VORLIXApplication::getApplicationVersion() { return identity.version; }

bool VORLIXApplication::moreThanOneInstanceAllowed()
{
#if JUCE_MAC
    return false;
#else
    // The framework's guard here is a lock file in /var/tmp shared by every user of the machine;
    // the per-user lock taken in initialise replaces it.
    return true;
#endif
}

void VORLIXApplication::initialise (const juce::String&)
{
#if ! JUCE_MAC
    instanceLock = std::make_unique<NamedLock> (identity.instanceLockName());
    if (! instanceLock->enter (0))
    {
        // Another instance of this user runs: leave at once, without a window and without touching a file.
        instanceLock.reset();
        setApplicationReturnValue (0);
        quit();
        return;
    }
#endif
    terminationWatcher = std::make_unique<TerminationWatcher> ([this] { systemRequestedQuit(); });
    mainWindow = std::make_unique<MainWindow> (identity, EngineEnvironment::system());
}

void VORLIXApplication::shutdown()
{
    mainWindow.reset();
    terminationWatcher.reset();
    instanceLock.reset();
}

void VORLIXApplication::systemRequestedQuit()
{
    quit();
}

void VORLIXApplication::anotherInstanceStarted (const juce::String&) {}

} // namespace VORLIX
