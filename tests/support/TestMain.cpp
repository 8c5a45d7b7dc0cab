// One JUCE initialiser for the whole test process. Before it exists, HOME, XDG_CONFIG_HOME,
// XDG_RUNTIME_DIR, TMPDIR and the runtime root of the lock folder are pointed at a fresh temporary
// folder, so no test can touch the real home, leave files elsewhere or share a lock with a real
// session of the user.
// A framework assertion is a fault in our use of the framework: it fails the test that hit it.
#include "support/XvfbServer.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#ifdef VORLIX_TEST_WITH_XVFB
 #include <X11/Xlib.h>
#endif
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/** Receives everything the framework logs, its assertion reports among them (the build defines
    JUCE_LOG_ASSERTIONS). An assertion fails the running test; one hit while no test runs (while
    the framework starts or shuts down) fails the whole run. */
class AssertionsFailTests : public juce::Logger
{
public:
    bool hitOutsideATest() const noexcept { return outsideATest; }

private:
    void logMessage (const juce::String& message) override
    {
        std::fprintf (stderr, "%s\n", message.toRawUTF8());
        if (! message.startsWith ("JUCE Assertion failure"))
            return;
        if (::testing::UnitTest::GetInstance()->current_test_info() == nullptr)
            outsideATest = true;
        else
            ADD_FAILURE() << message;
    }

    std::atomic<bool> outsideATest { false };
};
} // namespace

int main (int argc, char** argv)
{
    char pattern[] = "/tmp/vorlix-test-home-XXXXXX";
    if (mkdtemp (pattern) == nullptr)
    {
        // Never fall back to a shared folder: the test home is deleted recursively at the end.
        std::perror ("cannot create the temporary test home");
        return 1;
    }
    const std::string home (pattern);
    const auto config = home + "/.config";
    const auto runtime = home + "/runtime";
    const auto temporary = home + "/tmp";
    // Laid out as /run/user is, with this user's private folder in it.
    const auto runtimeRoot = home + "/run-user";
    const auto userRuntime = runtimeRoot + "/" + std::to_string (getuid());
    if (mkdir (config.c_str(), 0700) != 0 || mkdir (runtime.c_str(), 0700) != 0 || mkdir (temporary.c_str(), 0700) != 0
        || mkdir (runtimeRoot.c_str(), 0755) != 0 || mkdir (userRuntime.c_str(), 0700) != 0)
    {
        std::perror ("cannot prepare the temporary test home");
        std::filesystem::remove_all (home);
        return 1;
    }
    setenv ("VORLIX_TEST_RUNTIME_ROOT", runtimeRoot.c_str(), 1);
    setenv ("HOME", home.c_str(), 1);
    setenv ("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv ("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv ("VORLIX_TEST_HOME", home.c_str(), 1);
    // The framework's temporary files (and those of the programs the tests start) go there too.
    setenv ("TMPDIR", temporary.c_str(), 1);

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
        std::filesystem::remove_all (home);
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
    AssertionsFailTests assertions;
    juce::Logger::setCurrentLogger (&assertions);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
    juce::Logger::setCurrentLogger (nullptr);
    juce::File (home).deleteRecursively();
    if (assertions.hitOutsideATest())
    {
        std::fprintf (stderr, "A framework assertion was hit outside any test\n");
        return 1;
    }
    return result;
}
