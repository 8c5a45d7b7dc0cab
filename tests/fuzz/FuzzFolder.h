#pragma once

// A private temporary folder for one fuzzing process, removed when the process exits.

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>

namespace VORLIX::fuzz
{

inline const juce::File& privateFolder()
{
    // The path lives in plain storage, so that the clean-up at exit never meets a destroyed object.
    static char path[] = "/tmp/vorlix-fuzz-XXXXXX";
    static const juce::File folder = []
    {
        if (mkdtemp (path) == nullptr)
            abort();
        std::atexit ([] { std::filesystem::remove_all (path); });
        return juce::File (juce::String (path));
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
