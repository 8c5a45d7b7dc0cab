// The day-by-day three-way merge: each side's own changes win, deletions included, and a day
// changed on both sides keeps both texts, ours first, around the marker line.

#include "persistence/MemoMerge.h"

#include <gtest/gtest.h>

#include <optional>

namespace VORLIX
{
namespace
{

using Memos = MemoMerge::Memos;
using Text = std::optional<juce::String>;

// std::nullopt means the day has no memo on that side.
struct DayCase
{
    const char* name;
    Text base, ours, theirs;
    Text merged;
};

// Puts the text under one fixed date, so each row tests a single day; an empty optional gives no
// entries at all.
Memos oneDay (const Text& text)
{
    return text.has_value() ? Memos { { "2026-05-04", *text } } : Memos {};
}

// The exact joined text the table expects: ours, the marker line, then theirs.
const char* const both = "mine\n======== changed elsewhere at the same time ========\ntheirs";

class MemoMergeDay : public ::testing::TestWithParam<DayCase> {};

TEST_P (MemoMergeDay, TakesEachSidesChangeAndKeepsBothWhenBothChanged)
{
    const auto& c = GetParam();
    EXPECT_EQ (MemoMerge::merge (oneDay (c.base), oneDay (c.ours), oneDay (c.theirs)), oneDay (c.merged));
}

// A side equal to the base gives way to the other side, and this includes deletions. A deletion
// against a change keeps the change. Two different changes or additions become keepBoth(ours,
// theirs). Identical changes merge to that one text.
INSTANTIATE_TEST_SUITE_P (
    Table, MemoMergeDay,
    ::testing::Values (
        DayCase { "unchanged", "old", "old", "old", "old" },
        DayCase { "changedOnlyOnDisk", "old", "old", "theirs", "theirs" },
        DayCase { "changedOnlyHere", "old", "mine", "old", "mine" },
        DayCase { "addedOnlyOnDisk", std::nullopt, std::nullopt, "theirs", "theirs" },
        DayCase { "addedOnlyHere", std::nullopt, "mine", std::nullopt, "mine" },
        DayCase { "deletedOnDiskUnchangedHere", "old", "old", std::nullopt, std::nullopt },
        DayCase { "deletedHereUnchangedOnDisk", "old", std::nullopt, "old", std::nullopt },
        DayCase { "deletedOnBothSides", "old", std::nullopt, std::nullopt, std::nullopt },
        DayCase { "sameChangeOnBothSides", "old", "same", "same", "same" },
        DayCase { "changedOnBothSides", "old", "mine", "theirs", both },
        DayCase { "addedOnBothSides", std::nullopt, "mine", "theirs", both },
        DayCase { "deletedHereChangedOnDisk", "old", std::nullopt, "theirs", "theirs" },
        DayCase { "changedHereDeletedOnDisk", "old", "mine", std::nullopt, "mine" }),
    [] (const auto& info) { return std::string (info.param.name); });

// A newline is added after ours only when it does not already end in one. The marker is always
// followed by a newline, and theirs is appended untouched: "  mine" and "\ntheirs" give "
// mine\n", the marker, "\n", "\ntheirs".
TEST (MemoMerge, KeepsBothTextsWholeWithTheMarkerOnALineOfItsOwn)
{
    EXPECT_EQ (MemoMerge::keepBoth ("mine\n", "theirs\n"), "mine\n" + juce::String (MemoMerge::conflictMarker) + "\ntheirs\n");
    EXPECT_EQ (MemoMerge::keepBoth ("  mine", "\ntheirs"), "  mine\n" + juce::String (MemoMerge::conflictMarker) + "\n\ntheirs");
    // Keeping the marker free of newlines is what lets it stand alone on one line between the two
    // texts.
    EXPECT_FALSE (juce::String (MemoMerge::conflictMarker).containsChar ('\n'));
}

// 01-01 and 04 are taken from ours and 01-02 and 05 from theirs. 01-03 was deleted in ours and
// left alone in theirs, so it goes.
TEST (MemoMerge, MergesEveryDayOnItsOwn)
{
    const Memos base { { "2026-01-01", "a" }, { "2026-01-02", "b" }, { "2026-01-03", "c" } };
    const Memos ours { { "2026-01-01", "a here" }, { "2026-01-02", "b" }, { "2026-01-04", "new here" } };
    const Memos theirs { { "2026-01-01", "a" }, { "2026-01-02", "b there" }, { "2026-01-03", "c" }, { "2026-01-05", "new there" } };
    const Memos expected { { "2026-01-01", "a here" }, { "2026-01-02", "b there" }, { "2026-01-04", "new here" }, { "2026-01-05", "new there" } };
    EXPECT_EQ (MemoMerge::merge (base, ours, theirs), expected);
}

} // namespace
} // namespace VORLIX
