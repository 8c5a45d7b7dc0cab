#pragma once

#include <juce_core/juce_core.h>
#include <atomic>
#include <functional>

namespace VORLIX
{

/** A named lock that excludes other processes of the same user, other lock objects and other
    threads of the same process.

    Each name is a lock file in a folder that belongs to the user alone (the user's runtime folder,
    or the data folder when there is none), opened without following links, created owner-only and
    locked with flock(). It fails closed: a lock file that cannot be opened is never reported as
    entered. Used like juce::InterProcessLock: enter / exit, re-entrant for the thread that holds it.

    A wait for a lock held elsewhere also ends, as a busy lock, at most waitAfterStopMs after
    `stopWaiting` returns true (the process is being asked to terminate, say). */
class NamedLock
{
public:
    using StopCondition = std::function<bool()>;

    /** The longest the message thread waits for any lock: a peer that is stopped or hung while it
        holds one must not freeze every other window of the family. */
    static constexpr int messageThreadTimeOutMs = 1000;
    /** The longest a wait goes on once its stop condition holds. */
    static constexpr int waitAfterStopMs = 100;
    /** How long the message thread waits again for a lock whose last wait ran out. */
    static constexpr int messageThreadRetryTimeOutMs = 50;

    explicit NamedLock (const juce::String& name);
    NamedLock (const juce::String& name, const juce::File& folder, StopCondition stopWaiting = {});
    ~NamedLock();

    NamedLock (const NamedLock&) = delete;
    NamedLock& operator= (const NamedLock&) = delete;

    enum class Outcome
    {
        entered,
        busy,       // held elsewhere for longer than the time-out
        unavailable // the lock file cannot be used at all: never reported as entered
    };

    /** -1 waits for as long as it takes, 0 only tries, n > 0 gives up after about n ms. */
    bool enter (int timeOutMilliseconds = -1);
    /** As enter, telling a lock held elsewhere apart from one that cannot be used. */
    Outcome tryEnter (int timeOutMilliseconds = -1);
    void exit();
    bool isHeld() const noexcept;

    /** The time-out for a wait on the message thread: messageThreadTimeOutMs, or only
        messageThreadRetryTimeOutMs while the last wait for this lock ran out and none has entered it
        since (its holder seems stuck), so that a stopped peer costs one long wait, not one per operation. */
    int messageThreadTimeOut() const noexcept;

    const juce::String& getName() const noexcept { return name; }
    juce::File lockFile() const;

    /** The per-user folder that holds the lock files: defaultFolderWithin ("/run/user"). It depends
        on the user's identity only, never on the environment, so that every process of the user
        (a login item, a shell, a cron job) meets the same locks. Tests may point the runtime root
        elsewhere with VORLIX_TEST_RUNTIME_ROOT, so that they never share locks with a real session. */
    static juce::File defaultFolder();

    /** "VORLIX-locks" in the runtime folder of this user, runtimeRoot / uid, when that is a real
        folder owned by the user with mode 0700; otherwise always the same folder in the data folder. */
    static juce::File defaultFolderWithin (const juce::File& runtimeRoot);

    class ScopedEnter
    {
    public:
        explicit ScopedEnter (NamedLock& l, int timeOutMilliseconds = -1) : lock (l), entered (l.enter (timeOutMilliseconds)) {}
        ~ScopedEnter() { if (entered) lock.exit(); }
        ScopedEnter (const ScopedEnter&) = delete;
        ScopedEnter& operator= (const ScopedEnter&) = delete;
        bool isEntered() const noexcept { return entered; }

    private:
        NamedLock& lock;
        const bool entered;
    };

private:
    const juce::String name;
    const juce::File folder;
    const StopCondition stopWaiting;
    int openLockFile() const;
    Outcome lockWithTimeout (int descriptor, int timeOutMilliseconds) const;

    std::atomic<bool> lastWaitRanOut { false };
    int fd = -1;
    int depth = 0;
    juce::Thread::ThreadID owner = nullptr;
    juce::CriticalSection guard; // protects fd, depth and owner; never held while waiting
};

} // namespace VORLIX
