/*
 * Parses JSON in one pass over a byte cursor with a recursive-descent Parser and builds juce::var
 * objects and arrays. readFile opens the path non-blocking, classifies what it opened through
 * fstat, reads it whole into a MemoryBlock and hands the bytes to the same Parser. The Parser's
 * `replaced` flag records any text that had to become U+FFFD, and readFile passes it on in
 * FileResult. Nesting depth is checked against Options::depthLimit before each recursion, so the
 * call stack stays bounded. String text is gathered as UTF-8 bytes and turned into a juce::String
 * only once the string is complete.
 */
#include "persistence/JsonReader.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#if JUCE_MAC
 #include <xlocale.h>
#endif

namespace VORLIX
{

namespace
{
constexpr juce::juce_wchar replacementCharacter = 0xfffd;

// Encodes a code point as one to four UTF-8 bytes according to its range. For example, U+1F600
// becomes F0 9F 98 80. The callers pass only joined pairs, accepted escapes or U+FFFD, all at most
// 0x10FFFF and none a surrogate.
void appendUtf8 (std::string& out, juce::juce_wchar c)
{
    const auto u = (uint32_t) c;
    if (u < 0x80)
    {
        out += (char) u;
    }
    else if (u < 0x800)
    {
        out += (char) (0xc0 | (u >> 6));
        out += (char) (0x80 | (u & 0x3f));
    }
    else if (u < 0x10000)
    {
        out += (char) (0xe0 | (u >> 12));
        out += (char) (0x80 | ((u >> 6) & 0x3f));
        out += (char) (0x80 | (u & 0x3f));
    }
    else
    {
        out += (char) (0xf0 | (u >> 18));
        out += (char) (0x80 | ((u >> 12) & 0x3f));
        out += (char) (0x80 | ((u >> 6) & 0x3f));
        out += (char) (0x80 | (u & 0x3f));
    }
}

bool isSurrogate (uint32_t c) noexcept { return c >= 0xd800 && c <= 0xdfff; }

double parseDouble (const std::string& token)
{
#if JUCE_WINDOWS
    return std::strtod (token.c_str(), nullptr);
#else
    // The number syntax is checked before this point; the C locale keeps '.' the decimal point
    // whatever locale the process runs in.
    static const locale_t cLocale = newlocale (LC_ALL_MASK, "C", nullptr);
    return strtod_l (token.c_str(), nullptr, cLocale);
#endif
}

class Parser
{
public:
    // `options` is held by reference, so the Options passed in must outlive the Parser.
    Parser (const char* data, size_t size, const JsonReader::Options& readOptions)
        : p (reinterpret_cast<const unsigned char*> (data)), end (p + size), options (readOptions)
    {
    }

    juce::var parseDocument()
    {
        // A UTF-8 byte-order mark is skipped before anything else is examined.
        if (end - p >= 3 && p[0] == 0xef && p[1] == 0xbb && p[2] == 0xbf)
            p += 3;
        skipWhitespace();
        // Only an object or an array is accepted at the top. Empty input, or a bare string or
        // number, gives a void var, and nothing after the closing bracket is ever looked at.
        if (p == end || (*p != '{' && *p != '['))
            return {};
        juce::var result;
        if (! parseValue (result, 0))
            return {};
        return result;
    }

    /** Whether some text of the document could not be kept as written and was replaced. */
    bool replacedText() const noexcept { return replaced; }

private:
    const unsigned char* p;
    const unsigned char* const end;
    const JsonReader::Options& options;
    // Set and never cleared; readFile copies it into FileResult after parsing.
    bool replaced = false;

