// Every writer of the system against writes that fail: the failure is reported and whatever
// stood at the path before is left byte for byte as it was.

#include "PersistenceTestSupport.h"
#include "persistence/AtomicFile.h"
#include "persistence/MemoStore.h"
#include "persistence/SettingsStore.h"
#include "persistence/StartupManager.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace VORLIX
{
namespace
{

/** One writer of the system: writes its new version of the file at `target`, true on success. */
struct Writer
{
    // Used as the test name suffix and in failure output.
    const char* name;
    // Relative to the test's temporary folder. Every path has at least two parent folders, which
    // the blocker test below needs.
    juce::String fileName;                                   // the writer's file below a case folder
    std::function<bool (const juce::File& target)> write;
};

// Lets GoogleTest print the writer's name in messages instead of the struct's raw bytes.
void PrintTo (const Writer& w, std::ostream* os) { *os << w.name; }

bool writeSettings (const juce::File& target)
{
    PersistentState state;
    state.settings.pinned = true;
    // A fresh store is built over `target` each time, so nothing carries over between calls.
    return SettingsStore (target).save (state);
}

bool writeMemos (const juce::File& target)
{
    MemoStore store (target);
    // The memo is longer than the 12-byte limit in AFullDisk, so its save must run into that
    // limit.
    store.setText ({ 2026, 3, 7 }, "a memo long enough to need more than a few bytes on disk");
    return store.save();
}

// The registration lives at $XDG_CONFIG_HOME/autostart/vorlixlabs.calendar.desktop.
bool writeStartup (const juce::File& target)
{
    // `target` is config/autostart/file, so two levels up is the folder to use as XDG_CONFIG_HOME.
    const auto configHome = target.getParentDirectory().getParentDirectory().getFullPathName();
    // Unset and empty both end up as an empty value after the restore below. The path rules in
    // StartupManagerTests give the default file for both.
    const std::string previous = std::getenv ("XDG_CONFIG_HOME") != nullptr ? std::getenv ("XDG_CONFIG_HOME") : "";
    setenv ("XDG_CONFIG_HOME", configHome.toRawUTF8(), 1);
    // The && means setLaunchAtStartup runs only when the computed registration path is `target`
    // itself. Otherwise the writer returns false without writing.
    const bool ok = StartupManager::registrationFile() == target && StartupManager::setLaunchAtStartup (true);
    setenv ("XDG_CONFIG_HOME", previous.c_str(), 1);
    return ok;
}

bool writeDirectly (const juce::File& target)
{
    // Writes through the temporary sibling with flushed durability, the same sibling that the
    // tests check is gone afterwards.
    return AtomicFile::write (target, test::tmpSibling (target), "new contents of the file", AtomicFile::Durability::flushed);
}

const Writer writers[] = {
    { "settings", "VORLIX/Core/vorlixlabs.calendar.json", writeSettings },
    { "memos", "VORLIX/Calendar/memos.json", writeMemos },
    { "startup", "config/autostart/vorlixlabs.calendar.desktop", writeStartup },
    { "atomic", "VORLIX/GhostLayout/occupancy.json", writeDirectly },
};

// Each failure test puts these bytes in the way and expects them unchanged afterwards.
const std::string previousContents = "previous contents, to be kept\n";

// Each test and writer pair gets a new temporary folder. `target` is only a path, and neither it
// nor its folders exist yet.
class FailingWrite : public ::testing::TestWithParam<Writer>
{
protected:
    test::TemporaryFolder folder;
    juce::File target = folder.file (GetParam().fileName);
};

TEST_P (FailingWrite, SucceedsWhenNothingIsInTheWay)
{
    test::putBytes (target, previousContents);
    ASSERT_TRUE (GetParam().write (target));
    // Success means the old bytes were replaced and the temporary sibling is gone.
    EXPECT_NE (test::contentsOf (target), previousContents);
    EXPECT_FALSE (test::tmpSibling (target).exists());
}

TEST_P (FailingWrite, AFolderStandingAtTheFile)
{
    // Writing the "inside" file makes `target` a folder with content, and that content must
    // survive the failed write.
    test::putBytes (target.getChildFile ("inside"), previousContents);
    EXPECT_FALSE (GetParam().write (target));
    EXPECT_EQ (test::contentsOf (target.getChildFile ("inside")), previousContents);
    EXPECT_FALSE (test::tmpSibling (target).exists());
}

TEST_P (FailingWrite, AFileStandingWhereAFolderMustBe)
{
    // Blocks first the parent folder and then the grandparent. Each case uses its own new folder
    // so that the first blocker cannot affect the second.
    for (auto blocker : { target.getParentDirectory(), target.getParentDirectory().getParentDirectory() })
    {
        test::TemporaryFolder caseFolder;
        const auto caseTarget = caseFolder.file (GetParam().fileName);
        // Recomputes the blocker's relative path under the case folder, so it stands at the same
        // place relative to caseTarget.
        const auto caseBlocker = caseFolder.file (blocker.getRelativePathFrom (folder.path()));
        test::putBytes (caseBlocker, previousContents);
        EXPECT_FALSE (GetParam().write (caseTarget)) << caseBlocker.getFullPathName();
        EXPECT_EQ (test::contentsOf (caseBlocker), previousContents);
    }
}

TEST_P (FailingWrite, AFolderStandingAtTheTemporaryFile)
{
    test::putBytes (target, previousContents);
    // A folder occupies the temporary path. The write must fail, leave the target untouched, and
    // leave that folder in place.
    ASSERT_TRUE (test::tmpSibling (target).createDirectory());
    EXPECT_FALSE (GetParam().write (target));
    EXPECT_EQ (test::contentsOf (target), previousContents);
    EXPECT_TRUE (test::tmpSibling (target).isDirectory());
}

TEST_P (FailingWrite, AFullDisk)
{
    test::putBytes (target, previousContents);
    // Runs the writer with a 12-byte file-size limit. An empty result means the writer crashed
    // instead of returning.
    const auto result = test::runWithFileSizeLimit (12, [this] { return GetParam().write (target); });
    ASSERT_TRUE (result.has_value()) << "the writer crashed";
    EXPECT_FALSE (*result);
    EXPECT_EQ (test::contentsOf (target), previousContents);
    EXPECT_FALSE (test::tmpSibling (target).exists());

    // With room again the next write goes through.
    EXPECT_TRUE (GetParam().write (target));
}

// The generator names each instance after the writer, for example
// EveryWriter/FailingWrite.AFullDisk/memos.
INSTANTIATE_TEST_SUITE_P (EveryWriter, FailingWrite, ::testing::ValuesIn (writers),
                          [] (const auto& info) { return std::string (info.param.name); });

// A failed save keeps the memo in memory. Once the blocking file is removed, a second save writes
// it, and a fresh store loads it back.
TEST (FailingWriteOfMemos, KeepsTheMemosInMemoryForTheNextSave)
{
    test::TemporaryFolder folder;
    const auto file = folder.file ("Calendar/memos.json");
    MemoStore store (file);
    store.setText ({ 2026, 3, 7 }, "survives");
    // A file at the parent folder's path makes the first save fail.
    test::putBytes (file.getParentDirectory(), "a file where the folder belongs");
    ASSERT_FALSE (store.save());

    // Removing the blocking file lets the next save create the folder and write the memo.
    ASSERT_TRUE (file.getParentDirectory().deleteFile());
    ASSERT_TRUE (store.save());
    MemoStore reloaded (file);
    reloaded.load();
    EXPECT_EQ (reloaded.textFor ({ 2026, 3, 7 }), "survives");
}

} // namespace
} // namespace VORLIX
