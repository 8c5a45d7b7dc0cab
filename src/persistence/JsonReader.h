#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace VORLIX
{

/** Reads the system's JSON files into juce::var values, the way the framework's reader would,
    but safe for any input: it works on the raw bytes, never recurses deeper than
    `maximumDepth`, never overflows on long numbers, reads a file of at most `maximumFileSize`
    bytes, never blocks on a special file, and replaces invalid UTF-8 with U+FFFD.

    Like the framework's reader it accepts a trailing comma before a closing bracket, escapes
    \a and \' and ignores whatever follows the top-level object or array. Unlike it, it joins
    surrogate escape pairs into one character and keeps a document with a member named "" (the
    member alone is dropped). Integers come back as int when they fit in 32 bits, otherwise as
    int64, and as double beyond that. */
class JsonReader
{
public:
    static constexpr int maximumDepth = 200;
    static constexpr juce::int64 maximumFileSize = 64 * 1024 * 1024;

    /** What a caller accepts from a file that other processes write. */
    struct Options
    {
        /** Objects and arrays nested deeper than this make the document malformed. */
        int depthLimit = maximumDepth;
        /** A larger file is not read at all (readFile only). */
        juce::int64 fileSizeLimit = maximumFileSize;
        /** When set, only these object members are kept and every other one is dropped,
            so that the names in a hostile file cannot grow the process's identifier pool. */
        std::optional<juce::Array<juce::Identifier>> keptMembers;
    };

    /** The object or array that `data` holds, or a void var when it holds no well-formed one. */
    static juce::var parse (const char* data, size_t size);
    static juce::var parse (const char* data, size_t size, const Options& options);
    static juce::var parse (const juce::String& text);

    enum class FileState
    {
        missing,    // nothing at the path
        empty,      // a regular file of zero bytes
        notAFile,   // a folder or another kind of non-regular file
        unreadable, // a regular file that could not be read whole, or is too large
        malformed,  // read, but not a JSON object or array
        parsed      // `value` holds the document's object or array
    };

    struct FileResult
    {
        FileState state = FileState::missing;
        juce::var value;
        /** Some text of the document was invalid (a broken UTF-8 sequence, a lone surrogate or a
            NUL escape) and reads as U+FFFD, so writing the value back would not give its bytes. */
        bool replacedText = false;
    };

    static FileResult readFile (const juce::File& file);
    static FileResult readFile (const juce::File& file, const Options& options);

    /** A member as text, converted as the framework converts values, except that an object or an
        array reads as empty text: the framework would print a memory address or a placeholder. */
    static juce::String textOf (const juce::var& value);
};

} // namespace VORLIX
