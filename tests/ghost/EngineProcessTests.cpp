// Two engines in two processes meet only through the shared command file.
#include "support/ChildProcess.h"
#include "support/TemporaryFolder.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <optional>

namespace VORLIX::test
{
namespace
{

// State numbers compared against the first word of a worker's status file; status() gives -1 until
// the worker has reported.
constexpr int ghostState = 3;
constexpr int visibleState = 0;

/** One engine running in an EngineWorker process. */
class EngineWorker
{
public:
    // The control folder is created before launch so its path can be passed on. The data root and
    // lock folder depend only on base, so workers built on one base share them, while each worker
    // gets its own control folder by identifier.
    EngineWorker (const juce::File& base, const juce::String& identifier, bool startsAsGhost)
        : control (base.getChildFile ("control-" + identifier))
    {
        control.createDirectory();
        started = process.startWorker ("EngineWorker", { base.getChildFile ("VORLIX").getFullPathName(),
                                                   base.getChildFile ("locks").getFullPathName(),
                                                   identifier,
                                                   control.getFullPathName(),
                                                   startsAsGhost ? "1" : "0" });
    }

    // Reports only whether the launch succeeded, not whether the process is still alive.
    bool isRunning() const { return started; }

    /** { state, milliseconds since the worker started }, or { -1, 0 } before its first report. */
    std::pair<int, int> status() const
    {
        // Anything that does not split into exactly two words, such as an absent or half-written
        // status file, counts as no report yet.
        const auto words = juce::StringArray::fromTokens (control.getChildFile ("status").loadFileAsString(), false);
        if (words.size() != 2)
            return { -1, 0 };
        return { words[0].getIntValue(), words[1].getIntValue() };
    }

    int state() const { return status().first; }

    // A command reaches the worker only as an empty file named after it in the control folder.
    void signal (const char* name) { control.getChildFile (name).create(); }

    // Returns the exit code from waitForExit; the tests expect 0.
    std::optional<int> quit()
    {
        signal ("quit");
        return process.waitForExit();
    }

private:
    juce::File control;
    ChildProcess process;
    bool started = false;
};

class EngineProcesses : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets its own temporary folder, so command file, locks and control folders
        // never carry over between tests.
        base = scratch.path();
        ASSERT_TRUE (base.isDirectory());
    }


    // Lies under the data root passed to every worker, so all workers in a test read and write
    // this one file.
    juce::File commandFile() const { return base.getChildFile ("VORLIX/Core/global-ghost.json"); }

    test::TemporaryFolder scratch;
    juce::File base;
};

TEST_F (EngineProcesses, GlobalCommandInOneProcessGhostsTheOtherAtItsNextPoll)
{
    EngineWorker giver (base, "vorlixlabs.giver", false);
    EngineWorker other (base, "vorlixlabs.other", false);
    ASSERT_TRUE (giver.isRunning() && other.isRunning());
    // Both must report visible first, so a later ghost state comes from the command and not from
    // start-up.
    ASSERT_TRUE (waitUntil ([&] { return giver.state() == visibleState && other.state() == visibleState; }));

    // Only the giver is signalled; the other worker can become a ghost only through the shared
    // command file.
    giver.signal ("ghost-all");
    EXPECT_TRUE (waitUntil ([&] { return giver.state() == ghostState; }));
    EXPECT_TRUE (waitUntil ([&] { return other.state() == ghostState; }));

    const auto command = juce::JSON::parse (commandFile().loadFileAsString());
    EXPECT_EQ (command["command"].toString(), "ghost-all");
    // Checks that a real timestamp was written rather than a zero or missing one.
    EXPECT_GT ((double) command["issuedAt"], 1.0e9);

    EXPECT_EQ (giver.quit(), 0);
    EXPECT_EQ (other.quit(), 0);
}

TEST_F (EngineProcesses, CommandGivenBeforeAProcessStartedIsIgnoredThere)
{
    ASSERT_TRUE (commandFile().getParentDirectory().createDirectory());
    const double issuedAt = (double) juce::Time::currentTimeMillis() / 1000.0;
    // Written before any worker exists, so the command's issue time precedes the late worker's
    // start.
    ASSERT_TRUE (commandFile().replaceWithText ("{\"command\": \"ghost-all\", \"issuedAt\": " + juce::String (issuedAt, 3) + "}"));

    EngineWorker late (base, "vorlixlabs.late", false);
    ASSERT_TRUE (late.isRunning());
    // Well past several of its polls, it is still a full window.
    ASSERT_TRUE (waitUntil ([&] { return late.status().second >= 1500; }));
    EXPECT_EQ (late.state(), visibleState);

    // It does poll: a command given now reaches it.
    EngineWorker giver (base, "vorlixlabs.giver", true);
    // Waiting for the ghost report confirms the giver runs before it is signalled.
    ASSERT_TRUE (waitUntil ([&] { return giver.state() == ghostState; }));
    giver.signal ("ghost-all");
    EXPECT_TRUE (waitUntil ([&] { return late.state() == ghostState; }));

    EXPECT_EQ (late.quit(), 0);
    EXPECT_EQ (giver.quit(), 0);
}

} // namespace
} // namespace VORLIX::test
