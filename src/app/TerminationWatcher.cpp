#include "app/TerminationWatcher.h"

#include <csignal>

namespace VORLIX
{

namespace
{
// A signal handler can only leave a note in a flag of this type; the message thread picks it up.
volatile std::sig_atomic_t terminationRequested = 0;

extern "C" void noteTermination (int)
{
    terminationRequested = 1;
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

void TerminationWatcher::timerCallback()
{
    if (terminationRequested != 0)
    {
        terminationRequested = 0;
        stopTimer();
        if (onTermination)
            onTermination();
    }
}

} // namespace VORLIX
