// Rewrites one file through the atomic writer for ever, cycling through the shared versions.
// Prints "ready" once the first version is in place.
// Usage: AtomicWriteWorker <file> flushed|renameOnly [number of writes, then exit]

#include "AtomicWriteVersions.h"
#include "persistence/AtomicFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main (int argc, char** argv)
{
    if (argc != 3 && argc != 4)
        return 2;
    const int writes = argc == 4 ? std::atoi (argv[3]) : -1;
    const juce::File target (juce::String::fromUTF8 (argv[1]));
    const auto temporary = target.getSiblingFile (target.getFileName() + ".tmp");
    const auto durability = std::strcmp (argv[2], "flushed") == 0 ? VORLIX::AtomicFile::Durability::flushed
                                                                   : VORLIX::AtomicFile::Durability::renameOnly;

    for (int k = 0; writes < 0 || k < writes; ++k)
    {
        const auto text = VORLIX::test::atomicWriteVersion (k);
        if (! VORLIX::AtomicFile::write (target, temporary, juce::String (text), durability))
            return 1;
        if (k == 0)
        {
            std::fputs ("ready\n", stdout);
            std::fflush (stdout);
        }
    }
}
