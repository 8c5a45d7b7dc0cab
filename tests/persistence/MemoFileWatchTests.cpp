// The memo file's watch: it hears every way a writer leaves new content under the file's name,
// and nothing else written next to it (a sync tool's conflict copies and temporary files).

#include "persistence/MemoFileWatch.h"
#include "PersistenceTestSupport.h"
#include "persistence/AtomicFile.h"

#include <gtest/gtest.h>

namespace VORLIX
{
namespace
{

// The memo file sits in a Calendar folder that does not exist yet; each test creates the folder
// itself, or deliberately does not.
class MemoFileWatchTest : public ::testing::Test
{
protected:
    test::TemporaryFolder folder;
    juce::File memoFile = folder.file ("Calendar/memos.json");
};

TEST_F (MemoFileWatchTest, HearsOnlyWritesThatNameTheMemoFile)
{
    ASSERT_TRUE (memoFile.getParentDirectory().createDirectory());
    // The folder exists before construction here, so the watch starts at once.
    MemoFileWatch watch (memoFile, nullptr);
    ASSERT_TRUE (watch.isWatching());
    // takeEvents reports whether anything was heard since the last call and clears it. A fresh
    // watch has heard nothing.
    EXPECT_FALSE (watch.takeEvents());

    // One way of writing near the memo file, and whether the watch must report it.
    struct Write
    {
        const char* what;
        std::function<bool()> write;
        bool heard;
    };
    const auto sibling = [this] (const char* name) { return memoFile.getSiblingFile (name); };
    // Only the first two name the memo file itself. The others are files a sync tool or editor
    // puts in the same folder, and they must stay silent.
    const std::vector<Write> writes {
        { "renamed over the file", [&] { return AtomicFile::write (memoFile, AtomicFile::sharedTemporaryFor (memoFile), "{}", AtomicFile::Durability::renameOnly); }, true },
        { "written in place", [&] { return test::putBytes (memoFile, "{}"); }, true },
        { "conflict copy", [&] { return test::putBytes (sibling ("memos.sync-conflict-20260307-101010-ABCDEFG.json"), "{}"); }, false },
        { "conflicted copy", [&] { return test::putBytes (sibling ("memos (conflicted copy 2026-03-07).json"), "{}"); }, false },
        { "backup copy", [&] { return test::putBytes (sibling ("memos.json.~1~"), "{}"); }, false },
        { "temporary file", [&] { return test::putBytes (sibling ("memos.json.tmp"), "{}"); }, false },
        { "other file", [&] { return test::putBytes (sibling ("settings.json"), "{}"); }, false },
    };
    // Each write is checked right after it happens, and a second takeEvents must be false. So one
    // write never counts twice, and an unheard write leaves nothing behind for the next case.
    for (const auto& w : writes)
    {
        SCOPED_TRACE (w.what);
        ASSERT_TRUE (w.write());
        EXPECT_EQ (watch.takeEvents(), w.heard);
        EXPECT_FALSE (watch.takeEvents());
    }
}

// Constructing a watch for a folder that does not yet exist gives a watch that is not watching. It
// begins only when watchIfPossible is called after the folder appears.
TEST_F (MemoFileWatchTest, StartsOnceTheFolderExists)
{
    MemoFileWatch watch (memoFile, nullptr);
    EXPECT_FALSE (watch.isWatching());

    ASSERT_TRUE (memoFile.getParentDirectory().createDirectory());
    watch.watchIfPossible();
    ASSERT_TRUE (watch.isWatching());
    ASSERT_TRUE (test::putBytes (memoFile, "{}"));
    EXPECT_TRUE (watch.takeEvents());
}

} // namespace
} // namespace VORLIX
