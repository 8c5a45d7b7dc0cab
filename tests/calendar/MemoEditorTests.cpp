/*
 * Tests the calendar content's memo editing end to end: selecting a day loads its memo into the
 * editor, an edit marks the store dirty and schedules a save, and a save is seen as a write of the
 * memo file counted in its folder. The fixture builds a content on a scratch memo file one folder
 * down. Some tests swap in a content on a file blocked by a plain file, or on one too large to
 * read, to drive failed saves and retries. The tests run the message loop so that the editor's
 * queued change reports and the save timers take effect. Choosing another day, a transition frame,
 * the ghost, the close button and destruction are each checked to write a pending edit at once,
 * and only once.
 */
#include "calendar/VORLIXContent.h"

#include "ComponentTestSupport.h"
#include "support/FileWriteCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

namespace VORLIX
{
namespace
{
using calendartest::click;
using calendartest::deliverPendingMessages;
using calendartest::pumpFor;
using calendartest::ScratchFolder;

class MemoEditorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Held through a unique_ptr so that a test can replace it with a content on another file,
        // or destroy it to make its destruction save.
        content = std::make_unique<VORLIXContent> (memoFile);
        content->setSize (640, 700);
        // Without a working folder watch the save counts that the tests compare would not reflect
        // real writes, so the test stops here instead.
        ASSERT_TRUE (writes.isWatching());
    }

    /** Types as the user does: text inserted at the caret, then the editor's change message. */
    void type (const juce::String& text)
    {
        // Inserting alone leaves the editor's change report in the queue. Delivering it makes the
        // content see the edit as it would a real keystroke. Tests that insert without delivering
        // model a key press and a click handled in the same turn of the loop.
        content->memoEditor.insertTextAtCaret (text);
        deliverPendingMessages();
    }

    /** Runs the message loop until the pending save has happened (or a generous limit passed). */
    void waitForSave()
    {
        // The result is ignored: a save that never comes shows up in the assertions that follow.
        pumpUntil ([this] { return ! content->isMemoDirty(); });
    }

    /** Runs the message loop until `condition` holds; false only after a generous time-out. */
    static bool pumpUntil (const std::function<bool()>& condition)
    {
        // 3000 rounds of 10 ms give a limit of about 30 seconds.
        for (int i = 0; i < 3000; ++i)
        {
            if (condition())
                return true;
            pumpFor (10);
        }
        // Checked once more after the last pump, so a condition met during it still counts as
        // true.
        return condition();
    }

    /** The text of a day as the memo file holds it now. */
    juce::String savedTextFor (const CalendarDate& date) const
    {
        // A separate store that reads the file, so the result is what is on disk and not what the
        // content holds in memory.
        MemoStore saved (memoFile);
        saved.load();
        return saved.textFor (date);
    }

    juce::String status() const { return content->memoStatusLabel.getText(); }

    ScratchFolder folder;
    juce::File memoFile = folder.file ("Calendar/memos.json");
    // Watches the memo's folder and counts writes per file name. It is declared after memoFile
    // because members are built in declaration order and it needs that file.
    test::FileWriteCounter writes { memoFile.getParentDirectory() };

    /** Saves of the memo file since the test began. */
    int saves() { return writes.total (memoFile.getFileName()); }
    std::unique_ptr<VORLIXContent> content;
    const CalendarDate day { 2026, 3, 7 };
    const CalendarDate otherDay { 2026, 3, 8 };
};

TEST_F (MemoEditorTest, SelectingADayOpensItsMemoUnderItsLongDate)
{
    content->selectDate (day);
    EXPECT_TRUE (content->isMemoOpen());
    EXPECT_EQ (content->getSelectedDate(), day);
    // The long date gives the weekday, the month name, a two-digit day and the year.
    EXPECT_EQ (content->memoTitleLabel.getText(), "Saturday, March 07, 2026");
    EXPECT_EQ (status(), "Saved automatically");
    EXPECT_TRUE (content->memoEditor.getText().isEmpty());
    EXPECT_FALSE (content->isMemoDirty());
}

