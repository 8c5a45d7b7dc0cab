#pragma once

#include "calendar/CalendarDate.h"

#include <juce_core/juce_core.h>
#include <map>
#include <set>

namespace VORLIX
{

/** All memos of the calendar, ordered by date key, kept in one JSON file.

    The file is the user's own data, so a save never destroys what a load could not use:
    - a file whose content is not a memo document is renamed aside ("memos.json.unreadable-<time>")
      by the first save, so that whatever it held can still be rescued by hand;
    - a file that read as memos but held invalid text, which the next save would write back
      replaced, keeps a copy of its bytes aside ("memos.json.unreadable-<time>.invalid-text")
      before the first save;
    - a file that could not be read at all (too large, no permission, an I/O error, no file
      handle left) is never replaced: every save reads it again first and fails while it still
      cannot be read; once it can, its memos are taken in beneath the days edited meanwhile.
    A save that would write a file larger than the store reads back fails as well. */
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

    bool keepFileAside();
    bool readAgainBeneathEdits();

    const juce::int64 sizeLimit;
    std::map<juce::String, juce::String> memos;
    std::set<juce::String> editedSinceLoad;
    FileCondition fileCondition = FileCondition::replaceable;
    int fileReadCount = 0;
};

} // namespace VORLIX
