#pragma once

#include <juce_events/juce_events.h>
#include <functional>

namespace VORLIX
{

/** Turns the system's termination requests (SIGTERM, SIGHUP) into an orderly quit on the message
    thread, so the placement is saved and the claims released as on any other quit. */
class TerminationWatcher : private juce::Timer
{
public:
    explicit TerminationWatcher (std::function<void()> onTerminationRequested);
    ~TerminationWatcher() override;

private:
    void timerCallback() override;

    std::function<void()> onTermination;
};

} // namespace VORLIX
