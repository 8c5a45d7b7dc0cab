#pragma once

#include <optional>

namespace VORLIX
{

/** When the memo editor writes its pending change to the file. Times are milliseconds of a
    monotonic clock that the caller reads.

    A save waits for a short pause after the last edit, so that typing is not interrupted by a
    write per key, but never longer than a bounded time after the oldest edit it would write, so
    that someone typing without pause loses at most that much to a crash. A failed save keeps the
    change pending and is tried again after a delay that doubles with every failure in a row, up
    to a ceiling. */
class MemoSaveSchedule
{
public:
    static constexpr double pauseMs = 300.0;
    static constexpr double longestWaitMs = 2000.0;
    static constexpr double firstRetryMs = 1000.0;
    static constexpr double longestRetryMs = 10000.0;

    /** An edit changed the memos at `now`. */
    void noteEdit (double now);

    /** The pending change reached the file: nothing is pending any more. */
    void noteSaved();

    /** A save at `now` failed: the change stays pending and a retry is scheduled. */
    void noteFailed (double now);

    bool isPending() const noexcept { return pending; }
    bool lastSaveFailed() const noexcept { return failuresInARow > 0; }

    /** The time at which the pending change should be written; nothing when none is pending. */
    std::optional<double> dueAt() const;

    bool isDue (double now) const;

    /** The wait from `now` until the save is due, at least 1 ms; nothing when none is pending. */
    std::optional<int> millisecondsUntilDue (double now) const;

private:
    bool pending = false;
    std::optional<double> oldestUnattemptedEdit; // edits since the last save attempt
    double latestEdit = 0.0;
    int failuresInARow = 0;
    double retryAt = 0.0;
};

} // namespace VORLIX
