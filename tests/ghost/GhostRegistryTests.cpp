/*
 * Exercises the registry that lets separate windows share two JSON files in one layout folder:
 * occupancy.json for ghost placements and visible-occupancy-v2.json for full windows, each guarded
 * by its own named lock. The fixture gives every registry a clock that reads the test's now, plus
 * a reader registry that seeds and reads the raw files. Single-process tests cover the exact write
 * format, writes through temporary siblings, lenient and bounded reading, three-second pruning,
 * placement 12 px clear of others, heartbeat throttling, hover arbitration, release and lock
 * failures. The last class runs RegistryWorker child processes against the same files.
 */
#include "ghost/GhostRegistry.h"
#include "support/ChildProcess.h"
#include "support/FileWriteCounter.h"
#include "support/StoppedLockHolder.h"
#include "support/TemporaryFolder.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <climits>
#include <limits.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace VORLIX
{
namespace
{

using Rect = juce::Rectangle<int>;
using test::ChildProcess;
using test::waitUntil;

// Work area passed to every claim and reflow, and the rectangle every placed ghost must stay
// inside.
const Rect screen { 0, 0, 1920, 1080 };
// Owner of every registry the tests make unless another is named. The other owners below are peers
// whose entries must be kept or avoided.
const juce::String self = "vorlixlabs.calendar-00000000000000000000000000000001";
const juce::String other = "vorlixlabs.notes-00000000000000000000000000000002";
const juce::String third = "vorlixlabs.clock-00000000000000000000000000000003";
// Byte-wise, `lower` sorts before `self`, and `self` before `third` and `other`.
const juce::String lower = "vorlixlabs.atlas-00000000000000000000000000000004";

// Arguments follow the entry's field order: owner, bounds, updatedAt, order, pid, kind. The kind
// is ghost unless given.
OccupancyEntry entry (const juce::String& owner, Rect bounds, double updatedAt, double order, juce::int64 pid,
                      OccupancyKind kind = OccupancyKind::ghost)
{
    return { owner, bounds, updatedAt, order, pid, kind };
}

// The test process itself, so an entry carrying this pid belongs to a running process for the
// whole test.
juce::int64 livePid()
{
    return getpid();
}

// The pid of a process that has exited and been reaped.
juce::int64 deadPid()
{
    // Waiting for the worker to exit means the returned pid has been reaped before use. If the
    // worker cannot start the result is -1, which the pruning rules also treat as dead.
    ChildProcess worker;
    if (! worker.startWorker ("RegistryWorker", {}))
        return -1;
    const auto pid = worker.pid();
    worker.waitForExit();
    return pid;
}

class GhostRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = scratch.path();
        ASSERT_TRUE (root.isDirectory());
        layout = root.getChildFile ("GhostLayout");
        locks = root.getChildFile ("locks");
        // The reader owns no entries. Tests seed and inspect the files through it, so file
        // contents are checked as another process would read them.
        reader = makeRegistry ("reader-only");
    }

    void TearDown() override
    {
        // The reader is released before the scratch folder holding the files is removed.
        reader.reset();
    }

    std::unique_ptr<GhostRegistry> makeRegistry (const juce::String& owner)
    {
        // The clock lambda reads now on each call, so a test moves time by assigning now between
        // registry calls. Times are in seconds, as the 3 s and 0.8 s steps below show.
        return std::make_unique<GhostRegistry> (owner, layout, locks, [this] { return now; });
    }

    juce::File ghostFile() const { return layout.getChildFile ("occupancy.json"); }
    juce::File visibleFile() const { return layout.getChildFile ("visible-occupancy-v2.json"); }
    std::vector<OccupancyEntry> ghostEntries() const { return reader->readEntries (ghostFile()); }
    std::vector<OccupancyEntry> visibleEntries() const { return reader->readEntries (visibleFile()); }

    // Seeding goes through the same writer the registry uses, so seeded files have the exact
    // one-line format.
    void writeGhostEntries (const std::vector<OccupancyEntry>& entries) { ASSERT_TRUE (reader->writeEntries (ghostFile(), entries)); }
    void writeVisibleEntries (const std::vector<OccupancyEntry>& entries) { ASSERT_TRUE (reader->writeEntries (visibleFile(), entries)); }

    // Keeps only the given owner's entries, in file order.
    static std::vector<OccupancyEntry> entriesOf (const std::vector<OccupancyEntry>& entries, const juce::String& owner)
    {
        std::vector<OccupancyEntry> result;
        for (const auto& e : entries)
            if (e.owner == owner)
                result.push_back (e);
        return result;
    }

    test::TemporaryFolder scratch;
    juce::File root, layout, locks;
    // The starting clock, in seconds; the ages in the cases below are subtracted from it.
    double now = 1000.0;
    std::unique_ptr<GhostRegistry> reader;
};

// Compares all six fields; doubles use DOUBLE_EQ, which allows a few units in the last place.
void expectSameEntry (const OccupancyEntry& actual, const OccupancyEntry& expected)
{
    EXPECT_EQ (actual.owner, expected.owner);
    EXPECT_EQ (actual.bounds, expected.bounds) << actual.bounds.toString();
    EXPECT_DOUBLE_EQ (actual.updatedAt, expected.updatedAt);
    EXPECT_DOUBLE_EQ (actual.order, expected.order);
    EXPECT_EQ (actual.pid, expected.pid);
    EXPECT_EQ (actual.kind, expected.kind);
}

//==============================================================================
TEST_F (GhostRegistryTest, WritesTheExactOneLineFormat)
{
    // Three entries cover negative coordinates, every kind and an owner holding quotes.
    writeGhostEntries ({ entry (self, { 10, -20, 320, 350 }, 1000.5, 999.25, 4321),
                         entry (other, { -1280, 0, 640, 700 }, 1000.0, 12.0, 7, OccupancyKind::pinned),
                         entry ("a \"quoted\" owner", { 0, 0, 1, 1 }, 0.125, 0.0, 0, OccupancyKind::visible) });

    // Integers are written bare, while updatedAt and order always carry a fraction, so 12.0 and
    // 0.0 stay doubles. Quotes in the owner are escaped, and kinds are written as their names.
    const juce::String expected =
        "[{\"owner\": \"vorlixlabs.calendar-00000000000000000000000000000001\", \"x\": 10, \"y\": -20, \"width\": 320, "
        "\"height\": 350, \"updatedAt\": 1000.5, \"order\": 999.25, \"pid\": 4321, \"kind\": \"ghost\"}, "
        "{\"owner\": \"vorlixlabs.notes-00000000000000000000000000000002\", \"x\": -1280, \"y\": 0, \"width\": 640, "
        "\"height\": 700, \"updatedAt\": 1000.0, \"order\": 12.0, \"pid\": 7, \"kind\": \"pinned\"}, "
        "{\"owner\": \"a \\\"quoted\\\" owner\", \"x\": 0, \"y\": 0, \"width\": 1, \"height\": 1, "
        "\"updatedAt\": 0.125, \"order\": 0.0, \"pid\": 0, \"kind\": \"visible\"}]";
    EXPECT_EQ (ghostFile().loadFileAsString(), expected);

    // An empty list is written as [] rather than deleting the file.
    writeGhostEntries ({});
    EXPECT_EQ (ghostFile().loadFileAsString(), "[]");
}

TEST_F (GhostRegistryTest, WhatItWritesReadsBackUnchanged)
{
    // Every awkward value must survive a write and a read unchanged: control characters, a slash,
    // a four-byte character and DEL in the owner, INT_MIN and INT_MAX coordinates, the largest
    // int64 pid, and 1e-7.
    const std::vector<OccupancyEntry> originals {
        entry (self, { 1, 2, 3, 4 }, 1772841600.125, 1772841599.875, 4194304),
        entry (juce::String (juce::CharPointer_UTF8 ("odd \a\b\f\t\r\n \"\\/ \xc3\xa9 \xf0\x9f\x98\x80 \x7f")),
               { INT_MIN, INT_MAX, INT_MAX, 1 }, 1e-7, 123456.789, std::numeric_limits<juce::int64>::max(), OccupancyKind::pinned),
    };
    writeGhostEntries (originals);
    const auto entries = ghostEntries();
    ASSERT_EQ (entries.size(), originals.size());
    for (size_t i = 0; i < entries.size(); ++i)
        expectSameEntry (entries[i], originals[i]);
}

