// The memo store: the white-space rule, the file's exact text and order, forgiving reading, a file
// whose content cannot be used being kept aside instead of overwritten, and a file that could not
// be read at all never being replaced.

#include "persistence/MemoStore.h"
#include "PersistenceTestSupport.h"
#include "persistence/JsonReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace VORLIX
{
namespace
{

using Entries = std::map<juce::String, juce::String>;

// Builds a juce::String from UTF-8 bytes, so that non-ASCII test texts compare as decoded
// characters and not as bytes read in another encoding.
juce::String u8 (const char* utf8) { return juce::String::fromUTF8 (utf8); }

// Each test gets its own temporary folder. The memo file sits two folders below it, so those
// folders exist only once a save creates them.
class MemoStoreFile : public ::testing::Test
{
protected:
    test::TemporaryFolder folder;
    // The initialiser uses `folder`, so `folder` must stay declared above `memoFile`; members are
    // built in declaration order.
    juce::File memoFile = folder.file ("VORLIX/Calendar/memos.json");

    // The files that a save set aside next to the memo file.
    juce::Array<juce::File> setAsideFiles() const
    {
        // Searches only this one folder, not below it. It matches files and folders alike, so a
        // folder with a set-aside name would also count.
        return memoFile.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "memos.json.unreadable-*");
    }

    // Writes the exact bytes given, then builds and loads a store over them. Every call rewrites
    // the same memo file, so a loop can feed it one text after another.
    MemoStore loadedFrom (const std::string& text) const
    {
        test::putBytes (memoFile, text);
        MemoStore store (memoFile);
        store.load();
        return store;
    }
};

TEST_F (MemoStoreFile, WithoutAFileStartsEmptyAndTheFirstSaveCreatesFolderAndFile)
{
    MemoStore store (memoFile);
    store.load();
    EXPECT_TRUE (store.entries().empty());
    // Loading with no file must not create the parent folders; only the save below may.
    EXPECT_FALSE (memoFile.getParentDirectory().exists());

    ASSERT_TRUE (store.save());
    // The exact text expected for a store with no memos: key order, spacing after colons and
    // commas, and an empty array.
    EXPECT_EQ (test::contentsOf (memoFile), R"({"schemaVersion": 1, "memos": []})");
    // The save leaves no temporary sibling next to the file.
    EXPECT_FALSE (test::tmpSibling (memoFile).exists());
    EXPECT_TRUE (setAsideFiles().isEmpty());

    struct stat info {};
    ASSERT_EQ (stat (memoFile.getFullPathName().toRawUTF8(), &info), 0);
    // Masks off the file type bits. 0600 means only the owner may read and write.
    EXPECT_EQ (info.st_mode & 0777, 0600u);
}

TEST_F (MemoStoreFile, WritesMemosInDateOrderWithTheirTextsExactly)
{
    MemoStore store (memoFile);
    // The three dates are set out of order (2026-01-05, then 2025-12-31, then 2026-01-04), so the
    // expected file order proves the memos are sorted by date and not kept in insertion order.
    store.setText ({ 2026, 1, 5 }, "dentist");
    store.setText ({ 2025, 12, 31 }, "  party\n");
    // Covers quote, backslash, tab and CR LF, which the expected text shows escaped, and non-ASCII
    // bytes, which it shows written as raw UTF-8 without escapes.
    store.setText ({ 2026, 1, 4 }, u8 ("say \"hi\" \\ caf\xC3\xA9 \xF0\x9F\x8E\x89\ttab\r\n"));
    ASSERT_TRUE (store.save());

    EXPECT_EQ (test::contentsOf (memoFile),
               "{\"schemaVersion\": 1, \"memos\": ["
               "{\"date\": \"2025-12-31\", \"text\": \"  party\\n\"}, "
               "{\"date\": \"2026-01-04\", \"text\": \"say \\\"hi\\\" \\\\ caf\xC3\xA9 \xF0\x9F\x8E\x89\\ttab\\r\\n\"}, "
               "{\"date\": \"2026-01-05\", \"text\": \"dentist\"}]}");

    MemoStore reloaded (memoFile);
    reloaded.load();
    EXPECT_EQ (reloaded.entries(), store.entries());
    EXPECT_EQ (reloaded.textFor ({ 2025, 12, 31 }), "  party\n");
    EXPECT_TRUE (reloaded.hasMemo ({ 2025, 12, 31 }));
}

TEST_F (MemoStoreFile, SetTextFollowsTheWhiteSpaceRuleAndIgnoresInvalidDates)
{
    // One row per call. The expected values describe the store after that call, not the call taken
    // alone.
    struct Step
    {
        CalendarDate date;
        juce::String text;
        bool expectStored;
        juce::String expectedText;
    };
    // All rows run against one store in order, so each row sees what earlier rows left. Row three
    // removes the March 7 memo that rows one and two stored, and row five removes the "x" from row
    // four.
    const Step steps[] = {
        { { 2026, 3, 7 }, "note", true, "note" },
        { { 2026, 3, 7 }, "  leading blanks and a break\n", true, "  leading blanks and a break\n" },
        { { 2026, 3, 7 }, " \n\t \r\n", false, "" },           // only white space removes the memo
        { { 2026, 3, 8 }, "x", true, "x" },
        { { 2026, 3, 8 }, "", false, "" },
        { { 2026, 4, 31 }, "no such day", false, "" },
        { { 2026, 13, 1 }, "no such month", false, "" },
        { { 2026, 0, 10 }, "month zero", false, "" },
        { { 2026, 5, 0 }, "day zero", false, "" },
        { { 2025, 2, 29 }, "not a leap year", false, "" },
        { { 2024, 2, 29 }, "leap day", true, "leap day" },
    };

    MemoStore store (memoFile);
    for (const auto& step : steps)
    {
        store.setText (step.date, step.text);
        EXPECT_EQ (store.hasMemo (step.date), step.expectStored) << step.text;
        EXPECT_EQ (store.textFor (step.date), step.expectedText) << step.text;
    }
    // Only the leap day survives the sequence. Keys are zero-padded "YYYY-MM-DD" strings.
    EXPECT_EQ (store.entries(), (Entries { { "2024-02-29", "leap day" } }));
    EXPECT_FALSE (memoFile.exists()); // setText never saves
}

TEST_F (MemoStoreFile, AWhiteSpaceTextDoesNotRemoveAnotherDaysMemo)
{
    MemoStore store (memoFile);
    store.setText ({ 2026, 3, 7 }, "keep");
    store.setText ({ 2026, 4, 31 }, " ");  // invalid date: must not touch anything
    // A blank text for a day that has no memo changes nothing.
    store.setText ({ 2026, 3, 8 }, " ");
    EXPECT_EQ (store.entries(), (Entries { { "2026-03-07", "keep" } }));
}

// One row of the reading table: a label, the exact file bytes, and the map that loading must
// produce.
struct LoadCase
{
    const char* name;
    std::string text;
    Entries expected;
};

// GoogleTest calls this to print a parameter, so a failing row reports its label instead of its
// raw bytes.
void PrintTo (const LoadCase& c, std::ostream* os) { *os << c.name; }

// Reuses the file fixture, so every row gets a fresh temporary folder and memo file.
class MemoStoreReading : public MemoStoreFile, public ::testing::WithParamInterface<LoadCase> {};

TEST_P (MemoStoreReading, KeepsWhatTheFileHolds)
{
    // `loadedFrom` writes this row's text, then loads it.
    const auto store = loadedFrom (GetParam().text);
    EXPECT_EQ (store.entries(), GetParam().expected);
}

// The rows' labels contain spaces and colons, which GoogleTest does not allow in test names, so
// rows are named by index: case0, case1, and so on.
INSTANTIATE_TEST_SUITE_P (
    Table, MemoStoreReading,
    ::testing::Values (
        LoadCase { "the same date twice: the later wins",
                   R"({"memos": [{"date": "2026-01-01", "text": "first"}, {"date": "2026-01-01", "text": "second"}]})",
                   { { "2026-01-01", "second" } } },
        LoadCase { "white-space texts dropped",
                   R"({"memos": [{"date": "2026-01-01", "text": " \n\r\n\t "}, {"date": "2026-01-02", "text": ""}, {"date": "2026-01-03"}]})", {} },
        LoadCase { "a blank later entry does not remove an earlier one",
                   R"({"memos": [{"date": "2026-01-01", "text": "kept"}, {"date": "2026-01-01", "text": "  "}]})",
                   { { "2026-01-01", "kept" } } },
        LoadCase { "elements that are no objects skipped",
                   R"({"memos": [1, "2026-01-01", null, [], {"date": "2026-01-02", "text": "ok"}]})",
                   { { "2026-01-02", "ok" } } },
        LoadCase { "numbers read as their digits",
                   R"({"memos": [{"date": 20260101, "text": 42}]})",
                   { { "20260101", "42" } } },
        LoadCase { "missing date kept under the empty key",
                   R"({"memos": [{"text": "orphan"}]})",
                   { { "", "orphan" } } },
        LoadCase { "malformed date kept as it is",
                   R"({"memos": [{"date": "7 March", "text": "odd"}]})",
                   { { "7 March", "odd" } } },
        LoadCase { "unknown members and schema ignored",
                   R"({"schemaVersion": 99, "other": {}, "memos": [{"date": "2026-01-01", "text": "a", "mood": "fine"}]})",
                   { { "2026-01-01", "a" } } },
        LoadCase { "objects and arrays read as empty text, never as an address",
                   R"({"memos": [{"date": "2026-01-01", "text": {"a": 1}}, {"date": "2026-01-02", "text": [1]}, {"date": {}, "text": "no day"}]})",
                   { { "", "no day" } } },
        LoadCase { "order in the file does not matter",
                   R"({"memos": [{"date": "2026-02-01", "text": "b"}, {"date": "2025-02-01", "text": "a"}]})",
                   { { "2025-02-01", "a" }, { "2026-02-01", "b" } } },
        LoadCase { "huge numbers read as their text",
                   R"({"memos": [{"date": "2026-01-01", "text": 1e308}, {"date": "2026-01-02", "text": -99999999999999999999}]})",
                   { { "2026-01-01", "1.0e308" }, { "2026-01-02", "-1.0e20" } } }, // the framework's number text
        LoadCase { "escapes and UTF-8 decoded",
                   "{\"memos\": [{\"date\": \"2026-01-01\", \"text\": \"\\u00e9\\ud83c\\udf89 \xC3\xA9\\n\"}]}",
                   { { "2026-01-01", juce::String::fromUTF8 ("\xC3\xA9\xF0\x9F\x8E\x89 \xC3\xA9\n") } } }),
    [] (const auto& info) { return "case" + std::to_string (info.index); });

TEST_F (MemoStoreFile, AFileThatCannotBeReadIsKeptAsideBeforeTheFirstSave)
{
    // Each text is unusable in a different way: broken syntax, the wrong top-level type, a wrong
    // or missing "memos" member, bytes that are not text, no content, nesting 100000 levels deep,
    // and a bare NaN, which JSON does not allow.
    const std::pair<const char*, std::string> cases[] = {
        { "malformed", R"({"memos": [{"date": "2026-01-01", "text": "lost?"})" },
        { "top-level array", R"([{"date": "2026-01-01", "text": "x"}])" },
        { "memos not an array", R"({"schemaVersion": 1, "memos": {"2026-01-01": "x"}})" },
        { "memos missing", R"({"schemaVersion": 1, "notes": []})" },
        { "binary garbage", std::string ("\x00\x9f\x92\x96\xff{", 6) },
        { "white space only", " \n" },
        { "deep nesting", "{\"memos\": " + std::string (100000, '[') },
        { "NaN-like numbers", R"({"memos": [{"date": "2026-01-01", "text": NaN}]})" },
    };

    for (const auto& [name, text] : cases)
    {
        // A folder per case keeps one case's set-aside file from being counted in the next.
        test::TemporaryFolder caseFolder;
        const auto file = caseFolder.file ("memos.json");
        test::putBytes (file, text);

        MemoStore store (file);
        store.load();
        EXPECT_TRUE (store.entries().empty()) << name;
        // Loading only reads. Nothing is set aside or rewritten until a save.
        EXPECT_EQ (test::contentsOf (file), text) << name << ": loading must not touch the file";

        store.setText ({ 2026, 3, 7 }, "new memo");
        ASSERT_TRUE (store.save()) << name;

        // Only files count here. Exactly one must appear, holding the unusable bytes unchanged.
        const auto aside = caseFolder.path().findChildFiles (juce::File::findFiles, false, "memos.json.unreadable-*");
        ASSERT_EQ (aside.size(), 1) << name;
        EXPECT_EQ (test::contentsOf (aside[0]), text) << name;
        // The new file holds only the memo typed after loading; nothing from the unusable text is
        // carried over.
        EXPECT_EQ (test::contentsOf (file), R"({"schemaVersion": 1, "memos": [{"date": "2026-03-07", "text": "new memo"}]})") << name;

        // Once kept aside, later saves just write.
        ASSERT_TRUE (store.save()) << name;
        // The second save must not set the file aside again, because it now holds the store's own
        // output.
        EXPECT_EQ (caseFolder.path().findChildFiles (juce::File::findFiles, false, "memos.json.unreadable-*").size(), 1) << name;
    }
}

/** Runs `action` while the process has no file handle left, so that every open fails with EMFILE. */
void withNoFileHandleLeft (const std::function<void()>& action)
{
    // The soft limit is capped at 1024 before the descriptors are used up. An unlimited or very
    // large limit would make the dup loop take far too long.
    rlimit original {};
    ASSERT_EQ (getrlimit (RLIMIT_NOFILE, &original), 0);
    rlimit lowered = original;
    lowered.rlim_cur = std::min<rlim_t> (original.rlim_cur, 1024);
    ASSERT_EQ (setrlimit (RLIMIT_NOFILE, &lowered), 0);

    std::vector<int> taken;
    // Duplicates stderr until dup fails. Each success uses one more descriptor.
    for (int fd; (fd = dup (STDERR_FILENO)) >= 0;)
        taken.push_back (fd);
    // Read right after the failing dup, so that running out of descriptors is told apart from any
    // other failure of dup.
    const bool exhausted = errno == EMFILE;
    // `action` runs only while no descriptor is free; otherwise the case would not test what it
    // claims.
    if (exhausted)
        action();

    // The descriptors are closed and the limit restored before the final assertion. A failed
    // ASSERT returns from this helper, so placing it earlier would leave the process with no
    // descriptors.
    for (const int fd : taken)
        close (fd);
    setrlimit (RLIMIT_NOFILE, &original);
    ASSERT_TRUE (exhausted);
}

TEST_F (MemoStoreFile, AFileThatCouldNotBeReadIsNeverReplaced)
{
    // The file is valid and holds a real memo, so refusing to save is the only way to keep it
    // intact.
    const std::string document = R"({"schemaVersion": 1, "memos": [{"date": "2026-01-01", "text": "the user's memo"}]})";
    using Action = std::function<void()>;
    // `limit` is passed to the store's constructor. `whileUnreadable` wraps both the load and the
    // later saves, so each case fails in the same way each time.
    struct Case { const char* name; juce::int64 limit; std::function<void (const Action&)> whileUnreadable; };
    const Case cases[] = {
        { "larger than the limit", (juce::int64) document.size() - 1, [] (const Action& a) { a(); } },
        { "no file handle left", MemoStore::maximumFileSize, [] (const Action& a) { withNoFileHandleLeft (a); } },
    };

    for (const auto& c : cases)
    {
        test::TemporaryFolder caseFolder;
        const auto file = caseFolder.file ("memos.json");
        test::putBytes (file, document);

        // Builds the store with this case's size limit.
        MemoStore store (file, c.limit);
        c.whileUnreadable ([&] { store.load(); });
        EXPECT_TRUE (store.entries().empty()) << c.name;
        EXPECT_TRUE (store.refusesToSave()) << c.name;

        store.setText ({ 2026, 3, 7 }, "typed meanwhile");
        // Both start as true, so the expectations below fail if the wrapped action never ran.
        bool saved[2] = { true, true };
        c.whileUnreadable ([&] { saved[0] = store.save(); saved[1] = store.save(); });
        EXPECT_FALSE (saved[0]) << c.name;
        EXPECT_FALSE (saved[1]) << c.name << ": also when tried again";
        EXPECT_TRUE (store.refusesToSave()) << c.name;
        EXPECT_EQ (test::contentsOf (file), document) << c.name;
        // The memo file must be the folder's only child: no temporary file and no set-aside copy.
        EXPECT_EQ (caseFolder.path().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << c.name << ": nothing set aside";
    }
}

TEST_F (MemoStoreFile, AFileReadableAgainIsTakenInBeneathTheDaysEditedMeanwhile)
{
    // The file holds three dates. The edits below overwrite one of them, blank another, and add a
    // fourth.
    test::putBytes (memoFile, R"({"schemaVersion": 1, "memos": [)"
                              R"({"date": "2026-01-01", "text": "from the file"}, )"
                              R"({"date": "2026-01-02", "text": "overwritten"}, )"
                              R"({"date": "2026-01-03", "text": "erased"}]})");
    MemoStore store (memoFile);
    // Only the load runs without free descriptors. The save below runs normally and must read the
    // file again.
    withNoFileHandleLeft ([&] { store.load(); });
    ASSERT_TRUE (store.refusesToSave());
    // The count is compared after the save to prove the save read the file again.
    const auto readsBefore = store.getFileReadCount();

    // Days edited while the file could not be read: what the user typed there wins.
    store.setText ({ 2026, 1, 2 }, "typed over");
    store.setText ({ 2026, 1, 3 }, "typed");
    // Blanking a day counts as an edit. The file's "erased" for January 3 must not return, even
    // though the day ends up empty.
    store.setText ({ 2026, 1, 3 }, " ");
    store.setText ({ 2026, 3, 7 }, "new");
    ASSERT_TRUE (store.save());

    EXPECT_FALSE (store.refusesToSave());
    EXPECT_NE (store.getFileReadCount(), readsBefore);
    // Trace of the merge: January 1 comes from the file, January 2 from the typed text, January 3
    // is gone because of the blank edit, and March 7 is new.
    const Entries expected { { "2026-01-01", "from the file" }, { "2026-01-02", "typed over" }, { "2026-03-07", "new" } };
    EXPECT_EQ (store.entries(), expected);
    MemoStore reloaded (memoFile);
    reloaded.load();
    EXPECT_EQ (reloaded.entries(), expected);
    // The file was readable when saved, so nothing is set aside.
    EXPECT_TRUE (setAsideFiles().isEmpty());
}

TEST_F (MemoStoreFile, ReadsFilesFarLargerThanAnyoneTypesUpToItsLimit)
{
    // The store's own limit is at least 1 GiB (1 << 30 bytes).
    static_assert (MemoStore::maximumFileSize >= (juce::int64 (1) << 30));

    // A document followed by zeros up to a size beyond the limit of the shared files' reader; the
    // reader ignores what follows the document, and the zeros take no disk space.
    const std::string document = R"({"schemaVersion": 1, "memos": [{"date": "2026-01-01", "text": "kept"}]})";
    test::putBytes (memoFile, document);
    // One byte beyond `JsonReader::maximumFileSize`, so the file exceeds that reader's limit but
    // not the store's.
    const auto size = JsonReader::maximumFileSize + 1;
    // Truncating to a larger size extends the file with zero bytes after the document.
    ASSERT_EQ (truncate (memoFile.getFullPathName().toRawUTF8(), (off_t) size), 0);

    MemoStore store (memoFile);
    store.load();
    EXPECT_EQ (store.entries(), (Entries { { "2026-01-01", "kept" } }));
    EXPECT_FALSE (store.refusesToSave());
}

TEST_F (MemoStoreFile, NeverWritesAFileLargerThanItReads)
{
    const std::string document = R"({"schemaVersion": 1, "memos": [{"date": "2026-01-01", "text": "old"}]})";
    test::putBytes (memoFile, document);
    // A limit ten bytes above the current file size.
    const auto limit = (juce::int64) document.size() + 10;

    MemoStore store (memoFile, limit);
    store.load();
    store.setText ({ 2026, 1, 1 }, "a text long enough to cross the limit");
    // The longer text would make the written document exceed the limit, so the save fails and
    // leaves the old file in place.
    EXPECT_FALSE (store.save());
    EXPECT_EQ (test::contentsOf (memoFile), document);

    store.setText ({ 2026, 1, 1 }, "new");
    // "new" is as long as "old", so the output is exactly `document.size()` bytes, within the
    // limit.
    ASSERT_TRUE (store.save());
    EXPECT_EQ (test::contentsOf (memoFile), R"({"schemaVersion": 1, "memos": [{"date": "2026-01-01", "text": "new"}]})");
    EXPECT_TRUE (setAsideFiles().isEmpty());
}

TEST_F (MemoStoreFile, InvalidTextIsKeptAsideOnceBeforeTheFirstSaveChangesIt)
{
    // Each text parses but holds text that is not valid: a stray non-UTF-8 byte, a UTF-8 sequence
    // cut short, and an escape for half of a surrogate pair.
    const std::pair<const char*, std::string> cases[] = {
        { "invalid UTF-8 byte", "{\"memos\": [{\"date\": \"2026-01-01\", \"text\": \"caf\xE9 au lait\"}]}" },
        { "truncated sequence", "{\"memos\": [{\"date\": \"2026-01-01\", \"text\": \"a\xF0\x9F\x8E b\"}]}" },
        { "lone surrogate escape", R"({"memos": [{"date": "2026-01-01", "text": "x\ud800y"}]})" },
    };

    for (const auto& [name, text] : cases)
    {
        test::TemporaryFolder caseFolder;
        const auto file = caseFolder.file ("memos.json");
        test::putBytes (file, text);

        MemoStore store (file);
        store.load();
        ASSERT_EQ (store.entries().size(), 1u) << name << ": the memo is shown, with U+FFFD for what was invalid";
        EXPECT_TRUE (store.textFor ({ 2026, 1, 1 }).containsChar (0xfffd)) << name;
        EXPECT_FALSE (store.refusesToSave()) << name;

        store.setText ({ 2026, 3, 7 }, "new memo");
        ASSERT_TRUE (store.save()) << name;
        // Saves twice, so the check below can show the original is kept aside only once.
        ASSERT_TRUE (store.save()) << name;

        const auto aside = caseFolder.path().findChildFiles (juce::File::findFiles, false, "memos.json.unreadable-*");
        ASSERT_EQ (aside.size(), 1) << name << ": kept once";
        // The set-aside name both has the shared "unreadable-" prefix and ends in ".invalid-text".
        EXPECT_TRUE (aside[0].getFileName().endsWith (".invalid-text")) << aside[0].getFileName();
        EXPECT_EQ (test::contentsOf (aside[0]), text) << name;

        MemoStore reloaded (file);
        reloaded.load();
        // Reloading the saved file gives the same map, replacement characters included.
        EXPECT_EQ (reloaded.entries(), store.entries()) << name;
    }
}

TEST_F (MemoStoreFile, AFolderAtThePathIsLeftAloneAndSavesFailWhileItIsThere)
{
    // A folder, not a file, sits at the memo file's path, and it holds content of its own.
    ASSERT_TRUE (memoFile.createDirectory());
    test::putBytes (memoFile.getChildFile ("inside.txt"), "precious");

    MemoStore store (memoFile);
    store.load();
    EXPECT_TRUE (store.entries().empty());
    store.setText ({ 2026, 3, 7 }, "kept in memory");
    EXPECT_FALSE (store.save());

    // A folder at the path is neither set aside nor removed.
    EXPECT_TRUE (setAsideFiles().isEmpty());
    EXPECT_TRUE (memoFile.isDirectory());
    EXPECT_EQ (test::contentsOf (memoFile.getChildFile ("inside.txt")), "precious");
    EXPECT_EQ (store.textFor ({ 2026, 3, 7 }), "kept in memory");

    // Once the folder is gone, the next save writes everything.
    ASSERT_TRUE (memoFile.deleteRecursively());
    ASSERT_TRUE (store.save());
    EXPECT_EQ (test::contentsOf (memoFile), R"({"schemaVersion": 1, "memos": [{"date": "2026-03-07", "text": "kept in memory"}]})");
}

TEST_F (MemoStoreFile, ReadableAndEmptyFilesAreNotKeptAside)
{
    // An empty file, a file with no memos, and a file with one memo: none of them counts as
    // unusable.
    for (const std::string& text : { std::string(), std::string (R"({"schemaVersion": 1, "memos": []})"),
                                    std::string (R"({"memos": [{"date": "2026-01-01", "text": "a"}]})") })
    {
        auto store = loadedFrom (text);
        ASSERT_TRUE (store.save());
        EXPECT_TRUE (setAsideFiles().isEmpty()) << text;
    }
}

// The collision is staged with files named for the current second and the next one.
TEST_F (MemoStoreFile, NeverOverwritesAFileKeptAsideEarlier)
{
    // Earlier unreadable files kept aside under the names this second and the next would get.
    const auto now = juce::Time::getCurrentTime();
    juce::StringArray takenSeconds;
    for (const auto& t : { now, now + juce::RelativeTime::seconds (1.0) })
    {
        // Uses the same timestamp format as the set-aside names, so these names are the ones a
        // save in either second would choose.
        takenSeconds.add (t.formatted ("%Y%m%d-%H%M%S"));
        test::putBytes (memoFile.getSiblingFile ("memos.json.unreadable-" + takenSeconds.getReference (takenSeconds.size() - 1)), "earlier");
    }

    // "{broken" is unusable, so the save below must set it aside under a name that is not yet
    // taken.
    auto store = loadedFrom ("{broken");
    ASSERT_TRUE (store.save());
    // Had the save come two seconds later, its name would have been free and nothing collided.
    ASSERT_TRUE (takenSeconds.contains (juce::Time::getCurrentTime().formatted ("%Y%m%d-%H%M%S")))
        << "the save ran after both taken names' seconds had passed";

    std::multiset<std::string> contents;
    for (const auto& f : setAsideFiles())
        contents.insert (test::contentsOf (f));
    // A multiset, because both earlier files hold the same text. All three contents must still be
    // present.
    EXPECT_EQ (contents, (std::multiset<std::string> { "earlier", "earlier", "{broken" }));
}

TEST_F (MemoStoreFile, EveryCutOfADocumentReadsAsNoMemosAtAll)
{
    // The writer's own output serves as the full document, so every prefix below is a real cut of
    // a saved file.
    MemoStore writer (memoFile);
    writer.setText ({ 2026, 1, 1 }, "one");
    writer.setText ({ 2026, 1, 2 }, "two");
    ASSERT_TRUE (writer.save());
    const auto full = test::contentsOf (memoFile);

    // Every length from 0 (an empty file) up to one byte short. The ASSERT stops at the first cut
    // that yields memos.
    for (size_t length = 0; length < full.size(); ++length)
        ASSERT_TRUE (loadedFrom (full.substr (0, length)).entries().empty()) << length;
    // Only the complete document gives back the memos.
    EXPECT_EQ (loadedFrom (full).entries(), writer.entries());
}

TEST_F (MemoStoreFile, LoadReplacesWhatWasInMemory)
{
    MemoStore store (memoFile);
    store.setText ({ 2026, 1, 1 }, "unsaved");
    test::putBytes (memoFile, R"({"memos": [{"date": "2026-02-02", "text": "saved"}]})");
    // The unsaved memo disappears. Load replaces the in-memory map rather than merging into it.
    store.load();
    EXPECT_EQ (store.entries(), (Entries { { "2026-02-02", "saved" } }));
}

} // namespace
} // namespace VORLIX
