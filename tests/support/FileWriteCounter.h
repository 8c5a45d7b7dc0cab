#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <utility>
#include <sys/inotify.h>
#include <unistd.h>

namespace VORLIX::test
{

/** Counts the writes of the files in one folder through the atomic writer, by name: each write
    renames a temporary sibling onto the file. The kernel merges a rename event into the one before it
    when that is the same and still unread, so the temporary's creation is watched too: it comes
    between two renames of one file and keeps them apart.

    Counting opens instead tells whether a file is touched at all (a lock file, say); the closing
    between two opens keeps them apart in the same way. */
class FileWriteCounter
{
public:
    enum class Counted
    {
        writes,
        opens
    };

    explicit FileWriteCounter (const juce::File& folder, Counted countedToUse = Counted::writes)
        : watch (inotify_init1 (IN_NONBLOCK | IN_CLOEXEC)),
          counted (countedToUse == Counted::writes ? IN_MOVED_TO : IN_OPEN)
    {
        folder.createDirectory();
        const auto separator = countedToUse == Counted::writes ? IN_CREATE : IN_CLOSE;
        if (watch >= 0 && inotify_add_watch (watch, folder.getFullPathName().toRawUTF8(), counted | separator) < 0)
        {
            close (watch);
            watch = -1;
        }
    }

    ~FileWriteCounter()
    {
        if (watch >= 0)
            close (watch);
    }

    FileWriteCounter (const FileWriteCounter&) = delete;
    FileWriteCounter& operator= (const FileWriteCounter&) = delete;

    bool isWatching() const noexcept { return watch >= 0; }

    /** Writes (or opens) of `fileName` since the counter started. */
    int total (const juce::String& fileName)
    {
        drain();
        return counts[fileName];
    }

    /** Writes (or opens) of `fileName` since the last call of this for it. */
    int take (const juce::String& fileName)
    {
        const auto now = total (fileName);
        return now - std::exchange (taken[fileName], now);
    }

private:
    void drain()
    {
        alignas (inotify_event) char buffer[16384];
        for (;;)
        {
            const auto length = read (watch, buffer, sizeof (buffer));
            if (length <= 0)
                return;
            for (auto* p = buffer; p < buffer + length;)
            {
                const auto* event = reinterpret_cast<const inotify_event*> (p);
                if (event->len > 0 && (event->mask & counted) != 0)
                    ++counts[juce::String::fromUTF8 (event->name)];
                p += sizeof (inotify_event) + event->len;
            }
        }
    }

    int watch = -1;
    std::uint32_t counted;
    std::map<juce::String, int> counts;
    std::map<juce::String, int> taken;
};

} // namespace VORLIX::test
