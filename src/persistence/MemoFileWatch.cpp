/*
 * Calls a callback when a memo file may have new content. On Linux it watches the file's parent
 * folder through inotify, with events delivered by the framework's event loop. Elsewhere a
 * two-second timer calls the callback whether or not anything changed. The constructor starts
 * watching and the destructor stops it, so neither the descriptor callback nor the timer outlives
 * the object.
 */
#include "persistence/MemoFileWatch.h"

#if JUCE_LINUX
 #include <sys/inotify.h>
 #include <unistd.h>
#endif

namespace VORLIX
{

MemoFileWatch::MemoFileWatch (juce::File memoFile, std::function<void()> onChange)
    : file (std::move (memoFile)), changed (std::move (onChange))
{
    watchIfPossible();
}

MemoFileWatch::~MemoFileWatch()
{
    stopWatching();
}

bool MemoFileWatch::isWatching() const noexcept
{
    return descriptor >= 0 || poll != nullptr;
}

#if JUCE_LINUX

void MemoFileWatch::watchIfPossible()
{
    // The isWatching check keeps a second call from opening a second descriptor. Without an
    // existing parent folder nothing is watched and isWatching stays false.
    if (isWatching() || ! file.getParentDirectory().isDirectory())
        return;

    // Non-blocking, so the read loop in takeEvents ends once the queue is drained instead of
    // waiting.
    descriptor = ::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor < 0)
        return;
    // A write closed on the file and a file renamed onto its name are what leave new content;
    // a file that merely went says nothing about the memos.
    if (::inotify_add_watch (descriptor, file.getParentDirectory().getFullPathName().toRawUTF8(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0)
    {
        ::close (descriptor);
        // Reset so that isWatching and stopWatching see that nothing is open.
        descriptor = -1;
        return;
    }

    // The callback captures `this`, so stopWatching must unregister it before the object goes
    // away, which the destructor does.
    juce::LinuxEventLoop::registerFdCallback (descriptor, [this] (int)
    {
        if (takeEvents() && changed != nullptr)
            changed();
    });
}

void MemoFileWatch::stopWatching()
{
    if (descriptor < 0)
        return;
    juce::LinuxEventLoop::unregisterFdCallback (descriptor);
    ::close (descriptor);
    descriptor = -1;
}

bool MemoFileWatch::takeEvents()
{
    if (descriptor < 0)
        return false;

    const auto name = file.getFileName();
    bool named = false;
    alignas (inotify_event) char buffer[8192];
    for (;;)
    {
        // Drains every pending event before returning, so one burst of events produces a single
        // call. An empty queue or an error both end the loop.
        const auto n = ::read (descriptor, buffer, sizeof (buffer));
        if (n <= 0)
            return named;
        for (ssize_t offset = 0; offset < n;)
        {
            const auto* event = reinterpret_cast<const inotify_event*> (buffer + offset);
            // Lost events may have named the file: the check that follows costs little.
            if ((event->mask & IN_Q_OVERFLOW) != 0 || (event->len > 0 && name == juce::String::fromUTF8 (event->name)))
                named = true;
            // Each event is followed by `len` bytes of name, so the next event starts that far
            // after the header.
            offset += (ssize_t) (sizeof (inotify_event) + event->len);
        }
    }
}

#else

namespace
{
class CoarseCheck final : public juce::Timer
{
public:
    // Holds a reference to the watch's own callback member, so the timer must not outlive its
    // MemoFileWatch. stopWatching destroys it.
    explicit CoarseCheck (std::function<void()>& onChange) : changed (onChange) { startTimer (2000); }
    void timerCallback() override
    {
        if (changed != nullptr)
            changed();
    }

private:
    std::function<void()>& changed;
};
} // namespace

void MemoFileWatch::watchIfPossible()
{
    if (poll == nullptr)
        poll = std::make_unique<CoarseCheck> (changed);
}

void MemoFileWatch::stopWatching()
{
    poll.reset();
}

bool MemoFileWatch::takeEvents()
{
    // The timer calls the callback directly, so there are no queued events to read here.
    return false;
}

#endif

} // namespace VORLIX
