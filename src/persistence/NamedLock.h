#pragma once

#include <juce_core/juce_core.h>

namespace VORLIX
{

/** A named lock that excludes other processes of the same user, other lock objects and other
    threads of the same process.

    Each name is a lock file in a folder that belongs to the user alone (the user's runtime folder,
    or the data folder when there is none), opened without following links, created owner-only and
    locked with flock(). It fails closed: a lock file that cannot be opened is never reported as
    entered. Used like juce::InterProcessLock: enter / exit, re-entrant for the thread that holds it. */
class NamedLock
{
public:
    explicit NamedLock (const juce::String& name);
    NamedLock (const juce::String& name, const juce::File& folder);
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

    const juce::String& getName() const noexcept { return name; }
    juce::File lockFile() const;

    /** The per-user folder that holds the lock files. */
    static juce::File defaultFolder();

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
    int openLockFile() const;

    int fd = -1;
    int depth = 0;
    juce::Thread::ThreadID owner = nullptr;
    juce::CriticalSection guard; // protects fd, depth and owner; never held while waiting
};

} // namespace VORLIX
