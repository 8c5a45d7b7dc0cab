// The one routine that writes every file: whole-or-nothing replacement, owner-only files, and
// a writer killed at any instant leaving the old or the new version, never a torn or missing one.

#include "AtomicWriteVersions.h"
#include "PersistenceTestSupport.h"
#include "persistence/AtomicFile.h"
#include "persistence/JsonReader.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <random>
#include <set>
#include <spawn.h>
#include <sys/stat.h>

extern char** environ;

namespace VORLIX
{
namespace
{

using Durability = AtomicFile::Durability;

mode_t modeOf (const juce::File& f)
{
    struct stat info {};
    return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 ? (info.st_mode & 07777) : (mode_t) 0;
}

class AtomicFileWrite : public ::testing::TestWithParam<Durability>
{
protected:
    test::TemporaryFolder folder;
    juce::File target = folder.file ("data/file.json");
    juce::File temporary = test::tmpSibling (target);
};

TEST_P (AtomicFileWrite, ReplacesTheWholeFileAndLeavesNoTemporary)
{
    const std::string versions[] = { "first, a long text " + std::string (5000, 'x'), "second", "", "UTF-8 \xC3\xA9\xF0\x9F\x93\x85" };
    for (const auto& text : versions)
    {
        ASSERT_TRUE (AtomicFile::write (target, temporary, juce::String::fromUTF8 (text.data(), (int) text.size()), GetParam()));
        EXPECT_EQ (test::contentsOf (target), text);
        EXPECT_FALSE (temporary.exists());
    }
}

TEST_P (AtomicFileWrite, CreatesOwnerOnlyFilesWhateverTheUmaskAndEarlierMode)
{
    test::putBytes (target, "old");
    chmod (target.getFullPathName().toRawUTF8(), 0644);
    const auto previousMask = umask (0);
    const bool written = AtomicFile::write (target, temporary, "new", GetParam());
    umask (previousMask);
    ASSERT_TRUE (written);
    EXPECT_EQ (modeOf (target), (mode_t) 0600);
}

TEST_P (AtomicFileWrite, ReplacesAStaleTemporaryWithoutFollowingALinkThere)
{
    const auto victim = folder.file ("victim.txt");
    test::putBytes (victim, "not to be touched");
    ASSERT_TRUE (target.getParentDirectory().createDirectory());
    ASSERT_EQ (symlink (victim.getFullPathName().toRawUTF8(), temporary.getFullPathName().toRawUTF8()), 0);

    ASSERT_TRUE (AtomicFile::write (target, temporary, "content", GetParam()));
    EXPECT_EQ (test::contentsOf (target), "content");
    EXPECT_EQ (test::contentsOf (victim), "not to be touched");
    EXPECT_FALSE (temporary.exists());
}

INSTANTIATE_TEST_SUITE_P (BothDurabilities, AtomicFileWrite, ::testing::Values (Durability::flushed, Durability::renameOnly),
                          [] (const auto& info) { return info.param == Durability::flushed ? "flushed" : "renameOnly"; });

/** A running worker that rewrites one file in a loop; killed with SIGKILL. */
class RewritingWorker
{
public:
    RewritingWorker (const juce::File& target, Durability durability)
    {
        int fds[2];
        if (pipe (fds) != 0)
            return;
        const std::string program = VORLIX_TEST_BINARY_DIR "/AtomicWriteWorker";
        const std::string path = target.getFullPathName().toStdString();
        const std::string mode = durability == Durability::flushed ? "flushed" : "renameOnly";
        char* argv[] = { const_cast<char*> (program.c_str()), const_cast<char*> (path.c_str()), const_cast<char*> (mode.c_str()), nullptr };

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_adddup2 (&actions, fds[1], 1);
        posix_spawn_file_actions_addclose (&actions, fds[0]);
        // The environment, with the test's temporary home, is passed on unchanged.
        if (posix_spawn (&pid, program.c_str(), &actions, nullptr, argv, environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy (&actions);
        close (fds[1]);
        output = fds[0];
    }

    ~RewritingWorker()
    {
        killNow();
        if (output >= 0)
            close (output);
    }

    RewritingWorker (const RewritingWorker&) = delete;
    RewritingWorker& operator= (const RewritingWorker&) = delete;

    /** Waits (generously) for the worker to report that it is rewriting. */
    bool waitUntilRewriting()
    {
        std::string text;
        pollfd p { output, POLLIN, 0 };
        while (pid > 0 && text.find ("ready\n") == std::string::npos && poll (&p, 1, 60000) > 0)
        {
            char buffer[16];
            const auto n = read (output, buffer, sizeof (buffer));
            if (n <= 0)
                return false;
            text.append (buffer, (size_t) n);
        }
        return text.find ("ready\n") != std::string::npos;
    }

    /** True when the worker was still running when it was killed. */
    bool killNow()
    {
        if (pid <= 0)
            return false;
        kill (pid, SIGKILL);
        int status = 0;
        waitpid (pid, &status, 0);
        pid = -1;
        return WIFSIGNALED (status) && WTERMSIG (status) == SIGKILL;
    }

private:
    pid_t pid = -1;
    int output = -1;
};

class AtomicFileKilled : public ::testing::TestWithParam<Durability> {};

TEST_P (AtomicFileKilled, AWriterKilledAtAnyMomentLeavesOneWholeVersion)
{
    test::TemporaryFolder folder;
    const auto target = folder.file ("killed.json");
    std::set<std::string> versions;
    for (int k = 0; k < test::atomicWriteVersionCount; ++k)
        versions.insert (test::atomicWriteVersion (k));

    std::mt19937 random (20260307);
    std::uniform_int_distribution<int> delayMicroseconds (0, 4000);

    constexpr int kills = 100;
    for (int round = 0; round < kills; ++round)
    {
        RewritingWorker worker (target, GetParam());
        ASSERT_TRUE (worker.waitUntilRewriting()) << "round " << round;
        usleep ((useconds_t) delayMicroseconds (random));
        ASSERT_TRUE (worker.killNow()) << "the worker stopped by itself in round " << round;

        const auto contents = test::contentsOf (target);
        ASSERT_EQ (versions.count (contents), 1u) << "round " << round << ": " << contents.size() << " bytes: " << contents.substr (0, 40);
        ASSERT_TRUE (JsonReader::readFile (target).value.isObject()) << "round " << round;
        EXPECT_EQ (modeOf (target), (mode_t) 0600);
    }
}

INSTANTIATE_TEST_SUITE_P (BothDurabilities, AtomicFileKilled, ::testing::Values (Durability::flushed, Durability::renameOnly),
                          [] (const auto& info) { return info.param == Durability::flushed ? "flushed" : "renameOnly"; });

} // namespace
} // namespace VORLIX
