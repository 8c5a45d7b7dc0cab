#pragma once

#include "calendar/CalendarDate.h"

#include <juce_core/juce_core.h>
#include <map>

namespace VORLIX
{

/** All memos of the calendar, ordered by date key, kept in one JSON file. */
class MemoStore
{
public:
    explicit MemoStore (juce::File memoFile);

    /** Replaces the memos by those in the file. Never fails. */
    void load();

    /** Writes every memo. True when the file now holds the current memos. */
    bool save();

    juce::String textFor (const CalendarDate& date) const;
    void setText (const CalendarDate& date, const juce::String& text);
    bool hasMemo (const CalendarDate& date) const;

    const std::map<juce::String, juce::String>& entries() const noexcept { return memos; }

    const juce::File file;

private:
    std::map<juce::String, juce::String> memos;
};

} // namespace VORLIX
