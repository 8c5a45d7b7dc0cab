#pragma once

#include <juce_core/juce_core.h>

namespace VORLIX::test
{

/** Polls until `condition` holds, pausing `pauseMilliseconds` between tries; false after the
    (generous) time-out, which only guards against a test hanging for ever when something is broken. */
template <typename Condition>
bool waitUntil (Condition&& condition, int timeoutMilliseconds = 30000, int pauseMilliseconds = 2)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;
    for (;;)
    {
        if (condition())
            return true;
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;
        juce::Thread::sleep (pauseMilliseconds);
    }
}

} // namespace VORLIX::test
