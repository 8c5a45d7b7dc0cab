#pragma once

// A private temporary folder for one fuzzing process, removed when the process exits.

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace VORLIX::fuzz
{

inline const juce::File& privateFolder()
{
    static const juce::File folder = []
    {
        char pattern[] = "/tmp/vorlix-fuzz-XXXXXX";
        const char* made = mkdtemp (pattern);
        if (made == nullptr)
            abort();
        std::atexit ([] { privateFolder().deleteRecursively(); });
        return juce::File (juce::String (made));
    }();
    return folder;
}

/** Puts the fuzzer's bytes at `file`, exactly, through plain POSIX calls. */
inline void putBytes (const juce::File& file, const uint8_t* data, size_t size)
{
    const int fd = open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        abort();
    if (size > 0 && write (fd, data, size) != (ssize_t) size)
        abort();
    close (fd);
}

} // namespace VORLIX::fuzz
