#pragma once

#include <functional>

namespace VORLIX
{

/** Turns the system's termination requests (SIGTERM, SIGHUP) into an orderly quit on the message
    thread, so the placement is saved and the claims released as on any other quit.

    The signal handler writes one byte to a pipe whose read end the message loop watches, so an
    idle process is woken by the request itself rather than by polling for it.

    The request stays noted for the rest of the process: isRequested() can be read from any thread,
    and a lock wait that polls it ends within a moment rather than keeping the quit waiting. */
class TerminationWatcher
{
public:
    explicit TerminationWatcher (std::function<void()> onTerminationRequested);
    ~TerminationWatcher();

    TerminationWatcher (const TerminationWatcher&) = delete;
    TerminationWatcher& operator= (const TerminationWatcher&) = delete;

    /** True once a termination request has arrived; safe to call from any thread at any time. */
    static bool isRequested() noexcept;

private:
    void drainAndNotify();

    std::function<void()> onTermination;
    int readEnd = -1;
    int writeEnd = -1;
    bool notified = false;
};

} // namespace VORLIX