TEST_F (MemoEditorTest, TypingFiveCharactersWithinASecondSavesOnceAfterThePause)
{
    content->selectDate (day);

    // Each key comes 100 ms after the one before, inside the 300 ms pause, so every edit moves the
    // save later and only one save follows the last key.
    for (const auto* character : { "h", "e", "l", "l", "o" })
    {
        type (character);
        // The status changes as soon as an edit is pending, before anything is written.
        EXPECT_EQ (status(), "Saving...");
        pumpFor (100);
    }

    waitForSave();
    EXPECT_EQ (status(), "Saved automatically");
    EXPECT_TRUE (memoFile.loadFileAsString().contains ("\"text\": \"hello\""));
    // Pumping past the pause again makes any second, late save visible in the count.
    pumpFor (500);
    EXPECT_EQ (saves(), 1);
}

TEST_F (MemoEditorTest, AnotherDaySavesAtOnceAndNoSaveFollows)
{
    content->selectDate (day);
    type ("abc");
    // 100 ms is less than the pause, so the edit is still pending when the other day is chosen.
    pumpFor (100);

    // Selecting a day writes synchronously, so the count is checked with no pumping in between.
    content->selectDate (otherDay);
    EXPECT_EQ (saves(), 1) << "saved before the other day's memo is loaded";
    EXPECT_TRUE (memoFile.loadFileAsString().contains ("\"date\": \"2026-03-07\", \"text\": \"abc\""));
    EXPECT_EQ (content->memoEditor.getText(), "");
    EXPECT_EQ (status(), "Saved automatically");

    pumpFor (600);
    EXPECT_EQ (saves(), 1);

    content->selectDate (day);
    EXPECT_EQ (content->memoEditor.getText(), "abc");
    EXPECT_EQ (saves(), 1) << "loading a memo does not save";
}

TEST_F (MemoEditorTest, KeystrokeNotYetReportedIsKeptWhenAnotherDayIsClicked)
{
    content->selectDate (day);
    type ("note");
    pumpFor (400);

    // The key press and the click on another day are handled in one turn of the message loop,
    // before the editor's queued change message arrives.
    content->memoEditor.insertTextAtCaret ("!");
    // The change report for "!" is still queued here, so the content has to take the text from the
    // editor itself before it loads the other day.
    content->selectDate (otherDay);
    // The stale report arrives after the switch and must not put "!" on the other day.
    deliverPendingMessages();
    pumpFor (400);

    EXPECT_EQ (content->getMemoStore().textFor (day), "note!");
    EXPECT_EQ (content->getMemoStore().textFor (otherDay), "");
    EXPECT_TRUE (memoFile.loadFileAsString().contains ("\"date\": \"2026-03-07\", \"text\": \"note!\""))
        << memoFile.loadFileAsString();
    EXPECT_FALSE (memoFile.loadFileAsString().contains ("2026-03-08"));
}

TEST_F (MemoEditorTest, PendingEditIsWrittenBeforeAnythingCouldLoseIt)
{
    struct Case { const char* what; std::function<void (std::unique_ptr<VORLIXContent>&)> flush; };
    // In the destruction case the pointer is reset; a later case would build a new content at the
    // top of the loop.
    const Case cases[] = {
        { "transition", [] (auto& c) { c->showTransition ({}, 1.0f, 1.0f, Settings {}, "Calendar"); } },
        { "ghost", [] (auto& c) { c->showGhost (Settings {}, "Calendar"); } },
        { "close button", [] (auto& c) { click (c->closeButton); } },
        { "destruction", [] (auto& c) { c.reset(); } },
    };

    int expectedWrites = 0;
    for (const auto& c : cases)
    {
        if (content == nullptr)
            content = std::make_unique<VORLIXContent> (memoFile);
        // A transition or the ghost from the previous case leaves the content out of the
        // application mode, so each case starts from it again.
        content->setMode (ContentMode::application, Settings {});
        content->selectDate (day);
        const juce::String text = juce::String ("pending ") + c.what;
        // The second argument asks for a change report, which the next line delivers.
        content->memoEditor.setText (text, true);
        deliverPendingMessages();
        ASSERT_TRUE (content == nullptr || content->isMemoDirty()) << c.what;

        c.flush (content);
        ++expectedWrites;
        // The counter covers the whole test, so after the n-th case exactly n saves are expected.
        EXPECT_EQ (saves(), expectedWrites) << c.what;
        EXPECT_TRUE (memoFile.loadFileAsString().contains (text)) << c.what;
        // Pumping past the 300 ms pause would show a timed save that was still scheduled after the
        // flush.
        pumpFor (400);
        EXPECT_EQ (saves(), expectedWrites) << "no second save after " << c.what;
    }
}

