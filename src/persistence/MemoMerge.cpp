/*
 * Merges three versions of the memos day by day. merge gathers every day key from base, ours and
 * theirs, and asks mergeDay about each one. A day missing from a map counts as an empty optional,
 * so a deletion is compared like any other text, and a day whose result is empty is left out.
 * keepBoth joins the two texts of a day changed on both sides.
 */
#include "persistence/MemoMerge.h"

#include <optional>
#include <set>

namespace VORLIX
{

namespace
{
std::optional<juce::String> find (const MemoMerge::Memos& memos, const juce::String& key)
{
    const auto found = memos.find (key);
    return found != memos.end() ? std::optional<juce::String> (found->second) : std::nullopt;
}

std::optional<juce::String> mergeDay (const std::optional<juce::String>& base,
                                      const std::optional<juce::String>& ours,
                                      const std::optional<juce::String>& theirs)
{
    // Example: base "a", ours "b", theirs "a" gives "b"; both sides deleting gives nothing.
    if (ours == theirs || theirs == base)
        return ours;
    if (ours == base)
        return theirs;
    // Changed on both sides: a deletion loses to the text typed on the other side.
    if (! ours.has_value())
        return theirs;
    if (! theirs.has_value())
        return ours;
    return MemoMerge::keepBoth (*ours, *theirs);
}
} // namespace

juce::String MemoMerge::keepBoth (const juce::String& ours, const juce::String& theirs)
{
    // A newline is added only when ours lacks one, so the marker always starts its own line
    // without leaving a blank line.
    const auto separator = ours.endsWithChar ('\n') ? juce::String() : juce::String ("\n");
    return ours + separator + juce::String (conflictMarker) + "\n" + theirs;
}

MemoMerge::Memos MemoMerge::merge (const Memos& base, const Memos& ours, const Memos& theirs)
{
    // The set gives each day once, even when it is in all three maps.
    std::set<juce::String> days;
    for (const auto* memos : { &base, &ours, &theirs })
        for (const auto& entry : *memos)
            days.insert (entry.first);

    Memos merged;
    for (const auto& day : days)
        if (auto text = mergeDay (find (base, day), find (ours, day), find (theirs, day)))
            merged.emplace (day, std::move (*text));
    return merged;
}

} // namespace VORLIX
