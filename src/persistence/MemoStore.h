#pragma once

#include "calendar/CalendarDate.h"
#include "persistence/FileStamp.h"

#include <juce_core/juce_core.h>
#include <map>
#include <optional>
#include <set>

namespace VORLIX
{

/** All memos of the calendar, ordered by date key, kept in one JSON file.

    The file is the user's own data, so a save never destroys what a load could not use:
    - a file whose content is not a memo document is kept aside under a second name
      ("memos.json.unreadable-<time>") by the first save, so that whatever it held can still be
      rescued by hand;
    - a file that read as memos but held invalid text, which the next save would write back
      replaced, keeps a copy of its bytes aside ("memos.json.unreadable-<time>.invalid-text")
      before the first save;
    - a file that could not be read at all (too large, no permission, an I/O error, no file
      handle left) is never replaced: every save reads it again first and fails while it still
      cannot be read; once it can, its memos are taken in beneath the days edited meanwhile.
    A save that would write a file larger than the store reads back fails as well.

    Someone else may write the file while the store is in use (a file-sync tool, a hand edit):
    before each save, and whenever asked to, the store notices that the file is no longer the
    one it last read or wrote and merges it day by day against what it last read or wrote (see
    MemoMerge), so that neither the memos typed here nor those written there are lost. A file that
    went missing or was emptied meanwhile says nothing about the memos: the store keeps its own. */
class MemoStore
{
public:
    /** Far beyond anything typed: the limit only keeps a runaway file from taking all memory. */
    static constexpr juce::int64 maximumFileSize = juce::int64 (1) << 30;

    explicit MemoStore (juce::File memoFile, juce::int64 fileSizeLimit = maximumFileSize);

    /** Replaces the memos by those in the file. Never fails. */
    void load();

    /** Writes every memo. True when the file now holds the current memos; on false the previous
        file is left as it was. */
    bool save();

    /** Takes in what another writer put in the file since the store last read or wrote it, merged
        with the memos here. True when the memos changed. */
    bool takeInOutsideChange();

    /** True while the file found by the last load may not be replaced, so every save fails. */
    bool refusesToSave() const noexcept { return fileCondition == FileCondition::untouchable; }

    /** Changes whenever memos come from the file (a load, or a save that could read the file
        again), so that whoever shows them knows to show them afresh. */
    int getFileReadCount() const noexcept { return fileReadCount; }

    juce::String textFor (const CalendarDate& date) const;

    /** Stores the text of a valid day (a blank text removes the day's memo). True when the
        memos changed. */
    bool setText (const CalendarDate& date, const juce::String& text);

    bool hasMemo (const CalendarDate& date) const;

    const std::map<juce::String, juce::String>& entries() const noexcept { return memos; }

    const juce::File file;

private:
    enum class FileCondition
    {
        replaceable,   // nothing at the path worth keeping beyond what the memos hold
        unusable,      // a file whose content is no memo document: rename it aside first
        invalidText,   // memos read with replaced text: keep a copy of the bytes aside first
        untouchable    // a file that could not be read: never replace it
    };

    enum class Reading
    {
        current,     // the memos hold what the file holds, merged where it changed
        impossible   // the file changed but could not be read: it may not be replaced now
    };

    struct FileContent
    {
        FileCondition condition = FileCondition::replaceable;
        bool holdsMemos = false;   // false: missing, empty, not a file, or no memo document
        std::map<juce::String, juce::String> memos;
    };

    FileContent readFile() const;
    void noteSynced (std::optional<FileStamp> stamp);
    bool mayHaveChanged (const std::optional<FileStamp>& stamp) const;
    bool stillHoldsWhatWasWritten (const FileStamp& stamp) const;
    Reading mergeOutsideChange();
    bool keepFileAside();
    bool readAgainBeneathEdits();

    const juce::int64 sizeLimit;
    std::map<juce::String, juce::String> memos;
    std::map<juce::String, juce::String> lastSynced;  // the memos as last read from or written to the file
    std::optional<FileStamp> lastSyncedStamp;         // the file's stamp then
    std::int64_t lastSyncedAtSeconds = 0;             // the wall clock then
    juce::MemoryBlock lastWritten;                    // the bytes of the last save, while the file should hold them
    std::set<juce::String> editedSinceLoad;
    FileCondition fileCondition = FileCondition::replaceable;
    int fileReadCount = 0;
};

} // namespace VORLIX
