#pragma once

#include "ghost/OccupancyEntry.h"
#include "ghost/PlacementResult.h"
#include "persistence/FileStamp.h"
#include "persistence/NamedLock.h"

#include <functional>
#include <optional>
#include <vector>

namespace VORLIX
{

/** This window's view of the two occupancy files shared by every window of the family.

    Every operation is one locked read-modify-write of one file (or one after the other of both);
    the registry never holds both of its locks at once. */
class GhostRegistry
{
public:
    using WallClock = std::function<double()>; // wall-clock seconds since the Unix epoch

    /** `layoutFolder` is the "GhostLayout" folder; locks live in NamedLock::defaultFolder(). */
    GhostRegistry (juce::String ownerId, const juce::File& layoutFolder, WallClock wallSeconds = {});
    /** Its locks are waited for at most NamedLock::messageThreadTimeOutMs, less once `stopLockWaits` is true. */
    GhostRegistry (juce::String ownerId, const juce::File& layoutFolder, const juce::File& lockFolder, WallClock wallSeconds,
                   NamedLock::StopCondition stopLockWaits = {});
    ~GhostRegistry();

    GhostRegistry (const GhostRegistry&) = delete;
    GhostRegistry& operator= (const GhostRegistry&) = delete;

    /** The file's entries as written; of a file that holds more than 128, those of live processes
        first, each group most recently refreshed first, with entries dated after now last. */
    std::vector<OccupancyEntry> readEntries (const juce::File& file) const;
    bool writeEntries (const juce::File& file, const std::vector<OccupancyEntry>& entries) const;
    void removeDeadVisibleEntries (std::vector<OccupancyEntry>& entries, double now) const;

    void releaseFromFile (const juce::File& file, NamedLock& lock, bool pruneDead);
    /** Releases the visible claim, then the ghost claim, and zeroes both write timestamps. */
    void releaseAll();

    PlacementResult claimGhost (juce::Rectangle<int> preferred, juce::Rectangle<int> area);
    /** Moves this window's ghost off any spot another window claimed. Writes the ghost file only
        when the placement changed or its refresh is due, and takes neither the lock nor a read
        while the file is still the version its last reflow wrote or read. */
    PlacementResult reflowGhost (juce::Rectangle<int> current, juce::Rectangle<int> area);
    bool writeVisibleClaim (juce::Rectangle<int> bounds, bool pinned, bool exclusive);
    void claimVisible (juce::Rectangle<int> bounds, bool pinned);
    bool claimVisibleFromHover (juce::Rectangle<int> bounds);
    void heartbeat (juce::Rectangle<int> bounds, OccupancyKind kind);
    bool mayBeginHoverAt (juce::Point<int> point);
    /** Whether the other windows' claims, pruned as a hover probe prunes them, differ from what the
        last mayBeginHoverAt saw (true when it saw nothing or failed). Reads both files, writes neither. */
    bool othersChangedSinceHoverProbe() const;

    static bool isProcessAlive (juce::int64 pid);
    static juce::String kindText (OccupancyKind kind);

    const juce::String ownerId;
    const juce::File ghostFile;
    const juce::File visibleFile;
    NamedLock ghostLock;
    NamedLock visibleLock;
    double lastGhostWrite = 0.0;
    double lastVisibleWrite = 0.0;

private:
    /** What a hover probe saw of the other windows' claims in each file. */
    struct HoverView
    {
        juce::String visible;
        juce::String ghost;
        bool sawGhostFile = false; // false when another full window already refused the hover
        // The files as they stood when last read, and when that was: while neither has been
        // replaced, only the passing of time can change what they say.
        std::optional<FileStamp> visibleStamp;
        std::optional<FileStamp> ghostStamp;
        double readAt = 0.0;
    };

    double wallSeconds() const;
    std::vector<OccupancyEntry> readEntriesAsOf (const juce::File& file, double now) const;
    /** As readEntries, with every updatedAt later than now read as now. */
    std::vector<OccupancyEntry> readCurrentEntries (const juce::File& file, double now) const;
    std::vector<OccupancyEntry> liveVisibleEntries (double now) const;
    std::vector<OccupancyEntry> liveGhostEntries (double now) const;
    juce::String viewOfOthers (const std::vector<OccupancyEntry>& entries, bool placesCount) const;
    /** Places this window's ghost at the free spot nearest `wanted`. A new claim replaces every
        entry of this window; a reflow moves its first entry in place, keeping its claim time. */
    PlacementResult placeGhost (juce::Rectangle<int> wanted, juce::Rectangle<int> area, bool keepOwnEntry);
    /** Replaces this window's ghost-file entries with its full-window rectangle. */
    void replaceGhostEntryWithFullWindow (juce::Rectangle<int> bounds, OccupancyKind kind);
    /** Where the last reflow left this window's ghost, and the ghost file as it stood then. */
    struct ReflowView
    {
        juce::Rectangle<int> bounds;
        juce::Rectangle<int> area;
        std::optional<FileStamp> file;
    };

    WallClock clock;
    mutable std::optional<HoverView> lastHoverView; // its stamps move on as unchanged files are read again
    std::optional<ReflowView> lastReflow;
};

} // namespace VORLIX
