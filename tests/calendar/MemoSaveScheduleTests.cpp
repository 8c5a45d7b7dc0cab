// When the memo editor saves: the pause after the last edit, the bound on the wait for someone
// who types without pause, and the back-off of retries after failed saves.

#include "calendar/MemoSaveSchedule.h"

#include <gtest/gtest.h>

namespace VORLIX
{
namespace
{

TEST (MemoSaveSchedule, NothingPendingIsNeverDue)
{
    MemoSaveSchedule schedule;
    EXPECT_FALSE (schedule.isPending());
    EXPECT_FALSE (schedule.dueAt().has_value());
    EXPECT_FALSE (schedule.isDue (1.0e9));
    EXPECT_FALSE (schedule.millisecondsUntilDue (0.0).has_value());
}

TEST (MemoSaveSchedule, SavesAPauseAfterTheLastEdit)
{
    MemoSaveSchedule schedule;
    // The pause is 300 ms: an edit at 1000 is due at 1300.
    schedule.noteEdit (1000.0);
    EXPECT_EQ (schedule.dueAt(), 1300.0);
    // A later edit moves the due time to 1250 + 300.
    schedule.noteEdit (1250.0);
    EXPECT_EQ (schedule.dueAt(), 1550.0);
    EXPECT_FALSE (schedule.isDue (1549.0));
    EXPECT_TRUE (schedule.isDue (1550.0));
    EXPECT_EQ (schedule.millisecondsUntilDue (1250.0), 300);
    // At 1600 the save is 50 ms overdue; the wait is reported as 1 and never 0.
    EXPECT_EQ (schedule.millisecondsUntilDue (1600.0), 1) << "an overdue save is asked for at once, never with 0";

    schedule.noteSaved();
    EXPECT_FALSE (schedule.isPending());
    EXPECT_FALSE (schedule.dueAt().has_value());
}

TEST (MemoSaveSchedule, EditsWithoutPauseWaitAtMostTwoSecondsAfterTheOldestOne)
{
    MemoSaveSchedule schedule;
    double now = 5000.0;
    // An edit every 100 ms from 5000 keeps pushing the pause on, but the two-second bound after
    // the oldest edit stops at 5000 + 2000.
    for (; ! schedule.isDue (now); now += 100.0)
        schedule.noteEdit (now);
    EXPECT_EQ (now, 7000.0);
    EXPECT_EQ (schedule.dueAt(), 7000.0);

    // After the save the next edit starts a new wait.
    schedule.noteSaved();
    schedule.noteEdit (7000.0);
    EXPECT_EQ (schedule.dueAt(), 7300.0);
}

TEST (MemoSaveSchedule, FailedSavesStayPendingAndRetryWithABackOffUpToTenSeconds)
{
    MemoSaveSchedule schedule;
    schedule.noteEdit (0.0);
    double now = 300.0;
    // The delay doubles from 1000 ms at each failure and stops at 10000 ms.
    const double expectedDelays[] = { 1000.0, 2000.0, 4000.0, 8000.0, 10000.0, 10000.0, 10000.0 };
    for (const auto delay : expectedDelays)
    {
        schedule.noteFailed (now);
        EXPECT_TRUE (schedule.isPending());
        EXPECT_TRUE (schedule.lastSaveFailed());
        EXPECT_EQ (schedule.dueAt(), now + delay);
        now += delay;
    }

    schedule.noteSaved();
    EXPECT_FALSE (schedule.lastSaveFailed());
    schedule.noteEdit (now);
    schedule.noteFailed (now + 300.0);
    // Edit at now, failure 300 ms later, first delay 1000 ms: due at now + 1300.
    EXPECT_EQ (schedule.dueAt(), now + 1300.0) << "a success starts the back-off afresh";
}

TEST (MemoSaveSchedule, AnEditAfterAFailureIsTriedAfterItsOwnPause)
{
    MemoSaveSchedule schedule;
    schedule.noteEdit (0.0);
    // Five failures at 300 give delays 1000, 2000, 4000, 8000 and then the cap of 10000, so the
    // retry is due at 10300.
    for (int i = 0; i < 5; ++i)
        schedule.noteFailed (300.0);
    ASSERT_EQ (schedule.dueAt(), 10300.0);

    // A new edit at 1000 is due after its own 300 ms pause, well before the backed-off retry.
    schedule.noteEdit (1000.0);
    EXPECT_EQ (schedule.dueAt(), 1300.0);
    EXPECT_TRUE (schedule.lastSaveFailed()) << "the failure is reported until a save succeeds";
}

} // namespace
} // namespace VORLIX
