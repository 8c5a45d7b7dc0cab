// One JUCE initialiser for the whole test process. Before it exists, HOME, XDG_CONFIG_HOME,
// XDG_RUNTIME_DIR and the runtime root of the lock folder are pointed at a fresh temporary folder,
// so no test can touch the real home or share a lock with a real session of the user.
#include "support/XvfbServer.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#ifdef VORLIX_TEST_WITH_XVFB
 #include <X11/Xlib.h>
#endif
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string makeTemporaryHome()
{
    char pattern[] = "/tmp/vorlix-test-home-XXXXXX";
    const char* made = mkdtemp (pattern);
    return made != nullptr ? std::string (made) : std::string ("/tmp");
}
} // namespace

int main (int argc, char** argv)
{
    const auto home = makeTemporaryHome();
    const auto config = home + "/.config";
    const auto runtime = home + "/runtime";
    mkdir (config.c_str(), 0700);
    mkdir (runtime.c_str(), 0700);
    // Laid out as /run/user is, with this user's private folder in it.
    const auto runtimeRoot = home + "/run-user";
    const auto userRuntime = runtimeRoot + "/" + std::to_string (getuid());
    mkdir (runtimeRoot.c_str(), 0755);
    mkdir (userRuntime.c_str(), 0700);
    setenv ("VORLIX_TEST_RUNTIME_ROOT", runtimeRoot.c_str(), 1);
    setenv ("HOME", home.c_str(), 1);
    setenv ("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv ("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv ("VORLIX_TEST_HOME", home.c_str(), 1);

    std::unique_ptr<VORLIX::test::XvfbServer> xvfb;
#ifdef VORLIX_TEST_WITH_XVFB
    // Two displays side by side, 1280x800 at the origin and 1024x768 to its right, reported by
    // the server's Xinerama. Xvfb's "+xinerama" with two screens stacks both at the origin, so
    // one wide screen is divided into two monitors instead.
    xvfb = std::make_unique<VORLIX::test::XvfbServer> (juce::StringArray { "-screen", "0", "2304x800x24" });
    if (! xvfb->isRunning()
        || ! xvfb->arrangeMonitors ({ juce::Rectangle<int> (0, 0, 1280, 800), juce::Rectangle<int> (1280, 0, 1024, 768) }))
    {
        fprintf (stderr, "Xvfb could not be started with two displays\n");
        return 1;
    }
    setenv ("DISPLAY", xvfb->display().toRawUTF8(), 1);
    // Without an application object the framework leaves Xlib's default error handler in place,
    // which ends the process on harmless errors (a window-manager atom that does not exist on a
    // bare server). An application installs a forgiving handler; do the same here.
    XInitThreads();
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
#else
    // No X server for these tests. Without DISPLAY the framework would try display :0, which may be
    // the private server of a test that starts real programs; once that server is gone, the broken
    // connection would end this process with a failure. No server here takes this display number.
    setenv ("DISPLAY", ":32767", 1);
#endif

    ::testing::InitGoogleTest (&argc, argv);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
    juce::File (home).deleteRecursively();
    return result;
}