TEST_F (GhostRegistryTest, WritesThroughAUniquelyNamedTemporarySibling)
{
    ASSERT_TRUE (layout.createDirectory());
    // Non-blocking, so the single read below returns whatever events are queued instead of
    // waiting.
    const int watch = inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE (watch, 0);
    // IN_CREATE reports each temporary file as it is made, and IN_MOVED_TO reports each rename
    // onto a target, giving six events for the three writes.
    ASSERT_GE (inotify_add_watch (watch, layout.getFullPathName().toRawUTF8(), IN_CREATE | IN_MOVED_TO), 0);

    writeGhostEntries ({ entry (self, { 1, 2, 3, 4 }, now, now, 1) });
    writeVisibleEntries ({});
    writeGhostEntries ({});

    // Aligned for the event header; one read collects every queued event.
    alignas (inotify_event) char buffer[4096];
    const auto length = read (watch, buffer, sizeof (buffer));
    close (watch);
    ASSERT_GT (length, 0);

    juce::StringArray created, renamed;
    for (auto* p = buffer; p < buffer + length;)
    {
        const auto* event = reinterpret_cast<const inotify_event*> (p);
        ((event->mask & IN_CREATE) != 0 ? created : renamed).add (juce::String::fromUTF8 (event->name));
        // Each event is a header followed by len bytes of name, where len includes any padding.
        p += sizeof (inotify_event) + event->len;
    }

    // Three writes give three created temporaries, renamed in the same order onto the files they
    // replace.
    ASSERT_EQ (created.size(), 3) << created.joinIntoString (" ");
    EXPECT_EQ (renamed, juce::StringArray ({ "occupancy.json", "visible-occupancy-v2.json", "occupancy.json" }));
    const juce::String prefixes[] = { "occupancy.json.tmp-", "visible-occupancy-v2.json.tmp-", "occupancy.json.tmp-" };
    // Each temporary name is the target name, then .tmp-, then 32 lowercase hex digits.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE (created[i].startsWith (prefixes[i])) << created[i];
        const auto suffix = created[i].fromFirstOccurrenceOf (".tmp-", false, false);
        EXPECT_EQ (suffix.length(), 32) << created[i];
        EXPECT_TRUE (suffix.containsOnly ("0123456789abcdef")) << created[i];
    }
    EXPECT_NE (created[0], created[2]) << "every write needs a fresh name";
    // Only the two target files remain, so each temporary was renamed away rather than left beside
    // it.
    EXPECT_EQ (layout.getNumberOfChildFiles (juce::File::findFiles), 2) << "no temporary file is left behind";
}

