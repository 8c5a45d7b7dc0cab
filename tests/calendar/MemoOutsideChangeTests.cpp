// The calendar with a memo file that another writer changes: while nothing waits to be saved the
// grids' marks and the open memo follow the file through the folder's watch; typing not yet
// saved stays as typed and the save merges, so that nothing typed on either side is lost.

#include "calendar/VORLIXContent.h"

#include "ComponentTestSupport.h"
#include "persistence/MemoMerge.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace VORLIX
{
namespace
{
using calendartest::deliverPendingMessages;
using calendartest::pumpFor;
using calendartest::ScratchFolder;

class MemoOutsideChangeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (memoFile.getParentDirectory().createDirectory());
        ASSERT_TRUE (memoFile.replaceWithText (R"({"schemaVersion": 1, "memos": [{"date": "2026-03-07", "text": "first"}]})"));
        content = std::make_unique<VORLIXContent> (memoFile);
        content->setSize (640, 700);
        content->selectDate (day);
        ASSERT_EQ (content->memoEditor.getText(), "first");
    }

    /** A second writer (another copy of the calendar, as a sync tool brings it) changes the file. */
    void writeElsewhere (const std::function<void (MemoStore&)>& edit) const
    {
        MemoStore other (memoFile);
        other.load();
        edit (other);
        ASSERT_TRUE (other.save());
    }

    static bool pumpUntil (const std::function<bool()>& condition)
    {
        for (int i = 0; i < 3000 && ! condition(); ++i)
            pumpFor (10);
        return condition();
    }

    bool gridsMark (CalendarDate date) const
    {
        for (auto& grid : content->monthGrids)
            if (grid.hasMemo != nullptr && grid.hasMemo (date))
                return true;
        return false;
    }

    juce::String savedTextFor (const CalendarDate& date) const
    {
        MemoStore saved (memoFile);
        saved.load();
        return saved.textFor (date);
    }

    ScratchFolder folder;
    juce::File memoFile = folder.file ("Calendar/memos.json");
    std::unique_ptr<VORLIXContent> content;
    const CalendarDate day { 2026, 3, 7 };
    const CalendarDate otherDay { 2026, 3, 8 };
};

TEST_F (MemoOutsideChangeTest, TheOpenMemoAndTheMarksFollowAFileChangedWhileIdle)
{
    ASSERT_FALSE (gridsMark (otherDay));
    writeElsewhere ([this] (MemoStore& other)
    {
        other.setText (day, "first, edited there");
        other.setText (otherDay, "new there");
    });

    // Through the real watch and the message loop, nothing called by hand.
    EXPECT_TRUE (pumpUntil ([this] { return content->memoEditor.getText() == "first, edited there"; }));
    EXPECT_TRUE (gridsMark (otherDay));
    EXPECT_FALSE (content->isMemoDirty());

    // Taking the change in wrote nothing: the file is the other writer's, and typing goes on from it.
    content->memoEditor.moveCaretToEnd();
    content->memoEditor.insertTextAtCaret ("!");
    deliverPendingMessages();
    content->flushPendingSave();
    EXPECT_EQ (savedTextFor (day), "first, edited there!");
    EXPECT_EQ (savedTextFor (otherDay), "new there");
}

TEST_F (MemoOutsideChangeTest, AFileDeletedDayDisappearsFromTheGridsAndTheOpenMemo)
{
    writeElsewhere ([this] (MemoStore& other) { other.setText (day, ""); });
    EXPECT_TRUE (pumpUntil ([this] { return ! gridsMark (day); }));
    EXPECT_EQ (content->memoEditor.getText(), "");
    EXPECT_FALSE (content->isMemoDirty());
}

TEST_F (MemoOutsideChangeTest, TypingNotYetSavedIsKeptAndTheSaveKeepsBothSides)
{
    content->memoEditor.moveCaretToEnd();
    content->memoEditor.insertTextAtCaret (" and more");
    deliverPendingMessages();
    ASSERT_TRUE (content->isMemoDirty());

    writeElsewhere ([this] (MemoStore& other)
    {
        other.setText (day, "first, edited there");
        other.setText (otherDay, "new there");
    });
    // The watch's report, handled at once: the typing stays as it is until its save.
    content->takeInOutsideMemoChange();
    EXPECT_EQ (content->memoEditor.getText(), "first and more");
    EXPECT_TRUE (content->isMemoDirty());

    ASSERT_TRUE (pumpUntil ([this] { return ! content->isMemoDirty(); }));
    const auto both = "first and more\n" + juce::String (MemoMerge::conflictMarker) + "\nfirst, edited there";
    EXPECT_EQ (content->memoEditor.getText(), both);
    EXPECT_EQ (content->memoEditor.getCaretPosition(), juce::String ("first and more").length());
    EXPECT_EQ (savedTextFor (day), both);
    EXPECT_EQ (savedTextFor (otherDay), "new there");
    EXPECT_TRUE (gridsMark (otherDay));
}

TEST_F (MemoOutsideChangeTest, AnotherDaysChangeDuringTypingIsMergedWithoutTouchingTheTyping)
{
    content->memoEditor.moveCaretToEnd();
    content->memoEditor.insertTextAtCaret ("!");
    deliverPendingMessages();
    writeElsewhere ([this] (MemoStore& other) { other.setText (otherDay, "new there"); });

    ASSERT_TRUE (pumpUntil ([this] { return ! content->isMemoDirty() && gridsMark (otherDay); }));
    EXPECT_EQ (content->memoEditor.getText(), "first!");
    EXPECT_EQ (savedTextFor (day), "first!");
    EXPECT_EQ (savedTextFor (otherDay), "new there");
}

TEST_F (MemoOutsideChangeTest, ConflictCopiesBesideTheFileAreNotRead)
{
    for (const auto* name : { "memos.sync-conflict-20260307-101010-ABCDEFG.json",
                              "memos (conflicted copy 2026-03-07).json",
                              "memos.json.~1~" })
        ASSERT_TRUE (memoFile.getSiblingFile (name).replaceWithText (
            R"({"schemaVersion": 1, "memos": [{"date": "2026-03-08", "text": "from a copy"}]})"));

    // A change of the memo file itself after the copies: once it shows, the copies had their chance.
    writeElsewhere ([] (MemoStore& other) { other.setText ({ 2026, 3, 9 }, "real"); });
    ASSERT_TRUE (pumpUntil ([this] { return gridsMark ({ 2026, 3, 9 }); }));
    EXPECT_FALSE (gridsMark (otherDay));
    EXPECT_EQ (content->getMemoStore().textFor (otherDay), "");
}

} // namespace
} // namespace VORLIX
