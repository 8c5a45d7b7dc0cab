/*
 * Replaces a target file whole by writing a fresh temporary sibling and renaming it over the
 * target, so a reader sees either the old content or the new, never a partial write. With flushed
 * durability the data is forced to disk, and afterwards so are the folder holding the rename and
 * the parent of each folder this write created. The temporary is either a fixed ".tmp" sibling or,
 * for files that several processes write, a sibling with a new UUID suffix per call.
 */
#include "persistence/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VORLIX
{

namespace
{
bool writeAll (int fd, const char* data, size_t size)
{
    // write may store fewer bytes than asked, so the loop advances and retries until all are
    // written; EINTR retries without advancing.
    while (size > 0)
    {
        const auto written = ::write (fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= (size_t) written;
    }
    return true;
}

bool flushToDisk (int fd)
{
#if JUCE_MAC
    // F_FULLFSYNC can fail on some file systems; plain fsync is then tried instead.
    if (fcntl (fd, F_FULLFSYNC) == 0)
        return true;
#endif
    return fsync (fd) == 0;
}

void flushFolder (const juce::File& folder)
{
    // A folder that cannot be opened is silently not flushed.
    const int fd = open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        flushToDisk (fd);
        close (fd);
    }
}

bool writeTemporary (const juce::File& temporary, const char* data, size_t size, AtomicFile::Durability durability)
{
    const auto path = temporary.getFullPathName();
    // A stale temporary file (or a link an attacker placed there) is replaced, never followed.
    unlink (path.toRawUTF8());
    // O_EXCL after the unlink makes creation fail if another process recreated the name in
    // between, instead of sharing its file.
    const int fd = open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;

    bool ok = writeAll (fd, data, size);
    if (ok && durability == AtomicFile::Durability::flushed)
        ok = flushToDisk (fd);
    // close can report a write error that surfaced late, so its failure also fails the write.
    if (close (fd) != 0)
        ok = false;
    if (! ok)
        unlink (path.toRawUTF8());
    return ok;
}
bool writeAtomically (const juce::File& target, const juce::File& temporary, const char* data, size_t size,
                      AtomicFile::Durability durability)
{
    const auto folder = target.getParentDirectory();
    // The folders about to be made, innermost first: each lives in its parent's entry.
    juce::Array<juce::File> newFolders;
    // Walks up until an existing directory or the root, whose parent is itself; for /a/b/c/f with
    // only /a existing this collects /a/b/c, then /a/b.
    for (auto f = folder; ! f.isDirectory() && f != f.getParentDirectory(); f = f.getParentDirectory())
        newFolders.add (f);
    if (! newFolders.isEmpty() && ! folder.createDirectory())
        return false;
    if (target.isDirectory())
        return false;

    if (! writeTemporary (temporary, data, size, durability))
        return false;

    // Because the temporary is a sibling, the rename stays within one folder and replaces the
    // target in one step.
    if (rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        unlink (temporary.getFullPathName().toRawUTF8());
        return false;
    }

    // The rename lives in the folder; every folder made just now lives in its parent.
    if (durability == AtomicFile::Durability::flushed)
    {
        flushFolder (folder);
        for (const auto& made : newFolders)
            flushFolder (made.getParentDirectory());
    }
    return true;
}
} // namespace

bool AtomicFile::write (const juce::File& target,
                        const juce::File& temporary,
                        const juce::String& text,
                        Durability durability)
{
    const auto* utf8 = text.toRawUTF8();
    return writeAtomically (target, temporary, utf8, strlen (utf8), durability);
}

bool AtomicFile::write (const juce::File& target,
                        const juce::File& temporary,
                        const juce::MemoryBlock& bytes,
                        Durability durability)
{
    return writeAtomically (target, temporary, static_cast<const char*> (bytes.getData()), bytes.getSize(), durability);
}

juce::File AtomicFile::privateTemporaryFor (const juce::File& target)
{
    return target.getSiblingFile (target.getFileName() + ".tmp");
}

juce::File AtomicFile::sharedTemporaryFor (const juce::File& target)
{
    // A new UUID per call keeps concurrent writers from sharing one temporary.
    return target.getSiblingFile (target.getFileName() + ".tmp-" + juce::Uuid().toString());
}

} // namespace VORLIX