TEST_F (MemoEditorTest, ContinuousTypingIsSavedOnceTheOldestUnsavedEditIsTwoSecondsOld)
{
    double now = 1000.0;
    // The injected clock replaces wall time, so six virtual seconds of typing pass without
    // waiting.
    content->memoClock = [&now] { return now; };
    content->selectDate (day);

    // A key every 100 ms for six seconds, never the 300 ms pause that the save waits for.
    juce::String typed;
    for (int key = 0; key < 60; ++key)
    {
        // Keys cycle through 'a' to 'z'.
        const juce::String character = juce::String::charToString ((juce::juce_wchar) ('a' + key % 26));
        type (character);
        typed += character;
        // The saved text must be a prefix of the typed text (checked below), so this difference is
        // the number of keys since the last save. With one key per 100 ms and a two-second bound,
        // at most 20 can be unsaved.
        const auto unsaved = typed.length() - savedTextFor (day).length();
        ASSERT_LE (unsaved, 20) << "key " << key << ": only the keys of the last two seconds may be unsaved";
        EXPECT_TRUE (typed.startsWith (savedTextFor (day))) << key;
        now += 100.0;
    }
    // Six seconds with a save at least every two seconds gives at least two saves.
    EXPECT_GE (saves(), 2);
    EXPECT_EQ (content->getMemoStore().textFor (day), typed);
}

TEST_F (MemoEditorTest, AFailedSaveStaysPendingAndReportedUntilARetrySucceeds)
{
    // A file standing where the memo folder must be: the save fails, also for root.
    const auto blocked = folder.file ("blocked");
    ASSERT_TRUE (blocked.replaceWithText ("not a folder"));
    const auto file = blocked.getChildFile ("memos.json");
    // The fixture's content is destroyed here. It has nothing pending.
    content = std::make_unique<VORLIXContent> (file);

    content->selectDate (day);
    type ("keep me");
    // The failure is found by the timed save, so the loop is pumped until the status reports it.
    ASSERT_TRUE (pumpUntil ([this] { return status() == "Auto-save failed"; }));
    EXPECT_TRUE (content->isMemoDirty()) << "the failed change is still pending";
    // The store keeps the text in memory although it could not be written.
    EXPECT_EQ (content->getMemoStore().textFor (day), "keep me");

    // Neither selecting a day nor typing more hides the failure.
    content->selectDate (otherDay);
    EXPECT_EQ (status(), "Auto-save failed");
    EXPECT_TRUE (content->isMemoDirty());
    type ("second");
    EXPECT_EQ (status(), "Auto-save failed");

    // Once the way is free, the retry timer writes everything without any further edit.
    ASSERT_TRUE (blocked.deleteFile());
    // With the plain file gone the folder can be made; the retry timer writes with no further
    // edit.
    ASSERT_TRUE (pumpUntil ([this] { return ! content->isMemoDirty(); }));
    EXPECT_EQ (status(), "Saved automatically");
    const auto saved = file.loadFileAsString();
    EXPECT_TRUE (saved.contains ("\"text\": \"keep me\"")) << saved;
    // Both days' memos are written by the same retry.
    EXPECT_TRUE (saved.contains ("\"text\": \"second\"")) << saved;
}

