#pragma once

#include <juce_core/juce_core.h>
#include <map>

namespace VORLIX
{

/** The day-by-day three-way merge of two versions of the memos that grew apart from one they
    share: the memos as the file held them when last read or written (the base), the memos here
    (ours) and the memos in the file now (theirs).

    A day changed on one side only takes that side's text, a deletion included; a day changed on
    both sides to different texts keeps both, ours first, with the conflict marker on a line of
    its own between them, so that nothing typed on either side is lost. A day deleted on one side
    and changed on the other keeps the changed text. */
class MemoMerge
{
public:
    using Memos = std::map<juce::String, juce::String>;

    /** The line put between our text and theirs for a day changed on both sides: plain text that
        nobody types by chance and that reads for what it is in any editor. */
    static constexpr const char* conflictMarker = "======== changed elsewhere at the same time ========";

    static Memos merge (const Memos& base, const Memos& ours, const Memos& theirs);

    /** Both texts of a day changed on both sides, ours first. */
    static juce::String keepBoth (const juce::String& ours, const juce::String& theirs);
};

} // namespace VORLIX