//==============================================================================
TEST_F (GhostRegistryTest, ReadsOnlyWellFormedEntriesInFileOrder)
{
    // The rows show the reading rules. A file that is not a whole array with all its separators
    // and closing quotes yields nothing, while a trailing comma, text after the array, a leading
    // zero and a byte-order mark are tolerated. Elements that are not objects, or that have an
    // empty owner or a width or height of 0 or less, are dropped. Missing numbers read as 0, and
    // any kind other than the exact texts reads as ghost.
    struct Case { const char* name; std::string text; std::vector<OccupancyEntry> expected; };
    // A number given as text takes its leading number, so " -7px" reads as -7, and 2.9 is cut to
    // 2. Integers too large saturate at the int or int64 limits, and x 1e300 becomes INT_MAX.
    // Doubles beyond the double range, such as updatedAt 1e999 or an exponent underflowing to
    // nothing, read as 0, while 2.5e2 reads as 250.
    const std::vector<Case> cases {
        { "empty file", "", {} },
        { "not JSON", "\x01\x02garbage\xff", {} },
        { "empty object", "{}", {} },
        { "array of numbers", "[1, 2, 3]", {} },
        { "objects without owner", "[{\"x\": 1, \"y\": 1, \"width\": 5, \"height\": 5}]", {} },
        { "truncated", "[{\"owner\": \"a\", \"x\": 1, \"y\": 1, \"width\": 5, \"height\": 5", {} },
        { "all fields, in order", "[{\"owner\": \"b\", \"x\": 3, \"y\": 4, \"width\": 5, \"height\": 6, \"updatedAt\": 7.5, "
                                  "\"order\": 1.25, \"pid\": 9, \"kind\": \"pinned\"}, "
                                  "{\"owner\": \"a\", \"x\": -3, \"y\": 0, \"width\": 1, \"height\": 1, \"kind\": \"visible\"}]",
          { entry ("b", { 3, 4, 5, 6 }, 7.5, 1.25, 9, OccupancyKind::pinned), entry ("a", { -3, 0, 1, 1 }, 0, 0, 0, OccupancyKind::visible) } },
        { "kind other than the exact texts", "[{\"owner\": \"a\", \"width\": 1, \"height\": 1, \"kind\": \"Visible\"}, "
                                              "{\"owner\": \"b\", \"width\": 1, \"height\": 1, \"kind\": 1}]",
          { entry ("a", { 0, 0, 1, 1 }, 0, 0, 0), entry ("b", { 0, 0, 1, 1 }, 0, 0, 0) } },
        { "empty size or owner dropped, other elements skipped",
          "[1, {\"owner\": \"\", \"width\": 5, \"height\": 5}, {\"owner\": \"a\", \"width\": 0, \"height\": 5}, "
          "{\"owner\": \"a\", \"width\": 5, \"height\": -1}, \"text\", [], {\"owner\": \"c\", \"width\": 2, \"height\": 2}]",
          { entry ("c", { 0, 0, 2, 2 }, 0, 0, 0) } },
        { "numbers given as text", "[{\"owner\": 42, \"x\": \"15\", \"y\": \" -7px\", \"width\": \"20\", \"height\": 2.9, "
                                   "\"updatedAt\": \"12.5\", \"pid\": \"77\"}]",
          { entry ("42", { 15, -7, 20, 2 }, 12.5, 0, 77) } },
        { "huge and out-of-range numbers saturate",
          "[{\"owner\": \"h\", \"x\": 1e300, \"y\": -1e300, \"width\": 99999999999, \"height\": \"99999999999999999999999\", "
          "\"updatedAt\": 1e999, \"order\": -1e999, \"pid\": 1e30}]",
          { entry ("h", { INT_MAX, INT_MIN, INT_MAX, INT_MAX }, 0, 0, std::numeric_limits<juce::int64>::max()) } },
        { "integer literals too long for 64 bits",
          "[{\"owner\": \"l\", \"x\": 123456789012345678901234567890, \"y\": -123456789012345678901234567890, "
          "\"width\": 5, \"height\": 5, \"pid\": 99999999999999999999}]",
          { entry ("l", { INT_MAX, INT_MIN, 5, 5 }, 0, 0, std::numeric_limits<juce::int64>::max()) } },
        { "exponents beyond any double",
          "[{\"owner\": \"e\", \"x\": 1e99999999999999999999, \"y\": -1E+99999999999999999999, \"width\": 5, "
          "\"height\": 5, \"updatedAt\": 1e-99999999999999999999, \"order\": 2.5e2}]",
          { entry ("e", { INT_MAX, INT_MIN, 5, 5 }, 0, 250, 0) } },
        { "a byte-order mark first", "\xef\xbb\xbf[{\"owner\": \"b\", \"width\": 1, \"height\": 1}]", { entry ("b", { 0, 0, 1, 1 }, 0, 0, 0) } },
        { "escapes in the owner", "[{\"owner\": \"\\u00e9\\ud83d\\ude00\\n\\\"\\/\", \"width\": 1, \"height\": 1}]",
          { entry (juce::String (juce::CharPointer_UTF8 ("\xc3\xa9\xf0\x9f\x98\x80\n\"/")), { 0, 0, 1, 1 }, 0, 0, 0) } },
        { "unknown members ignored", "[{\"owner\": \"u\", \"extra\": {\"deep\": [1, 2]}, \"width\": 1, \"height\": 1}]",
          { entry ("u", { 0, 0, 1, 1 }, 0, 0, 0) } },
        // The shared reader is lenient where the framework's writer or reader is, and never lets
        // a broken character through: it becomes U+FFFD.
        { "invalid UTF-8 in a text", "[{\"owner\": \"\xff\xfe\", \"width\": 1, \"height\": 1}]",
          { entry (juce::String (juce::CharPointer_UTF8 ("\xef\xbf\xbd\xef\xbf\xbd")), { 0, 0, 1, 1 }, 0, 0, 0) } },
        { "a lone surrogate escape", "[{\"owner\": \"a\\ud800\", \"width\": 1, \"height\": 1}]",
          { entry (juce::String (juce::CharPointer_UTF8 ("a\xef\xbf\xbd")), { 0, 0, 1, 1 }, 0, 0, 0) } },
        { "a trailing comma", "[{\"owner\": \"t\", \"width\": 1, \"height\": 1},]", { entry ("t", { 0, 0, 1, 1 }, 0, 0, 0) } },
        { "text after the array", "[{\"owner\": \"t\", \"width\": 1, \"height\": 1}] x", { entry ("t", { 0, 0, 1, 1 }, 0, 0, 0) } },
        { "a number with a leading zero", "[{\"owner\": \"t\", \"width\": 01, \"height\": 1}]", { entry ("t", { 0, 0, 1, 1 }, 0, 0, 0) } },
        { "a missing comma", "[{\"owner\": \"t\", \"width\": 1 \"height\": 1}]", {} },
        { "a closing quote missing", "[{\"owner\": \"t, \"width\": 1, \"height\": 1}]", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Called on every row; the call succeeds when the folder already exists.
        ASSERT_TRUE (layout.createDirectory());
        // Raw bytes, so invalid UTF-8 and the byte-order mark reach the reader as written.
        ASSERT_TRUE (ghostFile().replaceWithData (c.text.data(), c.text.size()));
        const auto entries = ghostEntries();
        ASSERT_EQ (entries.size(), c.expected.size());
        for (size_t i = 0; i < entries.size(); ++i)
            expectSameEntry (entries[i], c.expected[i]);
    }
}

TEST_F (GhostRegistryTest, HostileFilesReadAsEmptyOrBounded)
{
    ASSERT_TRUE (layout.createDirectory());
    struct Case { const char* name; juce::String text; size_t expectedEntries; };
    // One minimal valid element, repeated to build the overlong list.
    const juce::String one = "{\"owner\": \"x\", \"width\": 1, \"height\": 1}";
    juce::StringArray thousands;
    for (int i = 0; i < 5000; ++i)
        thousands.add (one);

    // These rows show the bounds on reading. Nesting 200000 arrays deep, or an object chain 100000
    // deep, yields nothing. A file just over 1 MiB yields nothing even though both its elements
    // are valid. 5000 elements are cut to 128, and brackets inside a string count as text.
    const std::vector<Case> cases {
        { "deep nesting", juce::String::repeatedString ("[", 200000) + juce::String::repeatedString ("]", 200000), 0 },
        { "deep nesting of objects", juce::String::repeatedString ("[{\"a\":", 100000), 0 },
        { "more than a mebibyte", "[" + one + "," + juce::String::repeatedString (" ", 1 << 20) + one + "]", 0 },
        { "thousands of entries are cut short", "[" + thousands.joinIntoString (",") + "]", 128 },
        { "brackets inside strings do not count as nesting",
          "[{\"owner\": \"" + juce::String::repeatedString ("[", 100) + "\", \"width\": 1, \"height\": 1}]", 1 },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (ghostFile().replaceWithText (c.text));
        EXPECT_EQ (ghostEntries().size(), c.expectedEntries) << c.name;
    }

    // A missing file, a folder and a named pipe at the file's path all read as an empty list.
    ASSERT_TRUE (ghostFile().deleteFile());
    EXPECT_TRUE (ghostEntries().empty()) << "missing file";
    ASSERT_TRUE (ghostFile().createDirectory());
    EXPECT_TRUE (ghostEntries().empty()) << "a folder in place of the file";
    ASSERT_TRUE (ghostFile().deleteRecursively());

    // Opening a pipe that nobody writes to would block the window for good.
    ASSERT_EQ (mkfifo (ghostFile().getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_TRUE (ghostEntries().empty()) << "a named pipe in place of the file";
    // With the pipe read as empty, the claim finds no one in the way and keeps its preferred spot.
    auto registry = makeRegistry (self);
    EXPECT_EQ (registry->claimGhost ({ 10, 10, 100, 100 }, screen).bounds, Rect (10, 10, 100, 100));
    EXPECT_EQ (ghostEntries().size(), 1u) << "the next write replaces the pipe by a real file";
}

TEST_F (GhostRegistryTest, JunkAheadOfLiveEntriesCannotPushThemOutOfAnOverlongFile)
{
    ASSERT_TRUE (layout.createDirectory());
    // Junk long stale, dated a little ahead of the clock, or dated absurdly far ahead.
    for (const double junkTime : { 1.0, now + 5.0, 1.0e15 })
    {
        SCOPED_TRACE ("junk updatedAt " + juce::String (junkTime));
        // 300 junk entries, each at its own x, then one live entry last: 301 elements, over the
        // 128 the reader keeps. The live entry must still be among those kept, whichever of the
        // three dates the junk carries.
        std::vector<OccupancyEntry> list;
        for (int i = 0; i < 300; ++i)
            list.push_back (entry ("junk-" + juce::String (i), { i, 0, 10, 10 }, junkTime, 1.0, 0));
        // The live entry was refreshed half a second ago by this very process, and it occupies the
        // spot the claim below asks for.
        list.push_back (entry (other, { 1200, 100, 320, 350 }, now - 0.5, now - 50.0, livePid()));
        ASSERT_TRUE (reader->writeEntries (ghostFile(), list));

        const auto entries = ghostEntries();
        ASSERT_EQ (entries.size(), 128u);
        EXPECT_EQ (entries.back().owner, other) << "the live entry is kept, in file order";

        // A claim that rewrites the file keeps the live window's entry and keeps clear of it.
        auto registry = makeRegistry (self);
        // The claim must see the live entry and move off it, and its rewrite must keep that entry.
        const auto placed = registry->claimGhost ({ 1200, 100, 320, 350 }, screen);
        EXPECT_TRUE (placed.changed);
        EXPECT_EQ (entriesOf (ghostEntries(), other).size(), 1u);
        // Released before the next junk date, so this owner's entry does not carry into the next
        // round.
        registry.reset();
    }
}

// After the clock was set back, entries written before carry times ahead of it. Read as refreshed
// now, an abandoned one ages out like any other instead of blocking until the clock catches up.
TEST_F (GhostRegistryTest, EntriesDatedAfterNowAgeOutThreeSecondsAfterTheyWereSeen)
{
    const Rect spot { 500, 500, 200, 150 };
    const auto dead = deadPid();
    // Both files get an entry dated an hour ahead of the clock and carrying a dead pid.
    const double firstSeen = now;
    writeGhostEntries ({ entry (other, spot, now + 3600.0, now + 3600.0, dead) });
    writeVisibleEntries ({ entry (other, { 0, 0, 640, 700 }, now + 3600.0, now + 3600.0, dead, OccupancyKind::visible) });

    auto registry = makeRegistry (self);
    EXPECT_TRUE (registry->claimGhost (spot, screen).changed);
    EXPECT_FALSE (registry->mayBeginHoverAt ({ 10, 10 }));
    ASSERT_EQ (entriesOf (ghostEntries(), other).size(), 1u);
    EXPECT_DOUBLE_EQ (entriesOf (ghostEntries(), other)[0].updatedAt, firstSeen) << "written back as seen now";
    EXPECT_DOUBLE_EQ (entriesOf (ghostEntries(), other)[0].order, firstSeen + 3600.0) << "only the refresh time is read as now";

    // 2.9 s after first being seen, the entry still blocks the spot and the hover.
    now = firstSeen + 2.9;
    EXPECT_TRUE (registry->claimGhost (spot, screen).changed);
    EXPECT_FALSE (registry->mayBeginHoverAt ({ 10, 10 }));

    // 3.1 s after first being seen, past the 3 s limit, both files drop it.
    now = firstSeen + 3.1;
    EXPECT_EQ (registry->claimGhost (spot, screen).bounds, spot) << "the ghost file forgets it 3 s after it was seen";
    EXPECT_TRUE (entriesOf (ghostEntries(), other).empty());
    EXPECT_TRUE (registry->mayBeginHoverAt ({ 10, 10 })) << "the visible file forgets it too, its process being gone";
    EXPECT_TRUE (entriesOf (visibleEntries(), other).empty());
}

TEST_F (GhostRegistryTest, HostileEntriesNeverPushAClaimOutsideTheArea)
{
    ASSERT_TRUE (layout.createDirectory());
    // The three texts hold entries whose edges lie past the int range, two entries that together
    // cover almost the whole int plane, and an entry dated 1e308, which reads as seen now by the
    // rule shown above for times ahead of the clock.
    const juce::String texts[] = {
        "[{\"owner\": \"o\", \"x\": 2147483000, \"y\": 0, \"width\": 2000000000, \"height\": 2000000000, \"updatedAt\": 1000}]",
        "[{\"owner\": \"o\", \"x\": -2147483648, \"y\": -2147483648, \"width\": 2147483647, \"height\": 2147483647, \"updatedAt\": 1000}, "
        " {\"owner\": \"p\", \"x\": -1, \"y\": -1, \"width\": 2147483647, \"height\": 2147483647, \"updatedAt\": 1000}]",
        "[{\"owner\": \"o\", \"x\": -1000000000, \"y\": 0, \"width\": 2000000000, \"height\": 1000, \"updatedAt\": 1e308}]",
    };
    auto registry = makeRegistry (self);
    for (const auto& text : texts)
    {
        ASSERT_TRUE (ghostFile().replaceWithText (text));
        const Rect preferred { 900, 400, 320, 350 };
        // Whatever the obstacles, both placements must stay inside the screen at their full 320
        // width. Where no clear spot exists the result may still overlap, which is not checked
        // here.
        for (const auto& result : { registry->claimGhost (preferred, screen), registry->reflowGhost (preferred, screen) })
        {
            EXPECT_TRUE (screen.contains (result.bounds)) << result.bounds.toString();
            EXPECT_EQ (result.bounds.getWidth(), 320);
        }
    }
}

//==============================================================================
TEST_F (GhostRegistryTest, AgePruningFreesTheSpotOfEntriesOlderThanThreeSeconds)
{
    const Rect spot { 500, 500, 200, 150 };
    struct Case { double age; bool blocks; };
    // Ages are in seconds. Up to and including 3.0 the entry still blocks and is kept; from 3.001
    // it is pruned. A negative age, dated ahead of now, blocks like a fresh entry.
    const Case cases[] = { { 0.0, true }, { 2.9, true }, { 3.0, true }, { 3.001, false }, { 60.0, false }, { -100.0, true } };
    auto registry = makeRegistry (self);
    for (const auto& c : cases)
    {
        // A dead pid is used, so no running process can keep the entry. changed means the claim
        // had to move away from it.
        writeGhostEntries ({ entry (other, spot, now - c.age, now - c.age, deadPid()) });
        const auto result = registry->claimGhost (spot, screen);
        EXPECT_EQ (result.changed, c.blocks) << "age " << c.age;
        EXPECT_EQ (entriesOf (ghostEntries(), other).size(), c.blocks ? 1u : 0u) << "age " << c.age;
    }
}

TEST_F (GhostRegistryTest, DeadPruningKeepsRecentEntriesAndThoseOfLiveProcesses)
{
    // An entry is dropped only when it is older than 3 s and its pid names no running process. The
    // pids 0, negative numbers, 0xffffffff and the largest int64 all count as dead.
    const auto dead = deadPid();
    struct Case { const char* name; double age; juce::int64 pid; bool kept; };
    const Case cases[] = {
        { "recent, dead process", 2.5, dead, true },
        { "exactly three seconds, dead process", 3.0, dead, true },
        { "old, dead process", 3.5, dead, false },
        { "old, live process", 600.0, livePid(), true },
        { "old, pid 0", 10.0, 0, false },
        { "old, negative pid", 10.0, -1, false },
        { "old, pid that would truncate to -1", 10.0, 0xffffffffLL, false },
        { "old, pid beyond any process", 10.0, std::numeric_limits<juce::int64>::max(), false },
    };
    for (const auto& c : cases)
    {
        // The pinned entry is fresh, so it is always kept, and it shows that removal keeps the
        // survivors' order.
        std::vector<OccupancyEntry> entries { entry (other, { 0, 0, 10, 10 }, now - c.age, 1.0, c.pid, OccupancyKind::visible),
                                              entry (third, { 0, 0, 10, 10 }, now, 2.0, dead, OccupancyKind::pinned) };
        reader->removeDeadVisibleEntries (entries, now);
        ASSERT_EQ (entries.size(), c.kept ? 2u : 1u) << c.name;
        EXPECT_EQ (entries.back().owner, third) << c.name << ": the order of the rest must stay";
    }
}

TEST_F (GhostRegistryTest, AProcessOfAnotherUserCountsAsAlive)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to become another user (setuid) in a child process";
    // As an unprivileged user, probing init fails with EPERM: it exists but is not ours.
    const auto child = fork();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        // Drops to another group and user before probing. Exit code 3 marks a failed switch, so it
        // cannot be mistaken for a probe answer.
        if (setgid (65534) != 0 || setuid (65534) != 0)
            _exit (3);
        // Exit code 0 means pid 1 was reported alive.
        _exit (GhostRegistry::isProcessAlive (1) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ (waitpid (child, &status, 0), child);
    ASSERT_TRUE (WIFEXITED (status));
    EXPECT_EQ (WEXITSTATUS (status), 0);
    // The test process is alive, and a reaped worker is not.
    EXPECT_TRUE (GhostRegistry::isProcessAlive (livePid()));
    EXPECT_FALSE (GhostRegistry::isProcessAlive (deadPid()));
}

//==============================================================================
TEST_F (GhostRegistryTest, ClaimGhostKeepsClearOfOthersAndReplacesItsOwnEntries)
{
    const Rect preferred { 500, 500, 200, 150 };
    // The file holds two own entries from before, another owner's entry at the preferred spot, and
    // an entry whose owner shares the prefix but not the identifier.
    writeGhostEntries ({ entry (self, { 0, 0, 50, 50 }, now - 1, 5.0, 1),
                         entry (other, preferred, now - 1, 6.0, 2, OccupancyKind::visible),
                         entry (self, { 100, 100, 50, 50 }, now - 1, 7.0, 3),
                         entry ("vorlixlabs.calendar-ffffffffffffffffffffffffffffffff", { 1700, 900, 100, 100 }, now - 2, 8.0, 4) });
    auto registry = makeRegistry (self);
    // The claim must move at least 12 px clear of the other entry, even though that entry's kind
    // is visible, and it must keep the 200 width.
    const auto result = registry->claimGhost (preferred, screen);

    EXPECT_TRUE (result.changed);
    EXPECT_FALSE (result.overlapping);
    EXPECT_FALSE (result.bounds.expanded (12).intersects (preferred)) << result.bounds.toString();
    EXPECT_EQ (result.bounds.getWidth(), 200);

    const auto entries = ghostEntries();
    // Both own entries are removed, and a single fresh one is appended after the others, which
    // keep their order. Its updatedAt and order are both now, and its pid is this process.
    ASSERT_EQ (entries.size(), 3u);
    EXPECT_EQ (entries[0].owner, other);
    EXPECT_EQ (entries[1].owner, "vorlixlabs.calendar-ffffffffffffffffffffffffffffffff") << "an earlier run's entry is not ours";
    expectSameEntry (entries[2], entry (self, result.bounds, now, now, livePid()));
    EXPECT_DOUBLE_EQ (registry->lastGhostWrite, now);
}

TEST_F (GhostRegistryTest, AReflowThatChangesNothingWritesOnlyWhenTheRefreshIsDue)
{
    // Counts writes into the layout folder by file name; here the seeding write and the claim's
    // write add up to 2.
    test::FileWriteCounter writes (layout);
    ASSERT_TRUE (writes.isWatching());
    writeGhostEntries ({ entry (other, { 1500, 0, 100, 100 }, now, 6.0, 2) });
    auto registry = makeRegistry (self);
    const auto claimed = registry->claimGhost ({ 500, 500, 200, 150 }, screen);
    ASSERT_EQ (writes.take ("occupancy.json"), 2);

    // The ghost ticks check the spot four times a second; the file is refreshed once per interval.
    for (const double step : { 0.0, 0.25, 0.25, 0.25 })
    {
        // Reflows at 0, 0.25, 0.5 and 0.75 s after the claim find the placement unchanged and
        // write nothing.
        now += step;
        const auto result = registry->reflowGhost (claimed.bounds, screen);
        EXPECT_FALSE (result.changed);
        EXPECT_EQ (result.bounds, claimed.bounds);
        EXPECT_EQ (writes.take ("occupancy.json"), 0) << "rewritten unchanged " << now - 1000.0 << " s after the claim";
    }

    // At 1.0 s after the claim the refresh is due, and the unchanged entry is rewritten with
    // updatedAt now.
    now += 0.25;
    EXPECT_FALSE (registry->reflowGhost (claimed.bounds, screen).changed);
    EXPECT_EQ (writes.take ("occupancy.json"), 1) << "the refresh keeps the entry from going stale";
    const auto own = entriesOf (ghostEntries(), self);
    ASSERT_EQ (own.size(), 1u);
    EXPECT_DOUBLE_EQ (own[0].updatedAt, now);

    // Another window's refresh replaces the file but leaves the placement as it was: still no write.
    now += 0.1;
    // The neighbour's heartbeat rewrites the file once. The next reflow reads the neighbour far
    // away at x 1500, and with nothing changed and the refresh only 0.1 s old, it writes nothing.
    auto neighbour = makeRegistry (other);
    neighbour->heartbeat ({ 1500, 0, 100, 100 }, OccupancyKind::ghost);
    ASSERT_EQ (writes.take ("occupancy.json"), 1);
    EXPECT_FALSE (registry->reflowGhost (claimed.bounds, screen).changed);
    EXPECT_EQ (writes.take ("occupancy.json"), 0);
}

TEST_F (GhostRegistryTest, AReflowBetweenRefreshesStillSeesAnotherWindowsNewClaim)
{
    auto registry = makeRegistry (self);
    const auto claimed = registry->claimGhost ({ 500, 500, 200, 150 }, screen);
    ASSERT_FALSE (registry->reflowGhost (claimed.bounds, screen).changed);

    // Within the refresh interval another window comes up as a full window over the ghost.
    now += 0.1;
    // Only 0.1 s after the last write, so no refresh is due; the reflow must still read the file
    // and react.
    auto neighbour = makeRegistry (other);
    // claimVisible writes the ghost file too, and that is where the reflow finds the 640×700
    // window over the ghost at 500, 500.
    neighbour->claimVisible ({ 400, 400, 640, 700 }, false);
    const auto result = registry->reflowGhost (claimed.bounds, screen);
    EXPECT_TRUE (result.changed);
    EXPECT_FALSE (result.bounds.expanded (12).intersects (Rect { 400, 400, 640, 700 })) << result.bounds.toString();
    const auto own = entriesOf (ghostEntries(), self);
    ASSERT_EQ (own.size(), 1u);
    EXPECT_EQ (own[0].bounds, result.bounds);
}

TEST_F (GhostRegistryTest, ReflowUpdatesTheFirstOwnEntryInPlace)
{
    // The file holds an own entry first (kind visible, order 5), then another owner's ghost at x
    // 690, overlapping the current 500 to 700, then a second own entry.
    const Rect current { 500, 500, 200, 150 };
    writeGhostEntries ({ entry (self, current, now - 1, 5.0, 1, OccupancyKind::visible),
                         entry (other, { 690, 500, 100, 100 }, now - 1, 6.0, 2),
                         entry (self, { 0, 0, 10, 10 }, now - 1, 7.0, 3) });
    auto registry = makeRegistry (self);
    const auto result = registry->reflowGhost (current, screen);

    EXPECT_TRUE (result.changed) << "the other ghost is within 12 px";
    const auto entries = ghostEntries();
    ASSERT_EQ (entries.size(), 3u);
    // Only the first own entry changes: it gets new bounds, updatedAt now, this pid and kind
    // ghost, but keeps its order of 5. The later own entry stays as written, unlike with a claim,
    // which removes every own entry.
    expectSameEntry (entries[0], entry (self, result.bounds, now, 5.0, livePid()));
    expectSameEntry (entries[2], entry (self, { 0, 0, 10, 10 }, now - 1, 7.0, 3));

    // Without an entry of its own, the reflow appends one.
    writeGhostEntries ({ entry (other, { 1500, 0, 100, 100 }, now, 6.0, 2) });
    // With no own entry, the reflow appends one with order now; the far neighbour leaves the
    // placement unchanged.
    now += 1;
    const auto second = registry->reflowGhost (current, screen);
    EXPECT_FALSE (second.changed);
    const auto appended = ghostEntries();
    ASSERT_EQ (appended.size(), 2u);
    expectSameEntry (appended[1], entry (self, current, now, now, livePid()));
}

TEST_F (GhostRegistryTest, ClaimVisibleWritesBothFiles)
{
    const Rect window { 100, 100, 640, 700 };
    // Both files start with an own entry first and another owner's second.
    writeGhostEntries ({ entry (self, { 5, 5, 50, 50 }, now, 1.0, 1), entry (other, { 1500, 0, 100, 100 }, now, 2.0, 2) });
    writeVisibleEntries ({ entry (self, { 9, 9, 9, 9 }, now, 1.0, 1), entry (other, { 1000, 0, 500, 500 }, now, 2.0, 2) });
    auto registry = makeRegistry (self);

    for (const bool pinned : { false, true })
    {
        now += 1;
        // Each claim, unpinned and then pinned, replaces the own entry in both files. The new
        // entry is appended after the other owner's, with kind visible or pinned and its order
        // reset to now.
        registry->claimVisible (window, pinned);
        const auto kind = pinned ? OccupancyKind::pinned : OccupancyKind::visible;
        for (const auto& entries : { ghostEntries(), visibleEntries() })
        {
            ASSERT_EQ (entries.size(), 2u);
            EXPECT_EQ (entries[0].owner, other);
            expectSameEntry (entries[1], entry (self, window, now, now, livePid(), kind));
        }
        EXPECT_DOUBLE_EQ (registry->lastGhostWrite, now);
        EXPECT_DOUBLE_EQ (registry->lastVisibleWrite, now);
    }
}

TEST_F (GhostRegistryTest, OnlyOneUnpinnedFullWindowMayComeUpFromAHover)
{
    const auto dead = deadPid();
    struct Case { const char* name; std::vector<OccupancyEntry> visible; bool granted; };
    // Only another owner's unpinned visible entry that survives pruning refuses the hover. Pinned
    // windows, ghost-kind entries and this owner's own claim do not. A dead process's entry 3.5 s
    // old is pruned, while a live process's entry blocks however old it is.
    const std::vector<Case> cases {
        { "nothing shown", {}, true },
        { "another unpinned window", { entry (other, { 0, 0, 10, 10 }, now - 1, 1, dead, OccupancyKind::visible) }, false },
        { "another pinned window", { entry (other, { 0, 0, 10, 10 }, now - 1, 1, dead, OccupancyKind::pinned) }, true },
        { "its own earlier claim", { entry (self, { 0, 0, 10, 10 }, now - 1, 1, livePid(), OccupancyKind::visible) }, true },
        { "a stale claim of a dead process", { entry (other, { 0, 0, 10, 10 }, now - 3.5, 1, dead, OccupancyKind::visible) }, true },
        { "a stale claim of a live process", { entry (other, { 0, 0, 10, 10 }, now - 600, 1, livePid(), OccupancyKind::visible) }, false },
        { "a ghost-kind entry", { entry (other, { 0, 0, 10, 10 }, now, 1, livePid(), OccupancyKind::ghost) }, true },
    };
    const Rect window { 100, 100, 640, 700 };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        writeVisibleEntries (c.visible);
        // An own ghost entry, so a granted claim can be seen converting it.
        writeGhostEntries ({ entry (self, { 1, 1, 50, 50 }, now, 3.0, livePid()) });
        const auto visibleBefore = visibleFile().loadFileAsString();
        // A fresh registry for each row; resetting it at the end releases its claims before the
        // next row seeds the files.
        auto registry = makeRegistry (self);

        EXPECT_EQ (registry->mayBeginHoverAt ({ 20, 20 }), c.granted);
        EXPECT_EQ (registry->claimVisibleFromHover (window), c.granted);
        if (c.granted)
        {
            EXPECT_EQ (entriesOf (visibleEntries(), self).size(), 1u);
            // Granted: the own ghost-file entry becomes a visible entry with the window's bounds,
            // and updatedAt and order set to now.
            expectSameEntry (entriesOf (ghostEntries(), self).at (0), entry (self, window, now, now, livePid(), OccupancyKind::visible));
        }
        else
        {
            // Refused: the visible file is byte for byte unchanged, and the own entry stays a
            // ghost.
            EXPECT_EQ (visibleFile().loadFileAsString(), visibleBefore);
            EXPECT_EQ (entriesOf (ghostEntries(), self).at (0).kind, OccupancyKind::ghost);
        }
        registry.reset();
    }
}

TEST_F (GhostRegistryTest, HeartbeatsRefreshEachFileAtMostEveryEightTenthsOfASecond)
{
    const Rect bounds { 100, 100, 640, 700 };
    auto registry = makeRegistry (self);
    const double start = now;

    struct Step { double at; OccupancyKind kind; double ghostUpdated; double visibleUpdated; };
    // Each file is rewritten only when at least 0.8 s has passed since its last write. The ghost
    // file is written at 0, 0.81, 1.62 (0.81 later) and 2.45 (0.83 later), skipping 0.5 and 0.79.
    // The visible file is first written at 1.0, once the kind is no longer ghost, then at 1.85
    // (0.85 later), skipping 1.75 (only 0.75 later). The change from visible to pinned waits for
    // the interval like any other.
    const Step steps[] = {
        { start, OccupancyKind::ghost, start, 0 },                          // first: ghost file only
        { start + 0.5, OccupancyKind::ghost, start, 0 },
        { start + 0.79, OccupancyKind::ghost, start, 0 },
        { start + 0.81, OccupancyKind::ghost, start + 0.81, 0 },
        { start + 1.0, OccupancyKind::visible, start + 0.81, start + 1.0 }, // the visible file at once
        { start + 1.62, OccupancyKind::visible, start + 1.62, start + 1.0 },
        { start + 1.75, OccupancyKind::pinned, start + 1.62, start + 1.0 },
        { start + 1.85, OccupancyKind::pinned, start + 1.62, start + 1.85 },
        { start + 2.45, OccupancyKind::pinned, start + 2.45, start + 1.85 },
    };
    for (const auto& s : steps)
    {
        now = s.at;
        registry->heartbeat (bounds, s.kind);
        const auto ghost = entriesOf (ghostEntries(), self);
        const auto visible = entriesOf (visibleEntries(), self);
        ASSERT_EQ (ghost.size(), 1u) << s.at;
        EXPECT_DOUBLE_EQ (ghost[0].updatedAt, s.ghostUpdated) << s.at;
        EXPECT_DOUBLE_EQ (ghost[0].order, start) << "refreshes keep the order";
        // 0 marks that the visible file should hold no own entry yet.
        if (s.visibleUpdated == 0)
        {
            EXPECT_TRUE (visible.empty()) << s.at;
        }
        else
        {
            ASSERT_EQ (visible.size(), 1u) << s.at;
            EXPECT_DOUBLE_EQ (visible[0].updatedAt, s.visibleUpdated) << s.at;
        }
    }
    // By the end both files carry the latest kind, pinned.
    EXPECT_EQ (entriesOf (ghostEntries(), self)[0].kind, OccupancyKind::pinned);
    EXPECT_EQ (entriesOf (visibleEntries(), self)[0].kind, OccupancyKind::pinned);
}

TEST_F (GhostRegistryTest, HeartbeatUpdatesEveryOwnEntryAndPrunesStaleOnes)
{
    // The file holds two own entries, another owner's entry 3.5 s old, and a third owner's entry 1
    // s old.
    writeGhostEntries ({ entry (self, { 1, 1, 5, 5 }, now - 2, 1.0, 1), entry (other, { 0, 0, 5, 5 }, now - 3.5, 2.0, 2),
                         entry (self, { 2, 2, 5, 5 }, now - 2, 3.0, 1), entry (third, { 0, 0, 5, 5 }, now - 1, 4.0, 3) });
    auto registry = makeRegistry (self);
    // The heartbeat rewrites both own entries with the new bounds, now and this pid, each keeping
    // its order. It drops the 3.5 s old entry by age.
    registry->heartbeat ({ 7, 7, 70, 70 }, OccupancyKind::ghost);
    const auto entries = ghostEntries();
    ASSERT_EQ (entries.size(), 3u);
    expectSameEntry (entries[0], entry (self, { 7, 7, 70, 70 }, now, 1.0, livePid()));
    expectSameEntry (entries[1], entry (self, { 7, 7, 70, 70 }, now, 3.0, livePid()));
    EXPECT_EQ (entries[2].owner, third);
}

TEST_F (GhostRegistryTest, TheTopmostGhostAtThePointWinsTheHover)
{
    const Rect area { 100, 100, 200, 200 };
    struct Case { const char* name; std::vector<OccupancyEntry> ghosts; juce::Point<int> point; bool mine; };
    // Among ghost entries containing the point, the one with the greater order is on top, and at
    // equal order the owner that sorts later byte-wise wins. Full-window kinds are ignored, the
    // right and bottom edges lie outside the area, entries over 3 s old are pruned first, and an
    // area extending past INT_MAX never covers the point.
    const std::vector<Case> cases {
        { "no ghost at the point", { entry (other, area, now, 9.0, 2) }, { 300, 150 }, true },
        { "alone at the point", { entry (self, area, now, 1.0, 1) }, { 100, 100 }, true },
        { "only another ghost", { entry (other, area, now, 1.0, 2) }, { 299, 299 }, false },
        { "later order on top", { entry (self, area, now, 2.0, 1), entry (other, area, now, 1.0, 2) }, { 150, 150 }, true },
        { "earlier order below", { entry (self, area, now, 1.0, 1), entry (other, area, now, 2.0, 2) }, { 150, 150 }, false },
        { "file order does not matter", { entry (other, area, now, 2.0, 2), entry (self, area, now, 1.0, 1) }, { 150, 150 }, false },
        { "within 1e-6 a later owner text wins", { entry (lower, area, now, 5.0000001, 4), entry (self, area, now, 5.0, 1) },
          { 150, 150 }, true },
        { "within 1e-6 an earlier owner text loses", { entry (self, area, now, 5.0000001, 1), entry (other, area, now, 5.0, 2) },
          { 150, 150 }, false },
        { "equal order, later owner text", { entry (lower, area, now, 5.0, 4), entry (self, area, now, 5.0, 1) }, { 150, 150 }, true },
        { "equal order, earlier owner text", { entry (self, area, now, 5.0, 1), entry (third, area, now, 5.0, 3) }, { 150, 150 }, false },
        { "a greater order wins even within 1e-6", { entry (self, area, now, 5.0, 1), entry (lower, area, now, 5.0000001, 4) },
          { 150, 150 }, false },
        { "full windows do not count", { entry (self, area, now, 1.0, 1), entry (other, area, now, 2.0, 2, OccupancyKind::pinned) },
          { 150, 150 }, true },
        { "right and bottom edges are outside", { entry (self, { 0, 0, 10, 10 }, now, 1.0, 1), entry (other, area, now, 2.0, 2) },
          { 300, 300 }, true },
        { "stale ghosts are pruned first", { entry (self, area, now, 1.0, 1), entry (other, area, now - 3.5, 2.0, 2) }, { 150, 150 }, true },
        { "hostile sizes", { entry (self, area, now, 1.0, 1), entry (other, { INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX }, now, 2.0, 2) },
          { 150, 150 }, true },
    };
    // A new registry for each row, released before the next row rewrites the file.
    for (const auto& c : cases)
    {
        writeGhostEntries (c.ghosts);
        auto registry = makeRegistry (self);
        EXPECT_EQ (registry->mayBeginHoverAt (c.point), c.mine) << c.name;
        registry.reset();
    }
}

TEST_F (GhostRegistryTest, HoverProbeRefreshesOwnGhostAndWritesThePrunedVisibleList)
{
    const auto dead = deadPid();
    // Both visible entries are 5 s old with a dead pid, one visible and one pinned, so pruning
    // removes both kinds.
    writeVisibleEntries ({ entry (other, { 0, 0, 10, 10 }, now - 5, 1, dead, OccupancyKind::visible),
                           entry (third, { 0, 0, 10, 10 }, now - 5, 1, dead, OccupancyKind::pinned) });
    // The own ghost entry is 2 s old; the probe refreshes it to now.
    writeGhostEntries ({ entry (self, { 0, 0, 50, 50 }, now - 2, 1.0, 1) });
    auto registry = makeRegistry (self);
    EXPECT_TRUE (registry->mayBeginHoverAt ({ 10, 10 }));
    EXPECT_TRUE (visibleEntries().empty());
    // The pruned list is written back as [] instead of being left as it was.
    EXPECT_EQ (visibleFile().loadFileAsString(), "[]");
    EXPECT_DOUBLE_EQ (ghostEntries().at (0).updatedAt, now);
    EXPECT_DOUBLE_EQ (registry->lastGhostWrite, now);
}

TEST_F (GhostRegistryTest, DestructionReleasesOnlyItsOwnClaims)
{
    const auto dead = deadPid();
    auto registry = makeRegistry (self);
    // The third owner's ghost entry is 4 s old and goes at the claim's rewrite. In the visible
    // file, the other owner's 4 s old pinned entry carries this live process's pid and stays,
    // while the third's dead entry goes.
    writeGhostEntries ({ entry (other, { 1500, 0, 100, 100 }, now, 1.0, 2), entry (third, { 0, 900, 10, 10 }, now - 4, 1.0, 3) });
    writeVisibleEntries ({ entry (other, { 0, 0, 10, 10 }, now - 4, 1.0, livePid(), OccupancyKind::pinned),
                           entry (third, { 0, 0, 10, 10 }, now - 4, 1.0, dead, OccupancyKind::visible) });
    registry->claimGhost ({ 10, 10, 200, 150 }, screen);
    registry->claimVisible ({ 10, 10, 640, 700 }, true);
    ASSERT_EQ (entriesOf (ghostEntries(), self).size(), 1u);
    ASSERT_EQ (entriesOf (visibleEntries(), self).size(), 1u);

    // Destruction removes this owner's entries from both files and prunes dead entries from the
    // visible file as it writes.
    registry.reset();
    const auto ghosts = ghostEntries();
    const auto visible = visibleEntries();
    ASSERT_EQ (ghosts.size(), 1u);
    EXPECT_EQ (ghosts[0].owner, other);
    ASSERT_EQ (visible.size(), 1u) << "dead pruning on release";
    EXPECT_EQ (visible[0].owner, other);

    auto again = makeRegistry (self);
    // A visible heartbeat sets lastGhostWrite. releaseAll then removes the entries and resets both
    // write times to 0.
    again->heartbeat ({ 1, 1, 5, 5 }, OccupancyKind::visible);
    ASSERT_GT (again->lastGhostWrite, 0.0);
    again->releaseAll();
    EXPECT_DOUBLE_EQ (again->lastGhostWrite, 0.0);
    EXPECT_DOUBLE_EQ (again->lastVisibleWrite, 0.0);
    EXPECT_TRUE (entriesOf (ghostEntries(), self).empty());
    EXPECT_TRUE (entriesOf (visibleEntries(), self).empty());
}

//==============================================================================
// A lock that cannot be opened (a folder where its file must be) is never entered: the operation
// leaves the file alone and takes its fallback.
TEST_F (GhostRegistryTest, LocksThatCannotBeEnteredTakeTheFallbacks)
{
    const Rect preferred { 500, 500, 200, 150 };
    const Rect window { 100, 100, 640, 700 };
    struct Case { const char* name; bool ghostLockBroken; bool visibleLockBroken; };
    const Case cases[] = { { "ghost lock", true, false }, { "visible lock", false, true }, { "both locks", true, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each row starts from a fresh lock folder with owner-only permissions.
        locks.deleteRecursively();
        ASSERT_EQ (mkdir (locks.getFullPathName().toRawUTF8(), 0700), 0);
        if (c.ghostLockBroken)
        {
            // A folder at the lock's path means the lock file cannot be opened.
            ASSERT_TRUE (locks.getChildFile ("VORLIX-Ghost-Occupancy-v1.lock").createDirectory());
        }
        if (c.visibleLockBroken)
        {
            ASSERT_TRUE (locks.getChildFile ("VORLIX-Visible-Occupancy-v2.lock").createDirectory());
        }

        writeGhostEntries ({ entry (other, preferred, now, 1.0, 2) });
        writeVisibleEntries ({ entry (third, { 0, 0, 10, 10 }, now, 1.0, 3, OccupancyKind::pinned) });
        const auto ghostBefore = ghostFile().loadFileAsString();
        const auto visibleBefore = visibleFile().loadFileAsString();

        auto registry = makeRegistry (self);
        const auto claimed = registry->claimGhost (preferred, screen);
        const auto reflowed = registry->reflowGhost (preferred, screen);
        if (c.ghostLockBroken)
        {
            // With the ghost lock broken, claim and reflow both return the preferred rectangle,
            // unchanged and not overlapping, although another entry sits there.
            EXPECT_EQ (claimed.bounds, preferred);
            EXPECT_FALSE (claimed.changed || claimed.overlapping);
            EXPECT_EQ (reflowed.bounds, preferred);
            EXPECT_FALSE (reflowed.changed || reflowed.overlapping);
        }
        else
        {
            // With a working ghost lock, the claim sees the other owner's entry at the preferred
            // spot and moves.
            EXPECT_TRUE (claimed.changed);
        }

        // Writing the visible claim and claiming from a hover succeed exactly when the visible
        // lock can be entered.
        EXPECT_EQ (registry->writeVisibleClaim (window, false, false), ! c.visibleLockBroken);
        EXPECT_EQ (registry->claimVisibleFromHover (window), ! c.visibleLockBroken)
            << "granted even when only the ghost file could not be updated";
        registry->claimVisible (window, true);
        now += 1;
        registry->heartbeat (window, OccupancyKind::pinned);
        // The hover at this point is refused in every row.
        EXPECT_FALSE (registry->mayBeginHoverAt ({ 550, 550 }));

        if (c.ghostLockBroken)
        {
            // Files behind a broken lock are left byte for byte as seeded.
            EXPECT_EQ (ghostFile().loadFileAsString(), ghostBefore);
        }
        if (c.visibleLockBroken)
        {
            EXPECT_EQ (visibleFile().loadFileAsString(), visibleBefore);
        }
        registry.reset();
        locks.deleteRecursively();
    }
}

// A peer that holds both locks and is stopped: every operation gives up after its time-out (a long
// one the first time, short ones after) and takes the same fallback as for a lock that cannot be
// opened, so the window keeps running.
TEST_F (GhostRegistryTest, APeerStoppedWhileHoldingTheLocksCostsEachOperationOnlyItsTimeOut)
{
    const Rect preferred { 500, 500, 200, 150 };
    const Rect window { 100, 100, 640, 700 };
    writeGhostEntries ({ entry (other, preferred, now, 1.0, 2) });
    writeVisibleEntries ({ entry (third, { 0, 0, 10, 10 }, now, 1.0, 3, OccupancyKind::pinned) });
    const auto ghostBefore = ghostFile().loadFileAsString();
    const auto visibleBefore = visibleFile().loadFileAsString();

    // Each holder keeps one of the two locks while stopped, until release().
    test::StoppedLockHolder ghostHolder (locks, "VORLIX-Ghost-Occupancy-v1", root);
    test::StoppedLockHolder visibleHolder (locks, "VORLIX-Visible-Occupancy-v2", root);
    ASSERT_TRUE (ghostHolder.isHolding() && visibleHolder.isHolding());

    auto registry = makeRegistry (self);
    double longest = 0.0, total = 0.0;
    // Times one operation; an empty time means it did not return and is reported as still waiting.
    // The longest time and the sum are kept for the printout.
    const auto bounded = [&] (const char* name, const std::function<void()>& operation) {
        const auto taken = test::millisecondsTaken (operation, [&] { ghostHolder.release(); visibleHolder.release(); });
        EXPECT_TRUE (taken.has_value()) << name << " still waits for the stopped peer";
        longest = std::max (longest, taken.value_or (0.0));
        total += taken.value_or (0.0);
    };

    PlacementResult claimed, reflowed;
    bool wrote = true, fromHover = true, mayHover = true;
    // Each operation runs once against the held locks, in this order.
    bounded ("claimGhost", [&] { claimed = registry->claimGhost (preferred, screen); });
    bounded ("reflowGhost", [&] { reflowed = registry->reflowGhost (preferred, screen); });
    bounded ("writeVisibleClaim", [&] { wrote = registry->writeVisibleClaim (window, false, false); });
    bounded ("claimVisibleFromHover", [&] { fromHover = registry->claimVisibleFromHover (window); });
    bounded ("mayBeginHoverAt", [&] { mayHover = registry->mayBeginHoverAt ({ 550, 550 }); });
    bounded ("heartbeat", [&] { registry->heartbeat (window, OccupancyKind::visible); });
    bounded ("releaseAll", [&] { registry->releaseAll(); });

    // The fallbacks match those for a lock that cannot be opened: preferred bounds, nothing
    // granted, and both files unchanged.
    EXPECT_EQ (claimed.bounds, preferred);
    EXPECT_FALSE (claimed.changed || claimed.overlapping);
    EXPECT_EQ (reflowed.bounds, preferred);
    EXPECT_FALSE (wrote || fromHover || mayHover);
    EXPECT_EQ (ghostFile().loadFileAsString(), ghostBefore);
    EXPECT_EQ (visibleFile().loadFileAsString(), visibleBefore);
    // After a time-out, each lock uses the shorter retry time-out for the message thread.
    EXPECT_EQ (registry->ghostLock.messageThreadTimeOut(), NamedLock::messageThreadRetryTimeOutMs);
    EXPECT_EQ (registry->visibleLock.messageThreadTimeOut(), NamedLock::messageThreadRetryTimeOutMs);
    // Reported for information only; nothing is asserted on these numbers.
    std::cout << "[ measured ] a peer stopped while holding both locks: longest operation " << juce::roundToInt (longest)
              << " ms, all seven operations " << juce::roundToInt (total) << " ms\n";

    // Once the peer is gone, the same registry works again, with the full time-out.
    ghostHolder.release();
    visibleHolder.release();
    // With the locks free, the claim sees the other owner's entry again and moves, and entering
    // each lock restores the full time-out.
    EXPECT_TRUE (registry->claimGhost (preferred, screen).changed);
    EXPECT_TRUE (registry->writeVisibleClaim (window, false, false));
    EXPECT_EQ (registry->ghostLock.messageThreadTimeOut(), NamedLock::messageThreadTimeOutMs);
    EXPECT_EQ (registry->visibleLock.messageThreadTimeOut(), NamedLock::messageThreadTimeOutMs);
}

TEST_F (GhostRegistryTest, WriteFailuresAreReportedOrAbsorbed)
{
    // A folder in place of each file: it reads as empty and every write fails.
    ASSERT_TRUE (ghostFile().createDirectory());
    ASSERT_TRUE (visibleFile().createDirectory());
    auto registry = makeRegistry (self);

    EXPECT_FALSE (registry->writeEntries (ghostFile(), {}));
    EXPECT_FALSE (registry->writeVisibleClaim ({ 0, 0, 10, 10 }, false, false));
    // A failed visible write leaves lastVisibleWrite at 0.
    EXPECT_DOUBLE_EQ (registry->lastVisibleWrite, 0.0);
    EXPECT_FALSE (registry->claimVisibleFromHover ({ 0, 0, 10, 10 }));
    // The hover probe reports false as well.
    EXPECT_FALSE (registry->mayBeginHoverAt ({ 5, 5 }));

    const auto placed = registry->claimGhost ({ -50, 0, 200, 150 }, screen);
    EXPECT_EQ (placed.bounds, Rect (0, 0, 200, 150)) << "the placement is still returned";
    EXPECT_DOUBLE_EQ (registry->lastGhostWrite, now) << "so a failing heartbeat is retried only after the interval";
    EXPECT_TRUE (ghostFile().isDirectory());

    // A file where the layout folder must be.
    registry.reset();
    // With every registry released, the layout folder is then replaced by a plain file.
    reader.reset();
    root.getChildFile ("GhostLayout").deleteRecursively();
    ASSERT_TRUE (root.getChildFile ("GhostLayout").replaceWithText ("in the way"));
    reader = makeRegistry ("reader-only");
    // The write fails without removing or overwriting the file in the way.
    EXPECT_FALSE (reader->writeEntries (ghostFile(), {}));
    EXPECT_EQ (root.getChildFile ("GhostLayout").loadFileAsString(), "in the way");
}

TEST_F (GhostRegistryTest, AnElementWithoutSizeDisappearsAtTheNextWrite)
{
    ASSERT_TRUE (layout.createDirectory());
    // Seeds an element with width 0, a bare number, and an element with an unknown kind and no
    // order or pid.
    ASSERT_TRUE (ghostFile().replaceWithText (
        "[{\"owner\": \"x\", \"x\": 0, \"y\": 0, \"width\": 0, \"height\": 10, \"updatedAt\": 1000}, 17, "
        "{\"owner\": \"y\", \"x\": 1500, \"y\": 0, \"width\": 10, \"height\": 10, \"updatedAt\": 1000, \"kind\": \"odd\"}]"));
    auto registry = makeRegistry (self);
    registry->claimGhost ({ 0, 0, 100, 100 }, screen);
    // The rewrite drops the first two elements and writes the third with kind ghost, order 0.0 and
    // pid 0. It then appends the own entry at the requested spot, which nothing blocks any more.
    EXPECT_EQ (ghostFile().loadFileAsString(),
               "[{\"owner\": \"y\", \"x\": 1500, \"y\": 0, \"width\": 10, \"height\": 10, \"updatedAt\": 1000.0, \"order\": 0.0, "
               "\"pid\": 0, \"kind\": \"ghost\"}, {\"owner\": \""
                   + self + "\", \"x\": 0, \"y\": 0, \"width\": 100, \"height\": 100, \"updatedAt\": 1000.0, \"order\": 1000.0, "
                   "\"pid\": " + juce::String (livePid()) + ", \"kind\": \"ghost\"}]");
}


//==============================================================================
// Separate processes sharing the real files under the real locks.
class RegistryProcessTest : public GhostRegistryTest
{
protected:
    // The arguments every worker mode shares: mode, layout folder, lock folder and owner. Each
    // test appends its mode's own arguments.
    juce::StringArray workerArguments (const char* mode, const juce::String& owner) const
    {
        return { mode, layout.getFullPathName(), locks.getFullPathName(), owner };
    }

    static juce::String workerOwner (int index)
    {
        // A distinct owner for each index, with a 32-digit hex suffix built from the index.
        return "vorlixlabs.worker" + juce::String (index) + "-" + juce::String::toHexString (0x1000 + index).paddedLeft ('0', 32);
    }
};

TEST_F (RegistryProcessTest, SixProcessesCyclingTogetherLoseNoEntryAndKeepTheirDistance)
{
    // Six workers run 200 rounds each once the start file appears. Each records its final ghost
    // bounds in its ready file, then waits for the stop file.
    constexpr int processes = 6, rounds = 200;
    const auto start = root.getChildFile ("start");
    const auto stop = root.getChildFile ("stop");
    std::vector<ChildProcess> workers (processes);
    std::vector<juce::File> ready;
    for (int i = 0; i < processes; ++i)
    {
        ready.push_back (root.getChildFile ("ready-" + juce::String (i)));
        auto arguments = workerArguments ("cycle", workerOwner (i));
        arguments.addArray ({ juce::String (rounds), start.getFullPathName(), ready.back().getFullPathName(), stop.getFullPathName() });
        ASSERT_TRUE (workers[(size_t) i].startWorker ("RegistryWorker", arguments));
    }
    // Written only after every worker is launched, so their rounds overlap.
    ASSERT_TRUE (start.replaceWithText ("go"));
    // Allows up to 600000 ms for all the rounds.
    ASSERT_TRUE (waitUntil ([&] {
        return std::all_of (ready.begin(), ready.end(), [] (const juce::File& f) { return f.existsAsFile(); });
    }, 600000)) << "the workers did not finish their cycles";

    // Both files are whole JSON arrays, every element of which is an entry.
    for (const auto& file : { ghostFile(), visibleFile() })
    {
        // The framework's own parser must find an array with exactly as many elements as the
        // registry reads as entries. This shows that no write was torn and no element was
        // malformed.
        const auto parsed = juce::JSON::parse (file.loadFileAsString());
        ASSERT_TRUE (parsed.isArray()) << file.getFileName();
        EXPECT_EQ ((size_t) parsed.size(), reader->readEntries (file).size()) << file.getFileName();
    }

    const auto ghosts = ghostEntries();
    const auto visible = visibleEntries();
    for (int i = 0; i < processes; ++i)
    {
        const auto owner = workerOwner (i);
        const auto own = entriesOf (ghosts, owner);
        // Each worker has exactly one entry in each file, with the bounds it reported and its own
        // pid.
        ASSERT_EQ (own.size(), 1u) << owner << " lost or duplicated its ghost entry";
        EXPECT_EQ (own[0].bounds.toString(), ready[(size_t) i].loadFileAsString()) << owner;
        EXPECT_EQ (own[0].pid, workers[(size_t) i].pid());
        EXPECT_EQ (entriesOf (visible, owner).size(), 1u) << owner << " lost or duplicated its visible entry";
    }
    ASSERT_EQ (ghosts.size(), (size_t) processes);
    // All six ghosts lie on the screen and are pairwise at least 12 px apart.
    for (size_t a = 0; a < ghosts.size(); ++a)
    {
        EXPECT_TRUE (screen.contains (ghosts[a].bounds));
        for (size_t b = a + 1; b < ghosts.size(); ++b)
            EXPECT_FALSE (ghosts[a].bounds.expanded (12).intersects (ghosts[b].bounds))
                << ghosts[a].bounds.toString() << " and " << ghosts[b].bounds.toString() << " are closer than 12 px";
    }

    // After the stop file, each worker must exit with 0 and leave both files without its entries.
    ASSERT_TRUE (stop.replaceWithText ("stop"));
    for (auto& w : workers)
        EXPECT_EQ (w.waitForExit (120000), 0);
    EXPECT_TRUE (ghostEntries().empty()) << "every worker released its ghost entry";
    EXPECT_TRUE (visibleEntries().empty()) << "every worker released its visible entry";
}

TEST_F (RegistryProcessTest, OfProcessesEndingTheirHoverTogetherExactlyOneIsGranted)
{
    struct Case { int processes; int rounds; };
    // Two workers over six rounds, and four over three, each round on fresh files.
    for (const auto& c : { Case { 2, 6 }, Case { 4, 3 } })
    {
        for (int round = 0; round < c.rounds; ++round)
        {
            SCOPED_TRACE (juce::String (c.processes) + " processes, round " + juce::String (round));
            layout.deleteRecursively();
            // A new folder each round, so ready and result files from an earlier round cannot be
            // taken for this round's.
            const auto folder = root.getNonexistentChildFile ("hover", "");
            ASSERT_TRUE (folder.createDirectory());
            const auto stop = folder.getChildFile ("stop");
            const auto start = folder.getChildFile ("start");
            std::vector<ChildProcess> workers ((size_t) c.processes);
            std::vector<juce::File> ready, results;
            for (int i = 0; i < c.processes; ++i)
            {
                ready.push_back (folder.getChildFile ("ready-" + juce::String (i)));
                results.push_back (folder.getChildFile ("result-" + juce::String (i)));
                auto arguments = workerArguments ("hover", workerOwner (i));
                arguments.addArray ({ ready.back().getFullPathName(), start.getFullPathName(),
                                      results.back().getFullPathName(), stop.getFullPathName() });
                ASSERT_TRUE (workers[(size_t) i].startWorker ("RegistryWorker", arguments));
            }

            // Only workers that all wait for the same moment race; one that comes late would simply
            // find the claim taken, and the count below would pass without any race.
            const auto allExist = [] (const std::vector<juce::File>& files) {
                return std::all_of (files.begin(), files.end(), [] (const juce::File& f) { return f.existsAsFile(); });
            };
            ASSERT_TRUE (waitUntil ([&] { return allExist (ready); }, 120000)) << "the workers did not start";
            // The start file holds a wall-clock time 500 ms ahead, the moment at which every ready
            // worker tries its claim.
            ASSERT_TRUE (start.replaceWithText (juce::String (juce::Time::currentTimeMillis() + 500)));

            // Every claim is kept until all have been decided.
            ASSERT_TRUE (waitUntil ([&] { return allExist (results); }, 120000));
            // A worker that saw the start too late reports missed the start, which would mean no
            // race took place.
            for (const auto& r : results)
                ASSERT_NE (r.loadFileAsString().toStdString(), "missed the start") << r.getFileName();
            int granted = 0, refused = 0;
            for (const auto& r : results)
            {
                granted += r.loadFileAsString() == "granted" ? 1 : 0;
                refused += r.loadFileAsString() == "refused" ? 1 : 0;
            }
            // Exactly one worker is granted and every other is refused.
            EXPECT_EQ (granted, 1);
            EXPECT_EQ (refused, c.processes - 1);

            ASSERT_TRUE (stop.replaceWithText ("stop"));
            for (auto& w : workers)
                EXPECT_EQ (w.waitForExit (120000), 0);
        }
    }
}

TEST_F (RegistryProcessTest, AKilledProcessStopsBlockingAfterThreeSeconds)
{
    const Rect spot { 600, 300, 320, 350 };
    const auto startHolder = [&] (ChildProcess& worker, const juce::String& owner) {
        // A fresh ready file for each holder. In hold mode the worker claims a visible window at
        // the given x, y, width and height, then creates the ready file.
        const auto ready = root.getNonexistentChildFile ("ready", "");
        auto arguments = workerArguments ("hold", owner);
        arguments.addArray ({ "600", "300", "320", "350", ready.getFullPathName() });
        return worker.startWorker ("RegistryWorker", arguments) && waitUntil ([&] { return ready.existsAsFile(); });
    };

    for (const bool killed : { true, false })
    {
        SCOPED_TRACE (killed ? "killed holder" : "live holder");
        layout.deleteRecursively();
        ChildProcess holder;
        ASSERT_TRUE (startHolder (holder, workerOwner (killed ? 1 : 2)));
        if (killed)
        {
            // Killed at once, so its entries stop being refreshed; kill() failing means it had
            // already exited.
            ASSERT_TRUE (holder.kill()) << "the holder stopped by itself";
        }

        const auto ghost = ghostEntries();
        const auto visible = visibleEntries();
        ASSERT_EQ (ghost.size(), 1u);
        ASSERT_EQ (visible.size(), 1u);
        // The holder's entry in the ghost file carries the visible kind.
        EXPECT_EQ (ghost[0].kind, OccupancyKind::visible);
        // The holder writes with its own clock, so the test sets now from these stored times to
        // make the ages below exact.
        const auto ghostRefreshed = ghost[0].updatedAt;
        const auto visibleRefreshed = visible[0].updatedAt;

        auto registry = makeRegistry (self);
        now = ghostRefreshed + 2.9;
        // 2.9 s after the last refresh, the entry still pushes the claim away.
        EXPECT_TRUE (registry->claimGhost (spot, screen).changed) << "a fresh entry still occupies its spot";
        now = ghostRefreshed + 3.01;
        EXPECT_EQ (registry->claimGhost (spot, screen).bounds, spot) << "the ghost file forgets it 3 s after its last refresh";

        now = visibleRefreshed + 2.9;
        // For 2.9 s after the refresh, the visible entry refuses both the hover and the claim,
        // whatever the holder's state.
        EXPECT_FALSE (registry->claimVisibleFromHover (spot));
        EXPECT_FALSE (registry->mayBeginHoverAt ({ 700, 400 }));
        now = visibleRefreshed + 3.01;
        EXPECT_EQ (registry->claimVisibleFromHover (spot), killed) << "only a dead process's claim stops blocking";

        if (! killed)
        {
            now = visibleRefreshed + 600;
            EXPECT_FALSE (registry->claimVisibleFromHover (spot)) << "a live process keeps its claim however old";
            ASSERT_TRUE (holder.kill()) << "the holder stopped by itself";
            // Once the holder is killed, its old claim is pruned and the hover is granted.
            EXPECT_TRUE (registry->claimVisibleFromHover (spot));
        }
        registry.reset();
    }
}

} // namespace
} // namespace VORLIX
