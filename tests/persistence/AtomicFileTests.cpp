// The one routine that writes every file: whole-or-nothing replacement, owner-only files, and
// a writer killed at any instant leaving the old or the new version, never a torn or missing one.

#include "AtomicWriteVersions.h"
#include "PersistenceTestSupport.h"
#include "persistence/AtomicFile.h"
#include "persistence/JsonReader.h"
#include "support/ChildProcess.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace VORLIX
{
namespace
{

using Durability = AtomicFile::Durability;

// Returns the permission bits plus setuid, setgid and sticky. lstat gives a link's own mode rather
// than its target's, and the 0 returned on failure can never match 0600.
mode_t modeOf (const juce::File& f)
{
    struct stat info {};
    return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 ? (info.st_mode & 07777) : (mode_t) 0;
}

// Each test gets a fresh temporary folder. The target sits in a subfolder, and the temporary path
// is the sibling handed to the writer.
class AtomicFileWrite : public ::testing::TestWithParam<Durability>
{
protected:
    test::TemporaryFolder folder;
    juce::File target = folder.file ("data/file.json");
    juce::File temporary = test::tmpSibling (target);
};

TEST_P (AtomicFileWrite, ReplacesTheWholeFileAndLeavesNoTemporary)
{
    // A long text followed by a short one shows that no old tail is left behind. The empty text
    // and the multi-byte UTF-8 text are compared byte for byte.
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
    // With umask 0 and an existing 0644 file, only the writer itself can make the result 0600. The
    // old mask is restored before any assertion, so a failure cannot leave it at 0 for later
    // tests.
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
    // A symbolic link at the temporary path points at the victim. Writing through it by name would
    // change the victim instead of making a new file.
    ASSERT_EQ (symlink (victim.getFullPathName().toRawUTF8(), temporary.getFullPathName().toRawUTF8()), 0);

    ASSERT_TRUE (AtomicFile::write (target, temporary, "content", GetParam()));
    EXPECT_EQ (test::contentsOf (target), "content");
    EXPECT_EQ (test::contentsOf (victim), "not to be touched");
    EXPECT_FALSE (temporary.exists());
}

// The name generator gives the instances readable suffixes instead of index numbers.
INSTANTIATE_TEST_SUITE_P (BothDurabilities, AtomicFileWrite, ::testing::Values (Durability::flushed, Durability::renameOnly),
                          [] (const auto& info) { return info.param == Durability::flushed ? "flushed" : "renameOnly"; });

/** A running worker that rewrites one file in a loop; killed with SIGKILL. */
class RewritingWorker
{
public:
    RewritingWorker (const juce::File& target, Durability durability) : output (target.getSiblingFile ("worker-output.txt"))
    {
        // Every round reuses the same output sibling, so a previous worker's ready line would
        // otherwise end the wait at once.
        output.deleteFile();
        process.startWorker ("AtomicWriteWorker",
                             { target.getFullPathName(), durability == Durability::flushed ? "flushed" : "renameOnly" },
                             output);
    }

    /** Waits (generously) for the worker to report that it is rewriting. */
    bool waitUntilRewriting()
    {
        const auto ready = [this] { return output.loadFileAsString().contains ("ready\n"); };
        // The wait also ends if the worker exits. The final ready() then fails unless ready had
        // been printed before the exit.
        return test::waitUntil ([&] { return ready() || ! process.isRunning(); }, 60000) && ready();
    }

    /** True when the worker was still running when it was killed. */
    bool killNow() { return process.kill(); }

private:
    const juce::File output;
    test::ChildProcess process;
};

TEST (AtomicFileFlush, OwnDataReachesTheDiskBeforeAndAfterTheRenameSharedFilesAreOnlyRenamed)
{
    // What the writer asks of the kernel, as strace sees it: the temporary file is flushed before
    // the rename, and the folder (and every folder just made, in its parent) after it.
    for (const auto durability : { Durability::flushed, Durability::renameOnly })
    {
        const bool flushed = durability == Durability::flushed;
        SCOPED_TRACE (flushed ? "flushed" : "renameOnly");
        test::TemporaryFolder folder;
        const auto target = folder.file ("a/b/c/data.json"); // three folders to make
        const auto trace = folder.file ("trace.txt");
        int exitCode = -1;
        // The worker writes once and exits. strace follows forks with -f and logs only sync and
        // rename calls to the trace file.
        test::ChildProcess::run ({ "strace", "-f", "-o", trace.getFullPathName(), "-e", "trace=fsync,fdatasync,rename,renameat,renameat2",
                                   juce::String (VORLIX_TEST_BINARY_DIR) + "/AtomicWriteWorker", target.getFullPathName(),
                                   flushed ? "flushed" : "renameOnly", "1" },
                                 // LeakSanitizer cannot run under a tracer and would fail the worker's exit.
                                 { { "ASAN_OPTIONS", "detect_leaks=0" } }, 60000, &exitCode);
        ASSERT_EQ (exitCode, 0) << trace.loadFileAsString();
        ASSERT_TRUE (target.existsAsFile());

        const auto lines = juce::StringArray::fromLines (trace.loadFileAsString());
        int renameLine = -1, fsyncsBefore = 0, fsyncsAfter = 0;
        for (int i = 0; i < lines.size(); ++i)
        {
            // The rename of the temporary file splits the trace, and each fsync or fdatasync line
            // is counted on the side where it appears.
            if (lines[i].contains ("rename") && lines[i].contains ("data.json.tmp"))
                renameLine = i;
            else if (lines[i].contains ("fsync(") || lines[i].contains ("fdatasync("))
                (renameLine < 0 ? fsyncsBefore : fsyncsAfter) += 1;
        }
        ASSERT_GE (renameLine, 0) << trace.loadFileAsString();
        EXPECT_EQ (fsyncsBefore, flushed ? 1 : 0) << trace.loadFileAsString();
        // The four syncs after the rename are folder c holding the file, then the parents of the
        // three new folders: b, a and the temporary folder itself.
        EXPECT_EQ (fsyncsAfter, flushed ? 4 : 0) << trace.loadFileAsString();
    }
}

class AtomicFileKilled : public ::testing::TestWithParam<Durability> {};

TEST_P (AtomicFileKilled, AWriterKilledAtAnyMomentLeavesOneWholeVersion)
{
    test::TemporaryFolder folder;
    const auto target = folder.file ("killed.json");
    std::set<std::string> versions;
    for (int k = 0; k < test::atomicWriteVersionCount; ++k)
        versions.insert (test::atomicWriteVersion (k));

    // A fixed seed makes the kill delays, and so any failing round, repeatable.
    std::mt19937 random (20260307);
    std::uniform_int_distribution<int> delayMicroseconds (0, 4000);

    // Each round starts a new worker on the same file, waits until it is rewriting, kills it 0 to
    // 4 ms later and checks what remains.
    constexpr int kills = 100;
    for (int round = 0; round < kills; ++round)
    {
        RewritingWorker worker (target, GetParam());
        ASSERT_TRUE (worker.waitUntilRewriting()) << "round " << round;
        usleep ((useconds_t) delayMicroseconds (random));
        ASSERT_TRUE (worker.killNow()) << "the worker stopped by itself in round " << round;

        const auto contents = test::contentsOf (target);
        // The contents must equal one of the versions exactly. Their sizes differ widely, so a mix
        // of two versions cannot match.
        ASSERT_EQ (versions.count (contents), 1u) << "round " << round << ": " << contents.size() << " bytes: " << contents.substr (0, 40);
        ASSERT_TRUE (JsonReader::readFile (target).value.isObject()) << "round " << round;
        EXPECT_EQ (modeOf (target), (mode_t) 0600);
    }
}

INSTANTIATE_TEST_SUITE_P (BothDurabilities, AtomicFileKilled, ::testing::Values (Durability::flushed, Durability::renameOnly),
                          [] (const auto& info) { return info.param == Durability::flushed ? "flushed" : "renameOnly"; });

} // namespace
} // namespace VORLIX
