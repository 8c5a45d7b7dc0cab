#pragma once

#include <juce_events/juce_events.h>
#include <functional>

namespace VORLIX
{

/** Turns the system's termination requests (SIGTERM, SIGHUP) into an orderly quit on the message
    thread, so the placement is saved and the claims released as on any other quit.

    The request stays noted for the rest of the process: isRequested() can be read from any thread,
    and a lock wait that polls it ends within a moment rather than keeping the quit waiting. */
class TerminationWatcher : private juce::Timer
{
public:
    explicit TerminationWatcher (std::function<void()> onTerminationRequested);
    ~TerminationWatcher() override;

    /** True once a termination request has arrived; safe to call from any thread at any time. */
    static bool isRequested() noexcept;

private:
    void timerCallback() override;

    std::function<void()> onTermination;
};

} // namespace VORLIX
