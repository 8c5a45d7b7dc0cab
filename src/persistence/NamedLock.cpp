#include "persistence/NamedLock.h"
#include "persistence/DataPaths.h"

#include <cerrno>
#include <limits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VORLIX
{

namespace
{
// A folder is fit for lock files only when it is a real folder of this user that nobody else can write.
bool isPrivateFolder (const juce::File& folder)
{
    struct stat info {};
    if (lstat (folder.getFullPathName().toRawUTF8(), &info) != 0)
        return false;
    return S_ISDIR (info.st_mode) && info.st_uid == getuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool makePrivateFolder (const juce::File& folder)
{
    if (! folder.getParentDirectory().exists() && ! folder.getParentDirectory().createDirectory())
        return false;
    if (mkdir (folder.getFullPathName().toRawUTF8(), 0700) != 0 && errno != EEXIST)
        return false;
    return isPrivateFolder (folder);
}

// Only a real folder of this user that nobody else may even look into counts as the user's
// runtime folder; anything else there could be planted or shared.
bool isRuntimeFolderOfThisUser (const juce::File& folder)
{
    struct stat info {};
    if (lstat (folder.getFullPathName().toRawUTF8(), &info) != 0)
        return false;
    return S_ISDIR (info.st_mode) && info.st_uid == getuid() && (info.st_mode & 07777) == 0700;
}

juce::File runtimeRoot()
{
    const auto forTests = juce::SystemStats::getEnvironmentVariable ("VORLIX_TEST_RUNTIME_ROOT", {});
    return juce::File::isAbsolutePath (forTests) ? juce::File (forTests) : juce::File ("/run/user");
}
} // namespace

NamedLock::NamedLock (const juce::String& lockName) : NamedLock (lockName, defaultFolder()) {}

NamedLock::NamedLock (const juce::String& lockName, const juce::File& lockFolder, StopCondition stopCondition)
    : name (lockName), folder (lockFolder), stopWaiting (std::move (stopCondition))
{
}

NamedLock::~NamedLock()
{
    const juce::ScopedLock sl (guard);
    if (fd >= 0)
    {
        flock (fd, LOCK_UN);
        close (fd);
    }
}

juce::File NamedLock::defaultFolder()
{
    return defaultFolderWithin (runtimeRoot());
}

juce::File NamedLock::defaultFolderWithin (const juce::File& runtimeRootFolder)
{
    const auto runtime = runtimeRootFolder.getChildFile (juce::String ((juce::uint64) getuid()));
    if (isRuntimeFolderOfThisUser (runtime))
        return runtime.getChildFile ("VORLIX-locks");
    return DataPaths::root().getChildFile ("Locks");
}

juce::File NamedLock::lockFile() const
{
    // Names are chosen by the program, but keep the file name to a safe alphabet all the same.
    return folder.getChildFile (name.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.") + ".lock");
}

int NamedLock::openLockFile() const
{
    if (! makePrivateFolder (folder))
        return -1;

    const int descriptor = open (lockFile().getFullPathName().toRawUTF8(),
                                 O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return -1;

    struct stat info {};
    if (fstat (descriptor, &info) != 0 || ! S_ISREG (info.st_mode) || info.st_uid != getuid())
    {
        close (descriptor);
        return -1;
    }
    return descriptor;
}

NamedLock::Outcome NamedLock::lockWithTimeout (int descriptor, int timeOutMilliseconds) const
{
    if (timeOutMilliseconds < 0 && ! stopWaiting)
    {
        for (;;)
        {
            if (flock (descriptor, LOCK_EX) == 0)
                return Outcome::entered;
            if (errno != EINTR)
                return Outcome::unavailable;
        }
    }

    auto deadline = timeOutMilliseconds < 0 ? std::numeric_limits<double>::infinity()
                                            : juce::Time::getMillisecondCounterHiRes() + timeOutMilliseconds;
    bool stopping = false;
    for (;;)
    {
        if (flock (descriptor, LOCK_EX | LOCK_NB) == 0)
            return Outcome::entered;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return Outcome::unavailable;
        const auto now = juce::Time::getMillisecondCounterHiRes();
        // After a stop request a lock that is merely busy, as when a whole family quits at once,
        // is still worth a short wait, so that claims are released on the way out; a stuck one is not.
        if (! stopping && stopWaiting && stopWaiting())
        {
            stopping = true;
            deadline = std::min (deadline, now + waitAfterStopMs);
        }
        if (now >= deadline)
            return Outcome::busy;
        juce::Thread::sleep (1);
    }
}

bool NamedLock::enter (int timeOutMilliseconds)
{
    return tryEnter (timeOutMilliseconds) == Outcome::entered;
}

NamedLock::Outcome NamedLock::tryEnter (int timeOutMilliseconds)
{
    const auto self = juce::Thread::getCurrentThreadId();
    {
        const juce::ScopedLock sl (guard);
        if (depth > 0 && owner == self)
        {
            ++depth;
            return Outcome::entered;
        }
    }

    // Each entering thread locks its own open file description, so flock() also excludes two
    // threads of this process and two lock objects of the same name.
    const int descriptor = openLockFile();
    if (descriptor < 0)
        return Outcome::unavailable;

    const auto outcome = lockWithTimeout (descriptor, timeOutMilliseconds);
    if (outcome == Outcome::busy && timeOutMilliseconds != 0)
        lastWaitRanOut = true;
    if (outcome != Outcome::entered)
    {
        close (descriptor);
        return outcome;
    }
    lastWaitRanOut = false;

    const juce::ScopedLock sl (guard);
    fd = descriptor;
    owner = self;
    depth = 1;
    return Outcome::entered;
}

void NamedLock::exit()
{
    const juce::ScopedLock sl (guard);
    if (depth == 0 || owner != juce::Thread::getCurrentThreadId())
        return;

    if (--depth == 0)
    {
        flock (fd, LOCK_UN);
        close (fd);
        fd = -1;
        owner = nullptr;
    }
}

int NamedLock::messageThreadTimeOut() const noexcept
{
    return lastWaitRanOut ? messageThreadRetryTimeOutMs : messageThreadTimeOutMs;
}

bool NamedLock::isHeld() const noexcept
{
    // Another thread may be entering or leaving at this moment.
    const juce::ScopedLock sl (guard);
    return depth > 0;
}

} // namespace VORLIX
