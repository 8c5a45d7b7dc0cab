#pragma once

#include "support/ChildProcess.h"
#include "support/WaitUntil.h"

#include <atomic>
#include <csignal>
#include <functional>
#include <optional>
#include <thread>

namespace VORLIX::test
{

/** A peer process that takes a named lock and is then stopped (SIGSTOP) while it holds it, as a
    process under a debugger or on a hung disk would be. Killed, which frees the lock, when it goes. */
class StoppedLockHolder
{
public:
    StoppedLockHolder (const juce::File& lockFolder, const juce::String& lockName, const juce::File& scratch)
    {
        const auto ready = scratch.getNonexistentChildFile ("holder-ready", "");
        holding = process.startWorker ("NamedLockWorker", { "hold", lockFolder.getFullPathName(), lockName,
                                                            ready.getFullPathName(), "-1" })
               && waitUntil ([&] { return ready.existsAsFile(); });
        if (holding)
            process.signal (SIGSTOP);
    }

    bool isHolding() const noexcept { return holding; }

    /** Ends the peer, which frees its lock. */
    void release() { process.kill(); }

private:
    ChildProcess process;
    bool holding = false;
};

/** Runs `operation` on a thread of its own and returns how long it took in ms. Nothing when it has
    not returned after a generous deadline: then `unblock` runs (it should free whatever the
    operation waits for) so that the thread can still be joined and the test fail instead of hang. */
inline std::optional<double> millisecondsTaken (const std::function<void()>& operation, const std::function<void()>& unblock)
{
    std::atomic<bool> done { false };
    const auto started = juce::Time::getMillisecondCounterHiRes();
    double finished = 0.0;
    std::thread worker ([&] {
        operation();
        finished = juce::Time::getMillisecondCounterHiRes();
        done = true;
    });
    const bool returned = waitUntil ([&] { return done.load(); }, 30000, 1);
    if (! returned)
        unblock();
    worker.join();
    if (! returned)
        return std::nullopt;
    return finished - started;
}

} // namespace VORLIX::test