TEST_F (MemoEditorTest, AFailedSaveIsTriedAgainAtEveryFlushAndByTheCloseButton)
{
    struct Case { const char* what; std::function<void (VORLIXContent&)> flush; };
    const Case cases[] = {
        { "another day", [this] (VORLIXContent& c) { c.selectDate (otherDay); } },
        { "transition", [] (VORLIXContent& c) { c.showTransition ({}, 1.0f, 1.0f, Settings {}, "Calendar"); } },
        { "ghost", [] (VORLIXContent& c) { c.showGhost (Settings {}, "Calendar"); } },
        { "close button", [] (VORLIXContent& c) { click (c.closeButton); } },
    };

    for (const auto& c : cases)
    {
        ScratchFolder caseFolder;
        const auto blocked = caseFolder.file ("blocked");
        ASSERT_TRUE (blocked.replaceWithText ("not a folder"));
        const auto file = blocked.getChildFile ("memos.json");
        content = std::make_unique<VORLIXContent> (file);
        // Sentinel text: it stays unchanged unless quit is called.
        juce::String fileAtQuit = "<not quit>";
        // Records the file as it is at the moment of quit, to show that the close button saves
        // before quitting.
        content->actions.quit = [&] { fileAtQuit = file.loadFileAsString(); };

        content->selectDate (day);
        type (c.what);
        // Forces the first attempt at once, so the failure is reported without waiting for the
        // timer.
        content->flushPendingSave();
        ASSERT_EQ (status(), "Auto-save failed") << c.what;

        ASSERT_TRUE (blocked.deleteFile());
        c.flush (*content);
        // No pumping since the flush: each flush point retries synchronously.
        EXPECT_FALSE (content->isMemoDirty()) << c.what;
        EXPECT_TRUE (file.loadFileAsString().contains (c.what)) << c.what;
        if (juce::String (c.what) == "close button")
        {
            EXPECT_TRUE (fileAtQuit.contains (c.what)) << "saved before quit is called: " << fileAtQuit;
        }
        // Destroyed before this iteration's folder, file and fileAtQuit go out of scope, because
        // its destruction may save and its quit action refers to them by reference.
        content.reset();
    }
}

TEST_F (MemoEditorTest, AMemoOfOnlyWhiteSpaceIsNeverWrittenAgain)
{
    content->selectDate (day);
    // A lone newline counts as no memo in the store, so the edit changes nothing that needs
    // writing.
    type ("\n");
    EXPECT_FALSE (content->isMemoDirty()) << "nothing changed in the store";
    EXPECT_EQ (status(), "Saved automatically");

    // Every frame of a transition and every other flush point finds nothing to write.
    for (int frame = 0; frame < 10; ++frame)
        content->showTransition ({}, 0.5f, 0.5f, Settings {}, "Calendar");
    content->showGhost (Settings {}, "Calendar");
    content->setMode (ContentMode::application, Settings {});
    content->selectDate (otherDay);
    pumpFor (400);
    // Ten transition frames, the ghost, a mode change, another day and a pause together write
    // nothing.
    EXPECT_EQ (saves(), 0);

    // A memo that becomes white space is written once, without its entry.
    type ("text");
    content->flushPendingSave();
    ASSERT_EQ (saves(), 1);
    // Text turning into white space removes the entry. That is a real change and is written once;
    // later flushes find nothing.
    content->memoEditor.setText (" \n ", true);
    deliverPendingMessages();
    content->flushPendingSave();
    EXPECT_EQ (saves(), 2);
    for (int frame = 0; frame < 10; ++frame)
        content->showTransition ({}, 0.5f, 0.5f, Settings {}, "Calendar");
    EXPECT_EQ (saves(), 2);
    // The saved file keeps an empty memo list rather than an entry for the day.
    EXPECT_TRUE (memoFile.loadFileAsString().contains ("\"memos\": []"));
}

TEST_F (MemoEditorTest, ALateChangeReportDoesNotMarkAFreshlyLoadedDayChanged)
{
    content->selectDate (day);
    type ("seen");
    content->flushPendingSave();
    const int before = saves();

    // The key press and the click on another day come before the editor's change report.
    content->memoEditor.insertTextAtCaret ("!");
    content->selectDate (otherDay);
    // The click wrote the pending key press at once.
    EXPECT_EQ (saves(), before + 1) << "the key press was saved with the click";
    // The late report arrives while the other day is loaded and must not mark it changed.
    deliverPendingMessages();

    EXPECT_FALSE (content->isMemoDirty());
    EXPECT_EQ (status(), "Saved automatically");
    pumpFor (400);
    EXPECT_EQ (saves(), before + 1);
    EXPECT_EQ (savedTextFor (day), "seen!");
}

