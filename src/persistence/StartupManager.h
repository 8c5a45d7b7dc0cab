#pragma once

#include <juce_core/juce_core.h>

namespace VORLIX
{

/** Launch at login: one registration file whose presence is the whole state. */
class StartupManager
{
public:
    /** ~/Library/LaunchAgents/vorlixlabs.calendar.plist (macOS). */
    static juce::File macLaunchAgentFile();

    /** $XDG_CONFIG_HOME/autostart/vorlixlabs.calendar.desktop (default ~/.config). */
    static juce::File xdgAutostartFile();

    /** The registration file of this platform. */
    static juce::File registrationFile();

    static bool isLaunchAtStartupEnabled();
    static bool setLaunchAtStartup (bool enabled);

    /** The file of the program that is running, with every symbolic link resolved, however it was
        started (through PATH, a relative path or a link). */
    static juce::File runningExecutable();

    /** The launch-agent property list that starts `executablePath` with no arguments. */
    static juce::String launchAgentText (const juce::String& executablePath);

    /** The XDG autostart entry that starts exactly `executablePath` with no arguments. */
    static juce::String desktopEntryText (const juce::String& executablePath);
};

} // namespace VORLIX
