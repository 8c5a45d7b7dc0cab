#include "calendar/MemoSaveSchedule.h"

#include <algorithm>
#include <cmath>

namespace VORLIX
{

void MemoSaveSchedule::noteEdit (double now)
{
    pending = true;
    if (! oldestUnattemptedEdit.has_value())
        oldestUnattemptedEdit = now;
    latestEdit = now;
}

void MemoSaveSchedule::noteSaved()
{
    pending = false;
    oldestUnattemptedEdit.reset();
    failuresInARow = 0;
}

void MemoSaveSchedule::noteFailed (double now)
{
    pending = true;
    oldestUnattemptedEdit.reset();
    const auto delay = std::min (longestRetryMs, firstRetryMs * std::pow (2.0, std::min (failuresInARow, 16)));
    ++failuresInARow;
    retryAt = now + delay;
}

std::optional<double> MemoSaveSchedule::dueAt() const
{
    if (! pending)
        return std::nullopt;

    // Edits made after a failure are tried as soon as their own pause is over; the retry of the
    // failed change alone waits for its back-off.
    std::optional<double> due;
    if (oldestUnattemptedEdit.has_value())
        due = std::min (latestEdit + pauseMs, *oldestUnattemptedEdit + longestWaitMs);
    if (failuresInARow > 0)
        due = due.has_value() ? std::min (*due, retryAt) : retryAt;
    return due;
}

bool MemoSaveSchedule::isDue (double now) const
{
    const auto due = dueAt();
    return due.has_value() && now >= *due;
}

std::optional<int> MemoSaveSchedule::millisecondsUntilDue (double now) const
{
    const auto due = dueAt();
    if (! due.has_value())
        return std::nullopt;
    return std::max (1, (int) std::ceil (*due - now));
}

} // namespace VORLIX
