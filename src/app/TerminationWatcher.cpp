#include "app/TerminationWatcher.h"

#include <atomic>
#include <csignal>

namespace VORLIX
{

namespace
{
// A signal handler may only touch a lock-free atomic; the message thread and any thread waiting
// for a lock read it. Never cleared: a process asked to terminate stays on its way out.
std::atomic<bool> terminationRequested { false };
static_assert (std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void noteTermination (int)
{
    terminationRequested.store (true, std::memory_order_relaxed);
}
} // namespace

TerminationWatcher::TerminationWatcher (std::function<void()> onTerminationRequested)
    : onTermination (std::move (onTerminationRequested))
{
    struct sigaction action {};
    action.sa_handler = noteTermination;
    // Restart interrupted calls: a file operation on the message thread must not fail because a
    // termination request arrived in the middle of it.
    action.sa_flags = SA_RESTART;
    sigemptyset (&action.sa_mask);
    sigaction (SIGTERM, &action, nullptr);
    sigaction (SIGHUP, &action, nullptr);
    startTimer (200);
}

TerminationWatcher::~TerminationWatcher()
{
    stopTimer();
    signal (SIGTERM, SIG_DFL);
    signal (SIGHUP, SIG_DFL);
}

bool TerminationWatcher::isRequested() noexcept
{
    return terminationRequested.load (std::memory_order_relaxed);
}

void TerminationWatcher::timerCallback()
{
    if (isRequested())
    {
        stopTimer();
        if (onTermination)
            onTermination();
    }
}

} // namespace VORLIX
