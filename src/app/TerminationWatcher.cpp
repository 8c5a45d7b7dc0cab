#include "app/TerminationWatcher.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace VORLIX
{

namespace
{
// A signal handler may only touch lock-free atomics; the message thread and any thread waiting
// for a lock read the flag. Never cleared: a process asked to terminate stays on its way out.
std::atomic<bool> terminationRequested { false };
// The write end of the current watcher's pipe, or -1; the handler wakes the message loop through it.
std::atomic<int> wakeDescriptor { -1 };
static_assert (std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");
static_assert (std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free descriptor");

extern "C" void noteTermination (int)
{
    const auto savedErrno = errno;
    terminationRequested.store (true, std::memory_order_relaxed);
    const auto fd = wakeDescriptor.load (std::memory_order_relaxed);
    if (fd >= 0)
    {
        const char byte = 1;
        // A full pipe already holds a wake-up, so a failed write loses nothing.
        [[maybe_unused]] const auto written = ::write (fd, &byte, 1);
    }
    errno = savedErrno;
}
} // namespace

TerminationWatcher::TerminationWatcher (std::function<void()> onTerminationRequested)
    : onTermination (std::move (onTerminationRequested))
{
    int ends[2];
    if (::pipe2 (ends, O_CLOEXEC | O_NONBLOCK) == 0)
    {
        readEnd = ends[0];
        writeEnd = ends[1];
        wakeDescriptor.store (writeEnd, std::memory_order_relaxed);
        juce::LinuxEventLoop::registerFdCallback (readEnd, [this] (int) { drainAndNotify(); });
    }

    struct sigaction action {};
    action.sa_handler = noteTermination;
    // Restart interrupted calls: a file operation on the message thread must not fail because a
    // termination request arrived in the middle of it.
    action.sa_flags = SA_RESTART;
    sigemptyset (&action.sa_mask);
    sigaction (SIGTERM, &action, nullptr);
    sigaction (SIGHUP, &action, nullptr);

    // A request that arrived before this watcher existed still ends the process.
    if (isRequested())
        noteTermination (SIGTERM);
}

TerminationWatcher::~TerminationWatcher()
{
    signal (SIGTERM, SIG_DFL);
    signal (SIGHUP, SIG_DFL);
    wakeDescriptor.store (-1, std::memory_order_relaxed);
    if (readEnd >= 0)
    {
        juce::LinuxEventLoop::unregisterFdCallback (readEnd);
        ::close (readEnd);
        ::close (writeEnd);
    }
}

bool TerminationWatcher::isRequested() noexcept
{
    return terminationRequested.load (std::memory_order_relaxed);
}

void TerminationWatcher::drainAndNotify()
{
    char bytes[64];
    while (readEnd >= 0 && ::read (readEnd, bytes, sizeof (bytes)) > 0)
    {
    }

    if (! isRequested() || notified)
        return;

    notified = true;
    if (onTermination)
        onTermination();
}

} // namespace VORLIX
