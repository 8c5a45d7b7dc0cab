/*
 * Declares the application object: initialise takes a per-user instance lock outside macOS, then
 * creates the termination watcher and main window, and shutdown destroys them in the reverse
 * order.
 */
#pragma once

#include "app/MainWindow.h"
#include "app/MemberIdentity.h"
#include "app/TerminationWatcher.h"
#include "persistence/NamedLock.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace VORLIX
{

/** The root of the running application: identity, the one-instance rule, the one main window. */
class VORLIXApplication : public juce::JUCEApplication
{
public:
    VORLIXApplication();
    explicit VORLIXApplication (MemberIdentity identity);
    ~VORLIXApplication() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    // Outside macOS it returns true, leaving the one-instance rule to instanceLock.
    bool moreThanOneInstanceAllowed() override;
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;

private:
    void applyDesktopScale();
    const MemberIdentity identity;
    // Stays null on macOS and after a busy or unavailable lock.
    std::unique_ptr<NamedLock> instanceLock;
    std::unique_ptr<TerminationWatcher> terminationWatcher;
    std::unique_ptr<MainWindow> mainWindow;
};

} // namespace VORLIX
