#pragma once

#include "calendar/CalendarDate.h"

#include <juce_core/juce_core.h>
#include <map>

namespace VORLIX
{

/** All memos of the calendar, ordered by date key, kept in one JSON file.

    A file that exists but cannot be read as a memo document is never overwritten: the first save
    after such a load first renames it aside ("memos.json.unreadable-<time>"), so whatever it held
    can still be rescued by hand. */
class MemoStore
{
public:
    explicit MemoStore (juce::File memoFile);

    /** Replaces the memos by those in the file. Never fails. */
    void load();

    /** Writes every memo. True when the file now holds the current memos; on false the previous
        file is left as it was. */
    bool save();

    juce::String textFor (const CalendarDate& date) const;
    void setText (const CalendarDate& date, const juce::String& text);
    bool hasMemo (const CalendarDate& date) const;

    const std::map<juce::String, juce::String>& entries() const noexcept { return memos; }

    const juce::File file;

private:
    bool setAsideUnreadableFile();

    std::map<juce::String, juce::String> memos;
    bool unreadableFileInPlace = false; // the last load found a file it could not read

};

} // namespace VORLIX