    void skipWhitespace()
    {
        while (p != end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
            ++p;
    }

    bool take (char c)
    {
        if (p != end && *p == (unsigned char) c)
        {
            ++p;
            return true;
        }
        return false;
    }

    bool takeWord (const char* word)
    {
        // Matches on a copy of the cursor, so a partial match such as "tru" leaves p where it was
        // and the caller reports failure.
        const auto* q = p;
        for (; *word != 0; ++word, ++q)
            if (q == end || *q != (unsigned char) *word)
                return false;
        p = q;
        return true;
    }

    bool parseValue (juce::var& out, int depth)
    {
        skipWhitespace();
        if (p == end)
            return false;

        switch (*p)
        {
            // The top-level value is parsed at depth 0. With depthLimit 200, the 200th nested
            // container opens at depth 199, and the 201st meets depth 200 and fails. A limit of 0
            // rejects every document.
            case '{': return depth < options.depthLimit && parseObject (out, depth + 1);
            case '[': return depth < options.depthLimit && parseArray (out, depth + 1);
            case '"':
            {
                juce::String text;
                if (! parseString (text))
                    return false;
                out = text;
                return true;
            }
            case 't': if (takeWord ("true"))  { out = true;  return true; } return false;
            case 'f': if (takeWord ("false")) { out = false; return true; } return false;
            case 'n': if (takeWord ("null"))  { out = juce::var(); return true; } return false;
            // Any other character, including a stray one, goes to parseNumber, which fails without
            // a leading digit.
            default:  return parseNumber (out);
        }
    }

    bool parseObject (juce::var& out, int depth)
    {
        // From here the var owns the object, so a parse that fails partway leaves it to be
        // released with `out`.
        ++p; // '{'
        auto* object = new juce::DynamicObject();
        out = juce::var (object);

        for (;;)
        {
            skipWhitespace();
            // Accepting '}' here covers both an empty object and a trailing comma, as in {"a":
            // 1,}.
            if (take ('}'))
                return true;

            std::string name;
            // The name stays as raw bytes, so a member that is dropped never becomes an
            // Identifier.
            if (p == end || *p != '"' || ! parseStringBytes (name))
                return false;
            skipWhitespace();
            if (! take (':'))
                return false;

            juce::var value;
            // The value is parsed and checked even when its member is dropped. A repeated name
            // keeps the last value, because setProperty replaces the earlier one.
            if (! parseValue (value, depth))
                return false;
            if (const auto member = memberNamed (name))
                object->setProperty (*member, value);

            skipWhitespace();
            if (take (','))
                continue;
            return take ('}');
        }
    }

    // The identifier to store a member under, or nothing when the member is not kept.
    std::optional<juce::Identifier> memberNamed (const std::string& name) const
    {
        // An empty name is dropped, but the rest of the document is kept.
        if (name.empty())
            return std::nullopt;
        if (! options.keptMembers.has_value())
            return juce::Identifier (juce::String::fromUTF8 (name.data(), (int) name.size()));

        for (const auto& kept : *options.keptMembers)
        {
            const auto& text = kept.toString();
            // Compares byte length and bytes directly, so a name that is not in the list never
            // creates a String or Identifier. The stored Identifier is returned when a name
            // matches.
            if (text.getNumBytesAsUTF8() == name.size() && std::memcmp (text.toRawUTF8(), name.data(), name.size()) == 0)
                return kept;
        }
        return std::nullopt;
    }

    bool parseArray (juce::var& out, int depth)
    {
        ++p; // '['
        juce::Array<juce::var> items;

        for (;;)
        {
            skipWhitespace();
            // Covers both an empty array and a trailing comma, so [1,] gives [1].
            if (take (']'))
                break;

            juce::var value;
            if (! parseValue (value, depth))
                return false;
            items.add (std::move (value));

            skipWhitespace();
            if (take (','))
                continue;
            if (take (']'))
                break;
            return false;
        }

        out = juce::var (std::move (items));
        return true;
    }

    bool readHex4 (uint32_t& value)
    {
        // Checks that four bytes remain before the loop reads them. On a bad digit the cursor has
        // already moved, but the whole parse then fails.
        if (end - p < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
        {
            const int digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) *p++);
            if (digit < 0)
                return false;
            value = (value << 4) | (uint32_t) digit;
        }
        return true;
    }

    // After "\u": one code point, joining a surrogate pair; a lone surrogate becomes U+FFFD.
    bool parseUnicodeEscape (std::string& out)
    {
        uint32_t c = 0;
        if (! readHex4 (c))
            return false;

        if (c >= 0xd800 && c <= 0xdbff && end - p >= 6 && p[0] == '\\' && p[1] == 'u')
        {
            const auto* resume = p;
            p += 2;
            uint32_t low = 0;
            if (readHex4 (low) && low >= 0xdc00 && low <= 0xdfff)
            {
                appendUtf8 (out, (juce::juce_wchar) (0x10000 + ((c - 0xd800) << 10) + (low - 0xdc00)));
                return true;
            }
            // Moves the cursor back to the second backslash, so that escape is read again on its
            // own, and the high surrogate becomes U+FFFD below.
            p = resume;
        }

        const bool keepable = c != 0 && ! isSurrogate (c);
        replaced = replaced || ! keepable;
        appendUtf8 (out, keepable ? (juce::juce_wchar) c : replacementCharacter);
        return true;
    }

