#pragma once

// Small helpers shared by the persistence tests: a private folder per test, raw file contents,
// and running a writer in a child process whose file size limit makes the disk look full.

#include <juce_core/juce_core.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include "support/TemporaryFolder.h"

#include <unistd.h>

namespace VORLIX::test
{

/** The file's bytes, or "<missing>" / "<folder>" so that a comparison shows what stood there. */
inline std::string contentsOf (const juce::File& file)
{
    if (file.isDirectory())
        return "<folder>";
    if (! file.existsAsFile())
        return "<missing>";
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return std::string (static_cast<const char*> (data.getData()), data.getSize());
}

/** Puts raw bytes at a path (test input, deliberately not through the system's writer). */
inline bool putBytes (const juce::File& file, const std::string& bytes)
{
    file.getParentDirectory().createDirectory();
    const int fd = open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::write (fd, bytes.data(), bytes.size()) == (ssize_t) bytes.size();
    return close (fd) == 0 && ok;
}

/** Runs `write` in a child process that may not grow any file beyond `limitBytes` (SIGXFSZ
    ignored, so writes fail with EFBIG as on a full disk). Returns the child's bool, or nothing
    when the child did not exit normally (so a crash never passes for a reported failure). */
inline std::optional<bool> runWithFileSizeLimit (rlim_t limitBytes, const std::function<bool()>& write)
{
    const pid_t child = fork();
    if (child == 0)
    {
        signal (SIGXFSZ, SIG_IGN);
        const rlimit limit { limitBytes, limitBytes };
        setrlimit (RLIMIT_FSIZE, &limit);
        _exit (write() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid (child, &status, 0) != child || ! WIFEXITED (status) || WEXITSTATUS (status) > 1)
        return std::nullopt;
    return WEXITSTATUS (status) == 0;
}

/** The temporary sibling that the stores write before renaming. */
inline juce::File tmpSibling (const juce::File& file)
{
    return file.getSiblingFile (file.getFileName() + ".tmp");
}

} // namespace VORLIX::test
