#pragma once

#include "app/MainWindow.h"
#include "persistence/NamedLock.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace VORLIX
{

/** The root of the running application: identity, the one-instance rule, the one main window. */
class VORLIXApplication : public juce::JUCEApplication
{
public:
    VORLIXApplication() = default;
    ~VORLIXApplication() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;

    /** The per-user lock that keeps a second instance of the same user from starting. */
    static juce::String instanceLockName();

private:
    std::unique_ptr<NamedLock> instanceLock;
    std::unique_ptr<MainWindow> mainWindow;
};

} // namespace VORLIX
