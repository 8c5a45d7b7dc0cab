/*
 * Parses one JSON value from a byte range into a juce::var, with nesting capped and only the
 * listed object members kept. BoundedJsonReader::parse builds a Parser over the bytes, and the
 * Parser moves a single forward cursor through them by recursive descent: value() dispatches on
 * the first character to the array, object, string, literal-word or number readers, each of which
 * advances the cursor past what it consumed. Any reader returning false aborts the whole parse.
 * The Parser owns a C locale that it creates the first time it reads a double and frees in its
 * destructor.
 */
#include "ghost/BoundedJsonReader.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace VORLIX
{

namespace
{
class Parser
{
public:
    // The member list is held by reference, so it must outlive the parser; the cursor starts at
    // text and never moves past end.
    Parser (const char* text, size_t size, const juce::Array<juce::Identifier>& members, int depthLimit)
        : p (text), end (text + size), kept (members), maximumDepth (depthLimit)
    {
    }

    ~Parser()
    {
        if (cLocale != static_cast<locale_t> (nullptr))
            freelocale (cLocale);
    }

    Parser (const Parser&) = delete;
    Parser& operator= (const Parser&) = delete;

    // Succeeds only when the value reaches the end of the input, blanks aside: "1 x" reads the 1
    // and then fails on the trailing x.
    bool document (juce::var& result)
    {
        skipBlanks();
        if (! value (result, 0))
            return false;
        skipBlanks();
        return p == end;
    }

private:
    bool atEnd() const noexcept { return p == end; }

    void skipBlanks() noexcept
    {
        while (! atEnd() && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
            ++p;
    }

    bool take (char c) noexcept
    {
        if (atEnd() || *p != c)
            return false;
        ++p;
        return true;
    }

    // Each array or object adds one level before its contents are read. With maximumDepth 2, "[[["
    // fails at the third bracket because 2 < 2 is false; maximumDepth 0 admits scalars only.
    bool value (juce::var& out, int depth)
    {
        if (atEnd())
            return false;
        switch (*p)
        {
            case '[': return depth < maximumDepth && array (out, depth + 1);
            case '{': return depth < maximumDepth && object (out, depth + 1);
            case '"': return stringValue (out);
            case 't': return word ("true", true, out);
            case 'f': return word ("false", false, out);
            case 'n': return word ("null", {}, out);
            // Anything unrecognised reaches number(), which rejects text that starts with neither
            // '-' nor a digit.
            default: return number (out);
        }
    }

    bool word (const char* text, const juce::var& meaning, juce::var& out)
    {
        const auto length = strlen (text);
        // The length check comes first so that memcmp never reads past end on a truncated literal
        // such as "tr".
        if (static_cast<size_t> (end - p) < length || memcmp (p, text, length) != 0)
            return false;
        p += length;
        out = meaning;
        return true;
    }

    bool array (juce::var& out, int depth)
    {
        // The caller has already seen '[' under the cursor.
        ++p;
        juce::Array<juce::var> items;
        skipBlanks();
        if (! take (']'))
        {
            for (;;)
            {
                juce::var item;
                if (! value (item, depth))
                    return false;
                items.add (std::move (item));
                skipBlanks();
                if (take (']'))
                    break;
                // After a comma the next pass requires a value, so "[1,]" fails when ']' reaches
                // number().
                if (! take (','))
                    return false;
                skipBlanks();
            }
        }
        out = std::move (items);
        return true;
    }

    bool object (juce::var& out, int depth)
    {
        ++p;
        juce::DynamicObject::Ptr result (new juce::DynamicObject());
        skipBlanks();
        if (! take ('}'))
        {
            for (;;)
            {
                std::string key;
                juce::var member;
                skipBlanks();
                // Keys must be quoted strings, and they go through the same escape and UTF-8
                // checks as values.
                if (! string (key))
                    return false;
                skipBlanks();
                if (! take (':'))
                    return false;
                skipBlanks();
                if (! value (member, depth))
                    return false;
                // Members not listed are still parsed, then dropped. For a duplicate listed key,
                // setProperty replaces the earlier value, so the last one wins.
                keep (*result, key, std::move (member));
                skipBlanks();
                if (take ('}'))
                    break;
                if (! take (','))
                    return false;
            }
        }
        out = result.get();
        return true;
    }

    // Compares against the listed names and never creates an Identifier from the input's key text;
    // an unmatched key is discarded.
    void keep (juce::DynamicObject& target, const std::string& key, juce::var&& member) const
    {
        const auto text = juce::String::fromUTF8 (key.data(), static_cast<int> (key.size()));
        for (const auto& name : kept)
        {
            if (name.toString() == text)
            {
                target.setProperty (name, std::move (member));
                return;
            }
        }
    }

    bool stringValue (juce::var& out)
    {
        std::string text;
        if (! string (text))
            return false;
        out = juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
        return true;
    }

    static void appendUtf8 (std::string& text, juce::juce_wchar c)
    {
        // One code point takes at most four UTF-8 bytes, so eight zeroed bytes always suffice.
        char buffer[8] {};
        const auto bytes = juce::CharPointer_UTF8 (buffer).getBytesRequiredFor (c);
        juce::CharPointer_UTF8 (buffer).write (c);
        text.append (buffer, bytes);
    }

    bool hexQuad (juce::juce_wchar& result)
    {
        // Fails unless four characters remain, so the loop never reads past end.
        if (end - p < 4)
            return false;
        result = 0;
        for (int i = 0; i < 4; ++i)
        {
            const auto digit = juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (*p++));
            if (digit < 0)
                return false;
            // Digits accumulate most significant first: "00e9" gives 0xe9.
            result = (result << 4) | static_cast<juce::juce_wchar> (digit);
        }
        return true;
    }

    bool escape (std::string& text)
    {
        if (atEnd())
            return false;
        const auto c = *p++;
        switch (c)
        {
            case '"': case '\\': case '/': text += c; return true;
            case 'a': text += '\a'; return true; // not JSON, but the framework's writer produces it
            case 'b': text += '\b'; return true;
            case 'f': text += '\f'; return true;
            case 'n': text += '\n'; return true;
            case 'r': text += '\r'; return true;
            case 't': text += '\t'; return true;
            case 'u': break;
            default: return false;
        }

        juce::juce_wchar unit = 0;
        if (! hexQuad (unit))
            return false;
        // A low surrogate without a preceding high one is rejected.
        if (unit >= 0xdc00 && unit <= 0xdfff)
            return false;
        if (unit >= 0xd800 && unit <= 0xdbff)
        {
            juce::juce_wchar low = 0;
            if (! take ('\\') || ! take ('u') || ! hexQuad (low) || low < 0xdc00 || low > 0xdfff)
                return false;
            unit = 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
        }
        if (unit == 0)
            return false; // would cut the text short
        appendUtf8 (text, unit);
        return true;
    }

    bool string (std::string& text)
    {
        if (! take ('"'))
            return false;
        while (! atEnd())
        {
            const auto c = *p++;
            if (c == '"')
                return juce::CharPointer_UTF8::isValidString (text.data(), static_cast<int> (text.size()));
            if (c == '\\')
            {
                if (! escape (text))
                    return false;
            }
            else if (static_cast<unsigned char> (c) < 0x20)
            {
                // Raw control characters below 0x20 must appear escaped.
                return false;
            }
            else
            {
                text += c;
            }
        }
        // Input ended before the closing quote.
        return false;
    }

    static bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }

    const char* skipDigits (const char* q) const noexcept
    {
        while (q != end && isDigit (*q))
            ++q;
        return q;
    }

    bool number (juce::var& out)
    {
        const auto* start = p;
        auto* q = p;
        if (q != end && *q == '-')
            ++q;
        const auto* digits = q;
        q = skipDigits (q);
        // Rejects a missing integer part ("-", ".5") and leading zeros ("01"); a lone "0" passes.
        // The q == digits test runs first, so *digits is never read at end.
        if (q == digits || (*digits == '0' && q - digits > 1))
            return false;
        // Counts digits only, without the sign.
        const auto integerDigits = q - digits;

        bool integral = true;
        if (q != end && *q == '.')
        {
            const auto* fraction = ++q;
            q = skipDigits (q);
            if (q == fraction)
                return false;
            integral = false;
        }
        if (q != end && (*q == 'e' || *q == 'E'))
        {
            ++q;
            if (q != end && (*q == '+' || *q == '-'))
                ++q;
            const auto* exponent = q;
            q = skipDigits (q);
            if (q == exponent)
                return false;
            integral = false;
        }
        // The cursor advances only once the whole literal is well formed.
        p = q;

        const std::string literal (start, q);
        // Up to 18 digits always fit in 64 bits; longer integers are read as doubles.
        if (integral && integerDigits <= 18)
        {
            // "-2147483649" has ten digits and fits int64 but not int, so it becomes int64.
            const auto value = std::strtoll (literal.c_str(), nullptr, 10);
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
                out = static_cast<int> (value);
            else
                out = static_cast<juce::int64> (value);
            return true;
        }
        // Any fraction or exponent gives a double, even "1.0"; a 19-digit integer also comes here.
        out = toDouble (literal);
        return true;
    }

    // Locale-independent, and saturating to infinity or zero outside double's range.
    double toDouble (const std::string& literal)
    {
        // Created on the first double and reused for later ones. If creation fails, every double
        // reads as 0.0.
        if (cLocale == static_cast<locale_t> (nullptr))
            cLocale = newlocale (LC_ALL_MASK, "C", static_cast<locale_t> (nullptr));
        if (cLocale == static_cast<locale_t> (nullptr))
            return 0.0;
        return strtod_l (literal.c_str(), nullptr, cLocale);
    }

    // Shared cursor that every reader advances.
    const char* p;
    const char* const end;
    const juce::Array<juce::Identifier>& kept;
    const int maximumDepth;
    locale_t cLocale = static_cast<locale_t> (nullptr);
};
} // namespace

// On failure the result is left untouched, because the partial value is parsed into a local first.
bool BoundedJsonReader::parse (const char* text, size_t size, const juce::Array<juce::Identifier>& keptMembers,
                               int maximumDepth, juce::var& result)
{
    Parser parser (text, size, keptMembers, maximumDepth);
    juce::var parsed;
    if (! parser.document (parsed))
        return false;
    result = std::move (parsed);
    return true;
}

} // namespace VORLIX
