#pragma once

#include <juce_events/juce_events.h>
#include <functional>
#include <memory>

namespace VORLIX
{

/** Tells, on the message thread, that another writer may have changed the memo file.

    On Linux the file's folder is watched with inotify (a sync tool replaces a file by renaming a
    new one over it, which a watch on the file itself would lose), and only events that name the
    memo file itself count: a sync tool's conflict copies and temporary files next to it, such as
    "memos.sync-conflict-*.json", "memos (conflicted copy ...).json" or "memos.json.~1~", are
    left alone. Elsewhere a coarse timer asks instead, since the store's own check is cheap. */
class MemoFileWatch
{
public:
    MemoFileWatch (juce::File memoFile, std::function<void()> onChange);
    ~MemoFileWatch();

    /** Starts watching once the folder exists (it may only come with the first save). */
    void watchIfPossible();

    bool isWatching() const noexcept;

    /** Reads the events queued so far: true when one of them may have changed the memo file.
        The event loop calls it when events are there; tests call it to take them at once. */
    bool takeEvents();

    const juce::File file;

private:
    void stopWatching();

    std::function<void()> changed;
    int descriptor = -1;
    std::unique_ptr<juce::Timer> poll;

    JUCE_DECLARE_NON_COPYABLE (MemoFileWatch)
};

} // namespace VORLIX
