/*
 * Tests for NamedLock, a lock chosen by name and backed by a "<name>.lock" file inside a private
 * folder. The tests check which folder is used by default, that enter fails rather than pretending
 * to hold the lock when anything at the path looks wrong, and how holds work across objects,
 * threads and processes. Other processes run the NamedLockWorker program through ChildProcess,
 * with a mode ("hold", "try", "await" or "count"), the folder and the lock name. A "try" worker is
 * expected to exit with 1 while the lock is held elsewhere and with 0 when it gets it. Holds are
 * counted per thread, and time-outs, a stop condition and SIGTERM each end a wait in their own
 * tested way.
 */
#include "persistence/NamedLock.h"
#include "support/ChildProcess.h"
#include "support/StoppedLockHolder.h"
#include "support/TemporaryFolder.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <csignal>

#include <atomic>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace VORLIX
{
namespace
{

using test::ChildProcess;
using test::waitUntil;

// The cases that use this id need chown, which only root may call for another user.
constexpr uid_t otherUser = 65534; // nobody

class NamedLockTest : public ::testing::Test
{
protected:
    // The lock folder itself is not created here, so NamedLock must create it.
    void SetUp() override
    {
        root = scratch.path();
        ASSERT_TRUE (root.isDirectory());
        folder = root.getChildFile ("locks");
    }


    // lstat reports a link itself and not its target. If the call fails, the zeroed `info` gives
    // mode 0.
    static mode_t modeOf (const juce::File& file)
    {
        struct stat info {};
        lstat (file.getFullPathName().toRawUTF8(), &info);
        return info.st_mode;
    }

    // The worker reads its arguments in this order: mode, lock folder, lock name.
    juce::StringArray workerArguments (const char* mode, const juce::String& name = lockName) const
    {
        return { mode, folder.getFullPathName(), name };
    }

    // A worker that holds the lock until it is killed; returns once it holds it.
    void startHolder (ChildProcess& worker, int holdMilliseconds = -1)
    {
        // A fresh name each call, so a second holder in the same test is not fooled by the first
        // holder's ready file.
        const auto ready = root.getNonexistentChildFile ("ready", "");
        auto arguments = workerArguments ("hold");
        arguments.add (ready.getFullPathName());
        // -1 holds until the worker is killed. Any other value is how long to hold, in
        // milliseconds.
        arguments.add (juce::String (holdMilliseconds));
        ASSERT_TRUE (worker.startWorker ("NamedLockWorker", arguments));
        ASSERT_TRUE (waitUntil ([&] { return ready.existsAsFile(); })) << "the worker never took the lock";
    }

    // Returns the worker's exit code, or nothing if it could not start. Comparing nothing with 1
    // or 0 then fails visibly.
    std::optional<int> tryFromAnotherProcess()
    {
        ChildProcess worker;
        if (! worker.startWorker ("NamedLockWorker", workerArguments ("try")))
            return std::nullopt;
        return worker.waitForExit();
    }

    static constexpr const char* lockName = "VORLIX-Test-Lock";
    test::TemporaryFolder scratch;
    juce::File root, folder;
};

//==============================================================================
TEST_F (NamedLockTest, CreatesAPrivateFolderAndLockFile)
{
    NamedLock lock (lockName, folder);
    ASSERT_TRUE (lock.enter (0));
    EXPECT_TRUE (lock.isHeld());
    // The lock file is named after the lock plus ".lock", directly inside the given folder.
    EXPECT_EQ (lock.lockFile(), folder.getChildFile (juce::String (lockName) + ".lock"));
    EXPECT_TRUE (S_ISDIR (modeOf (folder)));
    // The folder is created with mode 0700, private to the owner.
    EXPECT_EQ (modeOf (folder) & 0777, 0700u);
    EXPECT_TRUE (S_ISREG (modeOf (lock.lockFile())));
    EXPECT_EQ (modeOf (lock.lockFile()) & 0777, 0600u);
    lock.exit();
    EXPECT_FALSE (lock.isHeld());
}

// XDG_RUNTIME_DIR differs between a login item, a shell and a cron job of the same user; the
// locks must not.
TEST_F (NamedLockTest, DefaultFolderFollowsTheUserNotTheEnvironment)
{
    // The test main stands a private folder of this user in for /run/user/UID.
    const auto userRuntime = juce::File (juce::SystemStats::getEnvironmentVariable ("VORLIX_TEST_RUNTIME_ROOT", {}))
                                 .getChildFile (juce::String ((int) getuid()));
    ASSERT_TRUE (userRuntime.isDirectory());
    const auto expected = userRuntime.getChildFile ("VORLIX-locks");

    const auto savedRuntimeDir = juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {});
    const auto otherPrivate = root.getChildFile ("other-runtime");
    ASSERT_EQ (mkdir (otherPrivate.getFullPathName().toRawUTF8(), 0700), 0);
    // Tries the inherited value, another private folder, an empty value and a relative path. None
    // of them may change the folder chosen.
    for (const auto& runtimeDir : { savedRuntimeDir, otherPrivate.getFullPathName(), juce::String(), juce::String ("relative") })
    {
        SCOPED_TRACE ("XDG_RUNTIME_DIR=" + runtimeDir);
        setenv ("XDG_RUNTIME_DIR", runtimeDir.toRawUTF8(), 1);
        EXPECT_EQ (NamedLock::defaultFolder(), expected);
    }
    unsetenv ("XDG_RUNTIME_DIR");
    EXPECT_EQ (NamedLock::defaultFolder(), expected);
    setenv ("XDG_RUNTIME_DIR", savedRuntimeDir.toRawUTF8(), 1);

    // Built without a folder, so it uses the default folder. Entering it creates that folder with
    // mode 0700.
    NamedLock lock ("VORLIX-Default-Folder-Test");
    ASSERT_TRUE (lock.enter (0));
    EXPECT_EQ (modeOf (expected) & 0777, 0700u);
    lock.exit();
}

TEST_F (NamedLockTest, RuntimeFolderCountsOnlyWhenItIsTheUsersAndPrivate)
{
    const auto runtimeRoot = root.getChildFile ("run-user");
    const auto userRuntime = runtimeRoot.getChildFile (juce::String ((int) getuid()));
    // The folder used when the runtime root is missing. It must lie outside `root`, so it can be
    // told apart from any folder these cases create.
    const auto fallback = NamedLock::defaultFolderWithin (root.getChildFile ("missing"));
    EXPECT_FALSE (fallback.isAChildOf (root));

    // mkdir's mode is reduced by the umask, so chmod then sets the exact mode each case needs.
    const auto makeUserRuntime = [&] (mode_t mode) {
        return mkdir (userRuntime.getFullPathName().toRawUTF8(), 0700) == 0
               && chmod (userRuntime.getFullPathName().toRawUTF8(), mode) == 0;
    };
    struct Case { const char* name; std::function<bool()> arrange; bool used; };
    // Only a real folder of this user with mode exactly 0700 is used. Extra bits (group, others,
    // sticky), another owner, a link or a plain file all lead to the fallback.
    const std::vector<Case> cases {
        { "private folder of the user", [&] { return makeUserRuntime (0700); }, true },
        { "no folder for the user", [] { return true; }, false },
        { "readable by everyone", [&] { return makeUserRuntime (0755); }, false },
        { "open to the group", [&] { return makeUserRuntime (0710); }, false },
        { "sticky", [&] { return makeUserRuntime (01700); }, false },
        { "another user's folder", [&] {
              return makeUserRuntime (0700) && chown (userRuntime.getFullPathName().toRawUTF8(), otherUser, otherUser) == 0; }, false },
        { "a link to a private folder", [&] {
              const auto elsewhere = root.getChildFile ("elsewhere");
              return mkdir (elsewhere.getFullPathName().toRawUTF8(), 0700) == 0
                     && symlink (elsewhere.getFullPathName().toRawUTF8(), userRuntime.getFullPathName().toRawUTF8()) == 0; }, false },
        { "a file", [&] { return userRuntime.replaceWithText ("not a folder"); }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case starts from an empty runtime root. The link target is removed too, so its
        // mkdir can succeed again.
        runtimeRoot.deleteRecursively();
        root.getChildFile ("elsewhere").deleteRecursively();
        ASSERT_TRUE (runtimeRoot.createDirectory());
        ASSERT_TRUE (c.arrange());
        EXPECT_EQ (NamedLock::defaultFolderWithin (runtimeRoot), c.used ? userRuntime.getChildFile ("VORLIX-locks") : fallback);
    }
}

TEST_F (NamedLockTest, ProcessesStartedWithAndWithoutXdgRuntimeDirExcludeEachOther)
{
    const auto privateRuntime = root.getChildFile ("session-runtime");
    ASSERT_EQ (mkdir (privateRuntime.getFullPathName().toRawUTF8(), 0700), 0);
    const auto ready = root.getChildFile ("ready");
    // Both workers are started directly, so each gets exactly the environment given here.
    const auto worker = juce::File (VORLIX_TEST_BINARY_DIR).getChildFile ("NamedLockWorker").getFullPathName();

    ChildProcess loginItem;
    // "default" makes the worker use the default folder. This worker sees a private runtime folder
    // set in XDG_RUNTIME_DIR.
    ASSERT_TRUE (loginItem.start ({ worker, "hold", "default", lockName, ready.getFullPathName(), "-1" },
                                  { { "XDG_RUNTIME_DIR", privateRuntime.getFullPathName() } }));
    ASSERT_TRUE (waitUntil ([&] { return ready.existsAsFile(); })) << "the worker never took the lock";

    ChildProcess cronJob;
    // The second worker sees an empty XDG_RUNTIME_DIR. It must still find the same lock and report
    // it busy.
    ASSERT_TRUE (cronJob.start ({ worker, "try", "default", lockName }, { { "XDG_RUNTIME_DIR", "" } }));
    EXPECT_EQ (cronJob.waitForExit(), 1) << "both held the lock at once";
}

//==============================================================================
// Anything suspicious at the lock's path must make enter() fail, never pretend to hold the lock.
TEST_F (NamedLockTest, FailsClosedWhenTheLockCannotBeOpenedSafely)
{
    const auto lockFile = folder.getChildFile (juce::String (lockName) + ".lock");
    const auto elsewhere = root.getChildFile ("elsewhere");

    // Creates the lock folder with the private mode a valid setup would have, so each case changes
    // only one thing.
    auto makePrivateFolder = [this] { return mkdir (folder.getFullPathName().toRawUTF8(), 0700) == 0; };
    // `needsRoot` marks the cases that use chown to another user.
    struct Case { const char* name; std::function<bool()> arrange; bool needsRoot = false; };
    const std::vector<Case> cases {
        { "a folder at the lock file's path", [&] { return makePrivateFolder() && lockFile.createDirectory().wasOk(); } },
        { "a link at the lock file's path", [&] {
              return makePrivateFolder() && elsewhere.replaceWithText ("keep")
                     && symlink (elsewhere.getFullPathName().toRawUTF8(), lockFile.getFullPathName().toRawUTF8()) == 0; } },
        { "a dangling link at the lock file's path", [&] {
              return makePrivateFolder()
                     && symlink (elsewhere.getFullPathName().toRawUTF8(), lockFile.getFullPathName().toRawUTF8()) == 0; } },
        { "another user's lock file", [&] {
              return makePrivateFolder() && lockFile.replaceWithText ("")
                     && chown (lockFile.getFullPathName().toRawUTF8(), otherUser, otherUser) == 0; }, true },
        { "a lock folder writable by everyone", [&] {
              return makePrivateFolder() && chmod (folder.getFullPathName().toRawUTF8(), 0777) == 0; } },
        { "a lock folder writable by the group", [&] {
              return makePrivateFolder() && chmod (folder.getFullPathName().toRawUTF8(), 0770) == 0; } },
        { "a lock folder of another user", [&] {
              return makePrivateFolder() && chown (folder.getFullPathName().toRawUTF8(), otherUser, otherUser) == 0; }, true },
        { "a link in place of the lock folder", [&] {
              return mkdir (elsewhere.getFullPathName().toRawUTF8(), 0700) == 0
                     && symlink (elsewhere.getFullPathName().toRawUTF8(), folder.getFullPathName().toRawUTF8()) == 0; } },
        { "a file in place of the lock folder", [&] { return folder.replaceWithText ("not a folder"); } },
    };

    // Only root can give a file to another user; without it those cases are left out and the test
    // reports itself as skipped, so that a run as an ordinary user does not look complete.
    const bool asRoot = geteuid() == 0;
    for (const auto& c : cases)
    {
        if (c.needsRoot && ! asRoot)
            continue;
        SCOPED_TRACE (c.name);
        // Removing `root` clears both the lock folder and `elsewhere`, so no case inherits
        // another's files.
        root.deleteRecursively();
        ASSERT_TRUE (root.createDirectory());
        ASSERT_TRUE (c.arrange());

        NamedLock lock (lockName, folder);
        // Even an endless wait (-1) must return false. A failure treated as "busy" would make this
        // call hang.
        EXPECT_FALSE (lock.enter (-1));
        EXPECT_FALSE (lock.enter (0));
        EXPECT_FALSE (lock.enter (50));
        // `unavailable` means the lock cannot be used at all, which callers must tell apart from
        // `busy`.
        EXPECT_EQ (lock.tryEnter (0), NamedLock::Outcome::unavailable) << "told apart from a busy lock";
        EXPECT_FALSE (lock.isHeld());
        // ScopedEnter reports the failure through `isEntered`.
        NamedLock::ScopedEnter scoped (lock);
        EXPECT_FALSE (scoped.isEntered());

        // Nothing was created or changed behind a link.
        if (elsewhere.existsAsFile())
        {
            EXPECT_EQ (elsewhere.loadFileAsString(), "keep");
        }
        if (elsewhere.isDirectory())
        {
            EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
        }
    }

    // Skipping after the loop lets every other case run first.
    if (! asRoot)
        GTEST_SKIP() << "the cases of another user's lock file and folder need root (chown); run the tests as root for them";
}

//==============================================================================
TEST_F (NamedLockTest, TwoLockObjectsOfOneNameExcludeEachOther)
{
    // `unrelated` uses the same folder under another name, so it has its own lock file.
    NamedLock first (lockName, folder), second (lockName, folder), unrelated ("VORLIX-Other-Lock", folder);
    ASSERT_TRUE (first.enter (0));
    EXPECT_FALSE (second.enter (0));
    EXPECT_FALSE (second.enter (30));
    EXPECT_EQ (second.tryEnter (0), NamedLock::Outcome::busy);
    EXPECT_TRUE (unrelated.enter (0)) << "a different name is a different lock";
    unrelated.exit();

    first.exit();
    EXPECT_TRUE (second.enter (0));
    // Once `second` holds the lock, `first` is the one shut out.
    EXPECT_FALSE (first.enter (0));
    second.exit();
}

TEST_F (NamedLockTest, ReentrantForTheHoldingThreadUntilTheLastExit)
{
    NamedLock lock (lockName, folder), other (lockName, folder);
    // Three enters by one thread are counted. The lock stays held until three exits.
    ASSERT_TRUE (lock.enter (0));
    ASSERT_TRUE (lock.enter (0));
    ASSERT_TRUE (lock.enter (-1));

    lock.exit();
    lock.exit();
    EXPECT_TRUE (lock.isHeld());
    EXPECT_FALSE (other.enter (0)) << "released before the last exit";

    lock.exit();
    EXPECT_FALSE (lock.isHeld());
    // This exit comes after the count reached zero. The object no longer holds the lock, so
    // nothing may happen.
    lock.exit(); // one exit too many must not disturb anyone
    EXPECT_TRUE (other.enter (0));
    lock.exit();
    EXPECT_FALSE (lock.enter (0)) << "a surplus exit released someone else's hold";
    other.exit();
}

TEST_F (NamedLockTest, AnotherThreadNeitherEntersNorReleasesAHeldLock)
{
    NamedLock lock (lockName, folder);
    ASSERT_TRUE (lock.enter (0));

    bool enteredElsewhere = true;
    // The same object, used from a second thread, must refuse entry and must not release the first
    // thread's hold.
    std::thread ([&] {
        enteredElsewhere = lock.enter (0);
        lock.exit();
    }).join();
    EXPECT_FALSE (enteredElsewhere);
    EXPECT_TRUE (lock.isHeld());

    NamedLock other (lockName, folder);
    // A separate object finding the lock busy shows the hold is still in place.
    EXPECT_FALSE (other.enter (0)) << "the other thread's exit released this thread's hold";
    lock.exit();
}

TEST_F (NamedLockTest, ThreadsIncrementingUnderTheLockLoseNothing)
{
    // Runs once with every thread sharing one object and once with an object per thread. Exclusion
    // must hold both ways, since holds belong to threads, not objects.
    for (const bool shareOneObject : { true, false })
    {
        SCOPED_TRACE (shareOneObject ? "one lock object" : "a lock object per thread");
        NamedLock shared (lockName, folder);
        int counter = 0;
        constexpr int threads = 4, rounds = 2000;

        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
        {
            workers.emplace_back ([&] {
                NamedLock own (lockName, folder);
                auto& lock = shareOneObject ? shared : own;
                for (int i = 0; i < rounds; ++i)
                {
                    // Returning on failure leaves the counter short, which the final check
                    // reports.
                    if (! lock.enter (-1))
                        return;
                    const auto value = counter; // a plain read-pause-write, safe only under the lock
                    // Yielding between the read and the write widens the gap, so a missing
                    // exclusion loses increments reliably.
                    std::this_thread::yield();
                    counter = value + 1;
                    lock.exit();
                }
            });
        }
        for (auto& w : workers)
            w.join();
        // 4 threads × 2000 rounds = 8000.
        EXPECT_EQ (counter, threads * rounds);
    }
}

//==============================================================================
TEST_F (NamedLockTest, ExcludesAnotherProcessBothWays)
{
    {
        // Scoped, so this lock object is gone before the holder process starts.
        NamedLock lock (lockName, folder);
        ASSERT_TRUE (lock.enter (0));
        EXPECT_EQ (tryFromAnotherProcess(), 1);
        lock.exit();
        EXPECT_EQ (tryFromAnotherProcess(), 0);
    }

    ChildProcess holder;
    startHolder (holder);
    NamedLock lock (lockName, folder);
    // The worker holds the lock until it is killed when `holder` goes out of scope.
    EXPECT_FALSE (lock.enter (0));
}

TEST_F (NamedLockTest, TimeOutsGiveUpOrWaitForTheHolder)
{
    ChildProcess holder;
    startHolder (holder);
    NamedLock lock (lockName, folder);

    EXPECT_FALSE (lock.enter (0));
    const auto started = juce::Time::getMillisecondCounterHiRes();
    EXPECT_FALSE (lock.enter (300));
    // 290 rather than 300 leaves a little slack for timer resolution.
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - started, 290.0) << "gave up before its time-out";
    // kill must succeed, which shows the endless holder was still running.
    ASSERT_TRUE (holder.kill()) << "the holder stopped by itself";

    ChildProcess briefHolder;
    // This holder releases after 300 ms. The 60 s wait checks that a finite wait picks up a
    // release that comes in the middle of the wait.
    startHolder (briefHolder, 300);
    EXPECT_TRUE (lock.enter (60000)) << "a finite time-out must still get the lock once it is released";
    lock.exit();
    EXPECT_EQ (briefHolder.waitForExit(), 0);

    ChildProcess secondBriefHolder;
    startHolder (secondBriefHolder, 300);
    EXPECT_TRUE (lock.enter (-1));
    lock.exit();
    EXPECT_EQ (secondBriefHolder.waitForExit(), 0);
}

TEST_F (NamedLockTest, ATerminationRequestEndsTheWaitForALock)
{
    NamedLock held (lockName, folder);
    ASSERT_TRUE (held.enter (0));

    const auto ready = root.getChildFile ("waiting");
    ChildProcess waiter;
    // In "await" mode the worker writes the ready file once it is waiting for the lock held by
    // this process.
    ASSERT_TRUE (waiter.startWorker ("NamedLockWorker", { "await", folder.getFullPathName(), lockName, ready.getFullPathName() }));
    ASSERT_TRUE (waitUntil ([&] { return ready.existsAsFile(); }));
    waiter.signal (SIGTERM);

    const auto code = waiter.waitForExit (30000);
    ASSERT_TRUE (code.has_value()) << "still waiting for the lock after the termination request";
    // The test expects exit code 4 from a worker whose wait was ended by SIGTERM.
    EXPECT_EQ (*code, 4);
    // The worker's termination does not affect this process's hold.
    EXPECT_TRUE (held.isHeld());
    held.exit();
}

TEST_F (NamedLockTest, AStopConditionEndsOnlyAWaitNeverAFreeLock)
{
    bool stop = true;
    // The stop condition is read from `stop`, which the test changes later.
    NamedLock lock (lockName, folder, [&stop] { return stop; });
    EXPECT_TRUE (lock.enter (-1)) << "a free lock is still entered, so claims can be released on the way out";
    lock.exit();

    NamedLock other (lockName, folder);
    ASSERT_TRUE (other.enter (0));
    auto outcome = NamedLock::Outcome::entered;
    // `lock` waits without end while `other` holds the lock. Only the stop condition can end this
    // wait.
    const auto waited = test::millisecondsTaken ([&] { outcome = lock.tryEnter (-1); }, [&] { other.exit(); });
    ASSERT_TRUE (waited.has_value()) << "the stop condition did not end the wait";
    // A wait ended by the stop condition reports `busy`, not `unavailable`.
    EXPECT_EQ (outcome, NamedLock::Outcome::busy);

    stop = false;
    EXPECT_EQ (lock.tryEnter (30), NamedLock::Outcome::busy);
    other.exit();
    EXPECT_TRUE (lock.enter (-1));
    lock.exit();
}

TEST_F (NamedLockTest, AfterAWaitRanOutTheNextIsShortUntilTheLockIsEnteredAgain)
{
    NamedLock lock (lockName, folder), other (lockName, folder);
    // Each object starts with the normal message-thread time-out.
    EXPECT_EQ (lock.messageThreadTimeOut(), NamedLock::messageThreadTimeOutMs);
    ASSERT_TRUE (other.enter (0));

    EXPECT_FALSE (lock.enter (0));
    EXPECT_EQ (lock.messageThreadTimeOut(), NamedLock::messageThreadTimeOutMs) << "a mere try is no wait that ran out";
    // A real wait that ran out switches only this object to the shorter retry time-out. `other`
    // keeps the normal one.
    EXPECT_FALSE (lock.enter (20));
    EXPECT_EQ (lock.messageThreadTimeOut(), NamedLock::messageThreadRetryTimeOutMs);
    EXPECT_EQ (other.messageThreadTimeOut(), NamedLock::messageThreadTimeOutMs);

    other.exit();
    ASSERT_TRUE (lock.enter (0));
    // Entering the lock again restores the normal time-out.
    EXPECT_EQ (lock.messageThreadTimeOut(), NamedLock::messageThreadTimeOutMs);
    lock.exit();
}

TEST_F (NamedLockTest, AKilledHolderReleasesTheLock)
{
    ChildProcess holder;
    startHolder (holder);
    NamedLock lock (lockName, folder);
    // The lock must be busy before the kill, or the check after it proves nothing.
    ASSERT_FALSE (lock.enter (0));

    ASSERT_TRUE (holder.kill()) << "the holder stopped by itself";
    // Entered with no wait right after the kill. The hold must not outlive the process.
    EXPECT_TRUE (lock.enter (0)) << "the lock outlived its killed holder";
    lock.exit();
}

TEST_F (NamedLockTest, ProcessesIncrementingASharedFileLoseNothing)
{
    const auto counterFile = root.getChildFile ("counter");
    const auto startFile = root.getChildFile ("start");
    ASSERT_TRUE (counterFile.replaceWithText ("0"));
    constexpr int processes = 4, rounds = 250;

    // Each worker adds 1 to the number in the counter file `rounds` times, under the lock.
    std::vector<ChildProcess> workers (processes);
    for (auto& w : workers)
    {
        auto arguments = workerArguments ("count");
        arguments.addArray ({ counterFile.getFullPathName(), juce::String (rounds), startFile.getFullPathName() });
        ASSERT_TRUE (w.startWorker ("NamedLockWorker", arguments));
    }
    // Written only after every worker has started, so they begin together and contend for the
    // lock.
    ASSERT_TRUE (startFile.replaceWithText ("go"));

    for (auto& w : workers)
        EXPECT_EQ (w.waitForExit (120000), 0);
    // 4 processes × 250 rounds = 1000. Any lost increment shows up here.
    EXPECT_EQ (counterFile.loadFileAsString().getIntValue(), processes * rounds);
}

} // namespace
} // namespace VORLIX
