#pragma once

#include <juce_core/juce_core.h>

namespace VORLIX
{

/** The one routine through which every file of the system is written.

    The text goes to a temporary sibling created owner-only (0600); every write and the close are
    checked; the temporary file is then renamed straight over the target, so that a reader or a
    process killed at any instant sees either the old or the new file, whole. The target is never
    deleted first and nothing falls back to copying. */
class AtomicFile
{
public:
    enum class Durability
    {
        flushed,    // the user's own data: fsync the temporary file before the rename and the folder after it
        renameOnly  // coordination files rewritten several times a second: atomic, but not flushed
    };

    /** Creates the target's missing parent folders, writes `text` (UTF-8, no byte-order mark) to
        `temporary` and renames it over `target`. Returns false on any failure; the target is then
        untouched. */
    static bool write (const juce::File& target,
                       const juce::File& temporary,
                       const juce::String& text,
                       Durability durability);

    /** The same for bytes that are not text, such as an image, written as they are. */
    static bool write (const juce::File& target,
                       const juce::File& temporary,
                       const juce::MemoryBlock& bytes,
                       Durability durability);

    /** The temporary sibling of a file that only this application writes: its name followed by ".tmp". */
    static juce::File privateTemporaryFor (const juce::File& target);

    /** A fresh temporary sibling of a file that several processes write: its name followed by
        ".tmp-" and the 32 hexadecimal digits of a new UUID, so that two writers never share one. */
    static juce::File sharedTemporaryFor (const juce::File& target);
};

} // namespace VORLIX
