#include "app/VORLIXApplication.h"
#include "app/X11DesktopScale.h"

#include <cstdio>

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
    const auto outcome = instanceLock->tryEnter (0);
    if (outcome != NamedLock::Outcome::entered)
    {
        // Busy: another instance of this user runs, so leave at once, without a window and
        // without touching a file. Unavailable: the guard cannot work at all; say why once
        // instead of silently never starting.
        const bool busy = outcome == NamedLock::Outcome::busy;
        if (! busy)
            std::fprintf (stderr, "%s: cannot use the lock folder %s (it must be a private folder of this user)\n",
                          identity.displayName.toRawUTF8(),
                          instanceLock->lockFile().getParentDirectory().getFullPathName().toRawUTF8());
        instanceLock.reset();
        setApplicationReturnValue (busy ? 0 : 1);
        quit();
        return;
    }
#endif
    terminationWatcher = std::make_unique<TerminationWatcher> ([this] { systemRequestedQuit(); });
    applyDesktopScale();
    auto environment = EngineEnvironment::system();
    // A quit must not wait for a lock that a stopped or hung peer holds.
    environment.stopLockWaits = [] { return TerminationWatcher::isRequested(); };
    mainWindow = std::make_unique<MainWindow> (identity, std::move (environment));
}

void VORLIXApplication::applyDesktopScale()
{
#if ! JUCE_MAC
    // The framework already scales by what it finds itself (a scaling factor in the desktop's
    // settings, the monitor's size); only what the resources ask for beyond that is added.
    const auto wanted = X11DesktopScale::ofCurrentDisplay();
    const auto* primary = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const auto platform = primary != nullptr ? primary->scale : 1.0;
    if (wanted.has_value() && *wanted > platform * 1.01)
        juce::Desktop::getInstance().setGlobalScaleFactor (static_cast<float> (*wanted / platform));
#endif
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
