// The memo store shares its file with another writer (a second store, a sync tool, a hand edit):
// whatever either side typed between or during the other's edits survives every save.

#include "persistence/MemoStore.h"
#include "PersistenceTestSupport.h"
#include "persistence/MemoMerge.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <map>
#include <sys/stat.h>

namespace VORLIX
{
namespace
{

using Entries = std::map<juce::String, juce::String>;

// The memo file lies two folders deep inside a temporary folder.
class MemoStoreOutsideChange : public ::testing::Test
{
protected:
    test::TemporaryFolder folder;
    juce::File memoFile = folder.file ("VORLIX/Calendar/memos.json");

    // Writes names and texts without escaping, so test memos must not contain quotes, backslashes
    // or control characters.
    static std::string document (const Entries& memos)
    {
        std::string text = R"({"schemaVersion": 1, "memos": [)";
        const char* separator = "";
        for (const auto& [date, memo] : memos)
        {
            text += separator + std::string (R"({"date": ")") + date.toStdString() + R"(", "text": ")" + memo.toStdString() + R"("})";
            separator = ", ";
        }
        return text + "]}";
    }

    // Reads the file through a fresh store, so the check sees what is on disk, not what any test
    // store holds.
    Entries inFile() const
    {
        MemoStore reader (memoFile);
        reader.load();
        return reader.entries();
    }

    // Writes the file first, then loads a new store from it, so the store's base matches the disk.
    MemoStore loadedWith (const Entries& memos) const
    {
        test::putBytes (memoFile, document (memos));
        MemoStore store (memoFile);
        store.load();
        return store;
    }
};

// Each save merges with what the other store wrote since its own last read. Saves that alternate
// therefore lose none of the four days.
TEST_F (MemoStoreOutsideChange, TwoStoresSavingInTurnKeepEachOthersDays)
{
    auto here = loadedWith ({ { "2026-01-01", "shared" } });
    MemoStore there (memoFile);
    there.load();

    there.setText ({ 2026, 1, 2 }, "typed there");
    ASSERT_TRUE (there.save());
    here.setText ({ 2026, 1, 3 }, "typed here");
    ASSERT_TRUE (here.save());
    there.setText ({ 2026, 1, 4 }, "typed there later");
    ASSERT_TRUE (there.save());

    const Entries expected { { "2026-01-01", "shared" },
                             { "2026-01-02", "typed there" },
                             { "2026-01-03", "typed here" },
                             { "2026-01-04", "typed there later" } };
    EXPECT_EQ (inFile(), expected);
    EXPECT_EQ (there.entries(), expected);
    // The store that saved first learns the other's days at its next save or change check.
    EXPECT_TRUE (here.takeInOutsideChange());
    EXPECT_EQ (here.entries(), expected);
}

// here saves after there, so its version of the day comes first around the marker.
TEST_F (MemoStoreOutsideChange, ADayEditedOnBothSidesKeepsBothTextsOursFirst)
{
    auto here = loadedWith ({ { "2026-02-01", "plan" } });
    MemoStore there (memoFile);
    there.load();

    there.setText ({ 2026, 2, 1 }, "plan B");
    ASSERT_TRUE (there.save());
    here.setText ({ 2026, 2, 1 }, "plan A");
    ASSERT_TRUE (here.save());

    const auto both = "plan A\n" + juce::String (MemoMerge::conflictMarker) + "\nplan B";
    EXPECT_EQ (here.textFor ({ 2026, 2, 1 }), both);
    EXPECT_EQ (inFile(), (Entries { { "2026-02-01", both } }));

    // The other side, with nothing new on that day, takes the joined text instead of writing its own back.
    there.setText ({ 2026, 2, 2 }, "more");
    // Saving after a change on another day must leave the joined text as it is in the file.
    ASSERT_TRUE (there.save());
    EXPECT_EQ (inFile(), (Entries { { "2026-02-01", both }, { "2026-02-02", "more" } }));
}

// The file loses 03-01 outside the store while the store clears 03-02. Setting empty text acts as
// a deletion, and the merge keeps both deletions.
TEST_F (MemoStoreOutsideChange, DeletionsOnEitherSideOfDaysTheOtherLeftAloneAreKept)
{
    auto here = loadedWith ({ { "2026-03-01", "goes there" }, { "2026-03-02", "goes here" }, { "2026-03-03", "stays" } });
    test::putBytes (memoFile, document ({ { "2026-03-02", "goes here" }, { "2026-03-03", "stays" } }));

    here.setText ({ 2026, 3, 2 }, "");
    ASSERT_TRUE (here.save());
    EXPECT_EQ (inFile(), (Entries { { "2026-03-03", "stays" } }));
    EXPECT_EQ (here.entries(), inFile());
}

TEST_F (MemoStoreOutsideChange, ARewriteInPlaceToTheSameSizeRightAfterASaveIsNoticed)
{
    // Same inode, same size, and the modification time that a coarse file-system clock had not
    // moved on from (put back here, so that the stamp is the same): only the content tells.
    auto here = loadedWith ({});
    here.setText ({ 2026, 4, 1 }, "aaaa");
    ASSERT_TRUE (here.save());
    // The times recorded right after the save are put back after the rewrite, so only the file's
    // bytes differ.
    struct stat saved {};
    ASSERT_EQ (::stat (memoFile.getFullPathName().toRawUTF8(), &saved), 0);
    auto rewritten = test::contentsOf (memoFile);
    // Replacing four characters with four others keeps the size the same.
    rewritten.replace (rewritten.find ("aaaa"), 4, "bbbb");
    ASSERT_TRUE (test::putBytes (memoFile, rewritten));
    // utimensat takes access time first, then modification time.
    const timespec times[2] { saved.st_atim, saved.st_mtim };
    ASSERT_EQ (::utimensat (AT_FDCWD, memoFile.getFullPathName().toRawUTF8(), times, 0), 0);

    here.setText ({ 2026, 4, 2 }, "next");
    ASSERT_TRUE (here.save());
    EXPECT_EQ (inFile(), (Entries { { "2026-04-01", "bbbb" }, { "2026-04-02", "next" } }));
}

// A rewrite that holds the same memos is reported as no change and leaves the read count
// unchanged. A real edit raises the count, replaces the entries, and is reported only once.
TEST_F (MemoStoreOutsideChange, TakesInAChangeWhileIdleAndReportsOnlyRealChanges)
{
    auto here = loadedWith ({ { "2026-05-01", "one" } });
    const auto reads = here.getFileReadCount();
    EXPECT_FALSE (here.takeInOutsideChange());

    // Written again with the same memos (another order of keys, other spacing): nothing to show.
    test::putBytes (memoFile, R"({"memos": [ {"text": "one", "date": "2026-05-01"} ], "schemaVersion": 1})");
    EXPECT_FALSE (here.takeInOutsideChange());
    EXPECT_EQ (here.getFileReadCount(), reads);

    test::putBytes (memoFile, document ({ { "2026-05-01", "one, edited by hand" }, { "2026-05-02", "two" } }));
    EXPECT_TRUE (here.takeInOutsideChange());
    EXPECT_NE (here.getFileReadCount(), reads);
    EXPECT_EQ (here.entries(), (Entries { { "2026-05-01", "one, edited by hand" }, { "2026-05-02", "two" } }));
    EXPECT_FALSE (here.takeInOutsideChange());
}

// A missing or empty file on disk is not taken as a deletion of every memo: the store's days
// survive and are written back.
TEST_F (MemoStoreOutsideChange, AFileThatWentOrWasEmptiedMeanwhileLosesNoMemo)
{
    for (const bool remove : { true, false })
    {
        SCOPED_TRACE (remove ? "removed" : "emptied");
        auto here = loadedWith ({ { "2026-06-01", "kept" } });
        if (remove)
            ASSERT_TRUE (memoFile.deleteFile());
        else
            ASSERT_TRUE (test::putBytes (memoFile, ""));

        EXPECT_FALSE (here.takeInOutsideChange());
        here.setText ({ 2026, 6, 2 }, "new");
        ASSERT_TRUE (here.save());
        EXPECT_EQ (inFile(), (Entries { { "2026-06-01", "kept" }, { "2026-06-02", "new" } }));
    }
}

// A file that is not a document is moved aside once under a name starting
// "memos.json.unreadable-", and the store's memos replace it.
TEST_F (MemoStoreOutsideChange, ANonDocumentWrittenMeanwhileIsKeptAsideAndOursWritten)
{
    auto here = loadedWith ({ { "2026-07-01", "mine" } });
    test::putBytes (memoFile, "half a docu");
    here.setText ({ 2026, 7, 2 }, "more");

    // Saves that fail (a folder stands at the temporary file) leave the file in place and keep
    // one copy aside, not one per retry.
    ASSERT_TRUE (test::tmpSibling (memoFile).createDirectory());
    EXPECT_FALSE (here.save());
    EXPECT_FALSE (here.save());
    EXPECT_EQ (test::contentsOf (memoFile), "half a docu");
    ASSERT_TRUE (test::tmpSibling (memoFile).deleteRecursively());
    ASSERT_TRUE (here.save());

    EXPECT_EQ (inFile(), (Entries { { "2026-07-01", "mine" }, { "2026-07-02", "more" } }));
    const auto aside = memoFile.getParentDirectory().findChildFiles (juce::File::findFiles, false, "memos.json.unreadable-*");
    ASSERT_EQ (aside.size(), 1);
    EXPECT_EQ (test::contentsOf (aside[0]), "half a docu");
}

// The second constructor argument is 400. The test relies on the 500-character memo making the
// file one this store cannot read, so a save fails and leaves the file as it is. Once the file
// shrinks, the next save reads and merges it.
TEST_F (MemoStoreOutsideChange, AChangedFileThatCannotBeReadIsNotReplacedUntilItCanBe)
{
    const auto small = document ({ { "2026-08-01", "x" } });
    test::putBytes (memoFile, small);
    MemoStore here (memoFile, 400);
    here.load();

    const auto tooLarge = document ({ { "2026-08-01", "x" }, { "2026-08-02", std::string (500, 'y') } });
    test::putBytes (memoFile, tooLarge);
    here.setText ({ 2026, 8, 3 }, "typed");
    EXPECT_FALSE (here.save());
    EXPECT_EQ (test::contentsOf (memoFile), tooLarge);

    test::putBytes (memoFile, document ({ { "2026-08-01", "x" }, { "2026-08-02", "shorter" } }));
    ASSERT_TRUE (here.save());
    EXPECT_EQ (inFile(), (Entries { { "2026-08-01", "x" }, { "2026-08-02", "shorter" }, { "2026-08-03", "typed" } }));
}

} // namespace
} // namespace VORLIX