    bool parseEscape (std::string& out)
    {
        if (p == end)
            return false;
        const auto c = *p++;
        switch (c)
        {
            case 'a': out += '\a'; return true;
            case 'b': out += '\b'; return true;
            case 'f': out += '\f'; return true;
            case 'n': out += '\n'; return true;
            case 'r': out += '\r'; return true;
            case 't': out += '\t'; return true;
            case 'u': return parseUnicodeEscape (out);
            default:
                // '"', '\\', '/', '\'' and any other character stand for themselves.
                --p;
                appendRawCharacter (out);
                return true;
        }
    }

    // One UTF-8 sequence from the input, checked; a broken one becomes U+FFFD for its first byte.
    void appendRawCharacter (std::string& out)
    {
        const auto lead = *p;
        int length = 0;
        uint32_t c = 0;
        // A continuation byte or a byte from 0xF8 up as the lead leaves length 0, which fails the
        // check below.
        if (lead < 0x80)              { length = 1; c = lead; }
        else if ((lead & 0xe0) == 0xc0) { length = 2; c = lead & 0x1fu; }
        else if ((lead & 0xf0) == 0xe0) { length = 3; c = lead & 0x0fu; }
        else if ((lead & 0xf8) == 0xf0) { length = 4; c = lead & 0x07u; }

        bool ok = length > 0 && end - p >= length;
        for (int i = 1; ok && i < length; ++i)
        {
            ok = (p[i] & 0xc0) == 0x80;
            c = (c << 6) | (p[i] & 0x3fu);
        }

        // Rejects overlong forms: C0 80 decodes to 0 with length 2, which is below 0x80. A raw NUL
        // byte also fails, through `c != 0`.
        static constexpr uint32_t smallestForLength[] = { 0, 0, 0x80, 0x800, 0x10000 };
        ok = ok && c >= smallestForLength[length] && c <= 0x10ffff && ! isSurrogate (c) && c != 0;

        if (! ok)
        {
            // Only the lead byte is consumed, and the following bytes are examined again as their
            // own sequences. For example, E2 82 followed by a quote gives two U+FFFD and then ends
            // the string.
            replaced = true;
            appendUtf8 (out, replacementCharacter);
            ++p;
            return;
        }
        out.append (reinterpret_cast<const char*> (p), (size_t) length);
        p += length;
    }

    bool parseString (juce::String& result)
    {
        std::string out;
        if (! parseStringBytes (out))
            return false;
        // `out` is valid UTF-8 by construction, so fromUTF8 never sees a broken sequence.
        result = juce::String::fromUTF8 (out.data(), (int) out.size());
        return true;
    }

    // The text of a string as valid UTF-8.
    bool parseStringBytes (std::string& out)
    {
        // Reaching the end without a closing quote fails the whole document. Raw control
        // characters and line breaks inside a string are kept as they are.
        ++p; // opening quote
        for (;;)
        {
            if (p == end)
                return false;
            if (*p == '"')
            {
                ++p;
                break;
            }
            if (*p == '\\')
            {
                ++p;
                if (! parseEscape (out))
                    return false;
                continue;
            }
            appendRawCharacter (out);
        }
        return true;
    }

    static bool isDigit (unsigned char c) noexcept { return c >= '0' && c <= '9'; }

    bool skipDigits()
    {
        const auto* start = p;
        while (p != end && isDigit (*p))
            ++p;
        return p != start;
    }

    bool parseNumber (juce::var& out)
    {
        const auto* start = p;
        // Leading zeros, as in 007, are accepted, while a '+' sign or a bare ".5" is not.
        const bool negative = take ('-');
        const auto* digits = p;
        if (! skipDigits())
            return false;
        const auto* digitsEnd = p;

        bool isInteger = true;
        if (take ('.'))
        {
            isInteger = false;
            if (! skipDigits())
                return false;
        }
        if (p != end && (*p == 'e' || *p == 'E'))
        {
            ++p;
            isInteger = false;
            if (! take ('+'))
                take ('-');
            if (! skipDigits())
                return false;
        }
        // A number runs up to a separator, as in the framework's reader.
        if (p != end && ! (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == ',' || *p == '}' || *p == ']'))
            return false;

        // Integers too large for 64 bits fall through to the double path below, so
        // 18446744073709551616 becomes about 1.8e19.
        if (isInteger && integerValue (digits, digitsEnd, negative, out))
            return true;

        // `start` includes any minus sign, so strtod sees the whole token.
        out = parseDouble (std::string (reinterpret_cast<const char*> (start), (size_t) (p - start)));
        return true;
    }