TEST_F (MemoEditorTest, AMemoFileThatCannotBeReadIsNeverSavedOver)
{
    // Larger than the store reads (a sparse file: no disk space used).
    ASSERT_TRUE (memoFile.replaceWithText (R"({"schemaVersion": 1, "memos": [{"date": "2026-03-07", "text": "mine"}]})"));
    // Extending the file with truncate adds zero bytes past the JSON without using disk space. The
    // store refuses to read a file larger than maximumFileSize.
    ASSERT_EQ (truncate (memoFile.getFullPathName().toRawUTF8(), (off_t) MemoStore::maximumFileSize + 1), 0);
    content = std::make_unique<VORLIXContent> (memoFile);
    const int before = saves();

    content->selectDate (day);
    // Status shows the failure as soon as a day is selected, before any typing.
    EXPECT_EQ (status(), "Auto-save failed") << "the user learns at once that nothing will be saved";
    type ("typed anyway");
    content->selectDate (otherDay);
    // Destruction is a flush point too, and it must not write either.
    content.reset();

    EXPECT_EQ (saves(), before);
    EXPECT_EQ (memoFile.getSize(), MemoStore::maximumFileSize + 1);
    juce::FileInputStream in (memoFile);
    EXPECT_EQ (in.readString(), R"({"schemaVersion": 1, "memos": [{"date": "2026-03-07", "text": "mine"}]})");
    // Only the memo file is in the folder: no temporary or backup file was left beside it.
    EXPECT_EQ (memoFile.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (MemoEditorTest, AMemoFileReadableAgainIsTakenInBeneathTheEditsAndShown)
{
    const std::string document = R"({"schemaVersion": 1, "memos": [{"date": "2026-03-07", "text": "mine"}]})";
    ASSERT_TRUE (memoFile.replaceWithText (document));
    ASSERT_EQ (truncate (memoFile.getFullPathName().toRawUTF8(), (off_t) MemoStore::maximumFileSize + 1), 0);
    content = std::make_unique<VORLIXContent> (memoFile);

    content->selectDate (otherDay);
    type ("typed");
    // The file could not be read, so the day's memo "mine" is not in the store and the editor is
    // empty.
    content->selectDate (day);
    EXPECT_EQ (content->memoEditor.getText(), "");
    EXPECT_EQ (status(), "Auto-save failed");

    // The file becomes readable: the next retry reads it before writing, and the open day shows
    // the memo that the file held.
    ASSERT_EQ (truncate (memoFile.getFullPathName().toRawUTF8(), (off_t) document.size()), 0);
    ASSERT_TRUE (pumpUntil ([this] { return ! content->isMemoDirty(); }));
    EXPECT_EQ (status(), "Saved automatically");
    EXPECT_EQ (content->memoEditor.getText(), "mine");
    // The day may fall in either of the two month grids shown.
    EXPECT_TRUE (content->monthGrids[0].hasMemo (day) || content->monthGrids[1].hasMemo (day));
    EXPECT_EQ (savedTextFor (day), "mine");
    EXPECT_EQ (savedTextFor (otherDay), "typed");
}

TEST_F (MemoEditorTest, AMemoTooLongForTheEditorIsShownInPartAndKeptWhole)
{
    juce::String longMemo;
    {
        juce::MemoryOutputStream out;
        // Lines are added until the text passes 3 MiB, which is 3,145,728 bytes.
        for (int i = 0; out.getDataSize() < 3 * 1024 * 1024; ++i)
            out << "line " << i << " of a very long memo\n";
        longMemo = out.toString();
    }
    {
        MemoStore writer (memoFile);
        writer.setText (day, longMemo);
        writer.setText (otherDay, "short");
        // Written by a store of its own, so the content finds the long memo on disk when it is
        // built.
        ASSERT_TRUE (writer.save());
    }
    content = std::make_unique<VORLIXContent> (memoFile);
    const int before = saves();

    content->selectDate (day);
    EXPECT_TRUE (content->isMemoShownInPart());
    EXPECT_TRUE (content->memoEditor.isReadOnly());
    const auto shown = content->memoEditor.getText();
    // 3,145,728 bytes or a little more, divided by 1,000,000, rounds to 3.1, so the size is given
    // in decimal megabytes.
    EXPECT_TRUE (shown.startsWith ("This memo is too long to edit here (3.1 MB).")) << shown.substring (0, 200);
    EXPECT_TRUE (shown.contains ("\n\nline 0 of a very long memo\nline 1 of"));
    // Only a leading part is shown: under 100000 characters, and ending at the end of a line.
    EXPECT_LT (shown.length(), 100000);
    EXPECT_TRUE (shown.endsWith (" of a very long memo\n")) << "no line is shown cut";

    // Whatever happens to the editor's text, the memo stays as it is.
    content->memoEditor.setText ("replaced", true);
    deliverPendingMessages();
    content->showTransition ({}, 0.5f, 0.5f, Settings {}, "Calendar");
    content->setMode (ContentMode::application, Settings {});
    content->selectDate (otherDay);
    EXPECT_EQ (content->getMemoStore().textFor (day), longMemo);
    EXPECT_EQ (saves(), before);

    // An ordinary memo is editable again.
    EXPECT_FALSE (content->isMemoShownInPart());
    EXPECT_FALSE (content->memoEditor.isReadOnly());
    EXPECT_EQ (content->memoEditor.getText(), "short");
    // Caret to the end, so that "er" is added after "short".
    content->memoEditor.moveCaretToEnd();
    type ("er");
    content->flushPendingSave();
    EXPECT_EQ (savedTextFor (otherDay), "shorter");
    EXPECT_EQ (savedTextFor (day), longMemo);
}

TEST_F (MemoEditorTest, ClearingAMemoErasesItsEntryAndMarker)
{
    content->selectDate (day);
    type ("something");
    waitForSave();
    // The second grid holds the anchor month, which contains the day, as asserted.
    auto& grid = content->monthGrids[1];
    ASSERT_EQ (grid.month, content->getAnchorMonth().month);
    ASSERT_TRUE (content->getMemoStore().hasMemo (day));

    // Whitespace only: the store drops the entry as soon as the change report is handled, before
    // any save.
    content->memoEditor.setText ("  \n\t ", true);
    deliverPendingMessages();
    EXPECT_FALSE (content->getMemoStore().hasMemo (day)) << "the marker follows the store at once";
    EXPECT_FALSE (grid.hasMemo (day));
    waitForSave();
    EXPECT_FALSE (memoFile.loadFileAsString().contains ("2026-03-07"));
    EXPECT_TRUE (memoFile.loadFileAsString().contains ("\"memos\": []"));
}

TEST_F (MemoEditorTest, WhiteSpaceAroundAMemoIsKept)
{
    content->selectDate (day);
    type ("  spaced  \n");
    waitForSave();
    // The file stores the newline as the JSON escape, hence the doubled backslash in the literal.
    EXPECT_TRUE (memoFile.loadFileAsString().contains ("\"text\": \"  spaced  \\n\"")) << memoFile.loadFileAsString();
}

TEST_F (MemoEditorTest, ClickingTheSelectedDayClosesWithoutReloadingAndReopensFromTheStore)
{
    content->selectDate (day);
    type ("stored");
    // Selecting the open day again closes the memo. The pending edit is kept in the store and not
    // reloaded.
    content->selectDate (day);
    EXPECT_FALSE (content->isMemoOpen());
    EXPECT_EQ (content->getSelectedDate(), day) << "the day stays selected";
    EXPECT_EQ (content->monthGrids[1].selectedDate, day);
    EXPECT_FALSE (content->memoEditor.isVisible());

    // Set without a report while the memo is closed; reopening the day must load the stored text
    // over it.
    content->memoEditor.setText ("not stored", false);
    content->selectDate (day);
    EXPECT_TRUE (content->isMemoOpen());
    EXPECT_EQ (content->memoEditor.getText(), "stored");
}

TEST_F (MemoEditorTest, LoadingAMemoNeverMarksTheStoreDirty)
{
    {
        VORLIXContent writer { memoFile };
        writer.selectDate (day);
        writer.memoEditor.setText ("from an earlier run", true);
        deliverPendingMessages();
    } // destruction saves

    content = std::make_unique<VORLIXContent> (memoFile);
    // Counted after the new content is built, so only writes caused by loading would count.
    const int before = saves();
    EXPECT_TRUE (content->monthGrids[0].hasMemo (day));
    content->selectDate (day);
    EXPECT_EQ (content->memoEditor.getText(), "from an earlier run");
    // Any report caused by loading the text into the editor is delivered here and must not mark
    // the store dirty.
    deliverPendingMessages();
    EXPECT_FALSE (content->isMemoDirty());
    pumpFor (500);
    EXPECT_EQ (saves(), before);
    EXPECT_EQ (status(), "Saved automatically");
}

TEST_F (MemoEditorTest, InvalidSelectedDateKeepsTheEditorWorkingButStoresNothing)
{
    // 30 February does not exist: the editor still opens, but the title stays empty and nothing
    // can be stored.
    const CalendarDate impossible { 2026, 2, 30 };
    content->selectDate (impossible);
    EXPECT_TRUE (content->isMemoOpen());
    EXPECT_EQ (content->memoTitleLabel.getText(), "");
    type ("nowhere");
    // Nothing can be stored for the day, so there is nothing to save either.
    EXPECT_FALSE (content->isMemoDirty());
    EXPECT_EQ (status(), "Saved automatically");
    pumpFor (400);
    EXPECT_EQ (saves(), 0);
    EXPECT_TRUE (content->getMemoStore().entries().empty());
    EXPECT_EQ (content->memoEditor.getText(), "nowhere");
}

TEST_F (MemoEditorTest, EditsWithoutASelectionAreIgnored)
{
    // No day has been selected, so the edit belongs to no memo.
    content->memoEditor.setText ("nobody asked", true);
    deliverPendingMessages();
    EXPECT_FALSE (content->isMemoDirty());
    EXPECT_EQ (status(), "Saved automatically");
    EXPECT_TRUE (content->getMemoStore().entries().empty());
}

TEST_F (MemoEditorTest, LargeAndUnusualTextSurvivesTheRoundTrip)
{
    juce::String big;
    {
        juce::MemoryOutputStream out;
        // About 1 MiB of lines with quotes and backslashes, which the JSON file must escape and
        // read back.
        for (int i = 0; out.getDataSize() < 1024 * 1024; ++i)
            out << "line " << i << " of a pasted document, with \"quotes\" and \\ backslashes\n";
        big = out.toString();
    }

    // UTF-8 text made of the labelled groups named inside the string.
    const juce::String unusual = juce::CharPointer_UTF8 (
        "emoji \xf0\x9f\x98\x80\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb flags \xf0\x9f\x87\xa9\xf0\x9f\x87\xaa | "
        "combining e\xcc\x81 a\xcc\x8a\xcc\x81 | RTL \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 "
        "\xe2\x80\x8f\xe2\x80\xae reversed\xe2\x80\xac | controls \x01\x02\x1b\x7f\t\r\n | zero width \xe2\x80\x8b\xef\xbb\xbf | "
        "CJK \xe6\x97\xa5\xe6\x9c\xac | supplementary \xf0\x9d\x84\x9e");

    struct Case { CalendarDate date; juce::String text; };
    const Case cases[] = { { day, big }, { otherDay, unusual } };

    for (const auto& c : cases)
    {
        content->selectDate (c.date);
        type (c.text);
        waitForSave();
        EXPECT_EQ (status(), "Saved automatically");
        EXPECT_EQ (content->getMemoStore().textFor (c.date), content->memoEditor.getText());
    }

    const auto typedBig = content->getMemoStore().textFor (day);
    const auto typedUnusual = content->getMemoStore().textFor (otherDay);
    EXPECT_GT (typedBig.length(), 1000000);
    // A smaller size, the ghost and a mode change with the large text loaded must neither lose nor
    // alter it.
    content->setSize (300, 400);
    content->showGhost (Settings {}, "Calendar");
    content->setMode (ContentMode::application, Settings {});

    // A second content on the same file reads it from disk while the first one still exists.
    VORLIXContent reader { memoFile };
    reader.selectDate (day);
    EXPECT_EQ (reader.memoEditor.getText(), typedBig);
    reader.selectDate (otherDay);
    EXPECT_EQ (reader.memoEditor.getText(), typedUnusual);
    EXPECT_TRUE (typedUnusual.contains (juce::CharPointer_UTF8 ("\xf0\x9f\x98\x80")));
}

} // namespace
} // namespace VORLIX
