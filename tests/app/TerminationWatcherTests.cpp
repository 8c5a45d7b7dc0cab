/*
 * Runs TerminationWatcherWorker as a child process once for SIGTERM and once for SIGHUP. The test
 * waits for the worker's ready file so that the signal only arrives after the watcher exists. It
 * then expects exit code 5, which the worker returns only when the watcher's callback stopped the
 * loop and a request is noted.
 */
#include "support/ChildProcess.h"
#include "support/TemporaryFolder.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <csignal>

namespace VORLIX
{
namespace
{
using test::ChildProcess;

// The watcher has no timer: the request must wake an otherwise idle message loop by itself.
TEST (TerminationWatcher, ATerminationRequestEndsAnIdleMessageLoopThroughTheWatcher)
{
    for (const int signalNumber : { SIGTERM, SIGHUP })
    {
        SCOPED_TRACE (signalNumber);
        test::TemporaryFolder folder;
        const auto ready = folder.file ("watching");
        ChildProcess worker;
        ASSERT_TRUE (worker.startWorker ("TerminationWatcherWorker", { "loop", ready.getFullPathName() }));
        ASSERT_TRUE (test::waitUntil ([&] { return ready.existsAsFile(); }));
        worker.signal (signalNumber);

        // The 30 s bound turns a loop that the signal never woke into a missing exit code and a
        // failed assertion, rather than a hung test.
        const auto code = worker.waitForExit (30000);
        ASSERT_TRUE (code.has_value()) << "the message loop never heard of the termination request";
        EXPECT_EQ (*code, 5) << "ended otherwise than by the watcher";
    }
}

} // namespace
} // namespace VORLIX
