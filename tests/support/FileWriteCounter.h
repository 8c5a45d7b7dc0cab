#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <utility>
#include <sys/inotify.h>
#include <unistd.h>

namespace VORLIX::test
{

/** Counts the writes of the files in one folder through the atomic writer, by name. Each write
    creates a uniquely named temporary sibling ("<name>.tmp-<uuid>") and renames it onto the file;
    the creations are counted, because the kernel merges repeated identical rename events of one
    name that have not been read yet. */
class FileWriteCounter
{
public:
    explicit FileWriteCounter (const juce::File& folder)
        : watch (inotify_init1 (IN_NONBLOCK | IN_CLOEXEC))
    {
        folder.createDirectory();
        if (watch >= 0 && inotify_add_watch (watch, folder.getFullPathName().toRawUTF8(), IN_CREATE) < 0)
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

    /** Writes of `fileName` since the last call for it. */
    int take (const juce::String& fileName)
    {
        drain();
        return std::exchange (counts[fileName], 0);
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
                const auto name = juce::String::fromUTF8 (event->name);
                if (event->len > 0 && name.contains (".tmp-"))
                    ++counts[name.upToFirstOccurrenceOf (".tmp-", false, false)];
                p += sizeof (inotify_event) + event->len;
            }
        }
    }

    int watch = -1;
    std::map<juce::String, int> counts;
};

} // namespace VORLIX::test