    // False when the magnitude does not fit in 64 bits; the caller then reads it as a double.
    static bool integerValue (const unsigned char* digits, const unsigned char* digitsEnd, bool negative, juce::var& out)
    {
        uint64_t magnitude = 0;
        for (auto* d = digits; d != digitsEnd; ++d)
        {
            const auto digit = (uint64_t) (*d - '0');
            // Checks before multiplying, so the magnitude never wraps. For example,
            // 1844674407370955161 followed by the digit 6 exceeds the limit (UINT64_MAX - 6) / 10
            // = 1844674407370955160 and gives false.
            if (magnitude > (UINT64_MAX - digit) / 10)
                return false;
            magnitude = magnitude * 10 + digit;
        }

        // The negative limit is one larger, so that -9223372036854775808 stays an int64.
        const uint64_t int64Limit = negative ? (uint64_t) INT64_MAX + 1 : (uint64_t) INT64_MAX;
        if (magnitude > int64Limit)
            return false;

        // Only magnitudes up to 2147483647 become int. That makes -2147483648 an int64, even
        // though it would fit in 32 bits.
        if (magnitude <= (uint64_t) INT32_MAX)
        {
            const auto value = (int) magnitude;
            out = negative ? -value : value;
        }
        else if (negative)
        {
            out = (juce::int64) (0 - magnitude); // two's complement, also for -2^63
        }
        else
        {
            out = (juce::int64) magnitude;
        }
        return true;
    }
};

bool readWhole (int fd, juce::int64 size, juce::MemoryBlock& data)
{
    // Called only with a size above zero and within fileSizeLimit, so the block is never larger
    // than the caller allows.
    data.setSize ((size_t) size);
    auto* dest = static_cast<char*> (data.getData());
    size_t done = 0;
    while (done < (size_t) size)
    {
        const auto n = ::read (fd, dest + done, (size_t) size - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Reading zero bytes before `size` means the file shrank after fstat. The read then fails
        // and the file counts as unreadable, rather than a truncated document being parsed.
        if (n <= 0)
            return false;
        done += (size_t) n;
    }
    return true;
}
} // namespace

juce::var JsonReader::parse (const char* data, size_t size)
{
    return parse (data, size, Options{});
}

juce::var JsonReader::parse (const char* data, size_t size, const Options& options)
{
    // Null data gives void whatever the size. Non-null data of size 0 also gives void, because
    // parseDocument finds no bracket.
    if (data == nullptr)
        return {};
    return Parser (data, size, options).parseDocument();
}

juce::var JsonReader::parse (const juce::String& text)
{
    return parse (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

JsonReader::FileResult JsonReader::readFile (const juce::File& file)
{
    return readFile (file, Options{});
}

JsonReader::FileResult JsonReader::readFile (const juce::File& file, const Options& options)
{
    // Non-blocking, so that a pipe or device standing at the path cannot stall the reader.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        // A path component that is not a folder counts as missing, just like an absent file.
        if (errno == ENOENT || errno == ENOTDIR)
            return { FileState::missing, {} };
        struct stat info {};
        // When open fails for another reason, a successful stat showing a non-regular file reports
        // notAFile. Every other case reports unreadable.
        if (::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && ! S_ISREG (info.st_mode))
            return { FileState::notAFile, {} };
        return { FileState::unreadable, {} };
    }

    FileResult result;
    struct stat info {};
    juce::MemoryBlock data;
    // fstat examines what was actually opened, not whatever stands at the path now. The checks run
    // in order, so the size limit is compared before any memory is allocated.
    if (::fstat (fd, &info) != 0)
        result.state = FileState::unreadable;
    else if (! S_ISREG (info.st_mode))
        result.state = FileState::notAFile;
    else if (info.st_size == 0)
        result.state = FileState::empty;
    else if (info.st_size > options.fileSizeLimit || ! readWhole (fd, (juce::int64) info.st_size, data))
        result.state = FileState::unreadable;
    else
        result.state = FileState::parsed;
    ::close (fd);

    // The descriptor is closed before parsing, and parsing runs only when the whole file was read.
    if (result.state == FileState::parsed)
    {
        Parser parser (static_cast<const char*> (data.getData()), data.getSize(), options);
        result.value = parser.parseDocument();
        result.replacedText = parser.replacedText();
        // Only a void result marks the file malformed. An empty object or array such as {} stays
        // parsed.
        if (result.value.isVoid())
            result.state = FileState::malformed;
    }
    return result;
}

juce::String JsonReader::textOf (const juce::var& value)
{
    return (value.isObject() || value.isArray()) ? juce::String() : value.toString();
}

} // namespace VORLIX
