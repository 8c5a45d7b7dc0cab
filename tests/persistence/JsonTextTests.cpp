// The JSON reader and the single-line writer that every file of the system goes through.

#include "persistence/JsonReader.h"
#include "persistence/JsonWriter.h"
#include "PersistenceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sys/stat.h>
#include <string>

namespace VORLIX
{
namespace
{

// Decodes the bytes as UTF-8, so test strings with accented letters and emoji become the intended
// characters.
juce::String u8 (const char* utf8) { return juce::String::fromUTF8 (utf8); }

// What the reader made of a text, written back by the writer; "<none>" when it read nothing.
std::string roundTrip (const std::string& input)
{
    // Passes the length explicitly, so NUL bytes inside the input reach the reader instead of
    // ending the text early.
    const auto value = JsonReader::parse (input.data(), input.size());
    if (value.isVoid())
        return "<none>";
    return JsonWriter::toSingleLine (value).toStdString();
}

struct ParseCase
{
    const char* name;
    std::string input;
    std::string expected;
};

// Shows the case name in gtest output instead of the raw input, which can hold binary bytes.
void PrintTo (const ParseCase& c, std::ostream* os) { *os << c.name; }

class JsonReaderDocuments : public ::testing::TestWithParam<ParseCase> {};

TEST_P (JsonReaderDocuments, ReadsWhatTheTextHolds)
{
    EXPECT_EQ (roundTrip (GetParam().input), GetParam().expected) << GetParam().name;
}

// Beyond strict JSON, the reader accepts several things: a leading byte-order mark, trailing
// commas, and text after the document. A repeated name keeps its last value, and members with an
// empty name are dropped. Each undecodable byte becomes one replacement sequence, so the two-byte
// overlong form gives two. Escaped and raw NUL are replaced too. Only an object or an array is
// accepted at top level. Numbers with an exponent come back as doubles, so 1e2 is written as
// 100.0.
INSTANTIATE_TEST_SUITE_P (
    Table, JsonReaderDocuments,
    ::testing::Values (
        ParseCase { "object", R"({"a":1,"b":[true,false,null],"c":{"d":"e"}})", R"({"a": 1, "b": [true, false, null], "c": {"d": "e"}})" },
        ParseCase { "white space everywhere", " \r\n\t{ \"a\" :\n 1 , \"b\" : [ ] } ", R"({"a": 1, "b": []})" },
        ParseCase { "byte-order mark", "\xEF\xBB\xBF{\"a\": 1}", R"({"a": 1})" },
        ParseCase { "top-level array", "[1, \"x\"]", R"([1, "x"])" },
        ParseCase { "trailing comma in array", "[1,]", "[1]" },
        ParseCase { "trailing comma in object", R"({"a":1,})", R"({"a": 1})" },
        ParseCase { "text after the document", R"({"a":1} garbage)", R"({"a": 1})" },
        ParseCase { "repeated member: last wins", R"({"a":1,"a":2})", R"({"a": 2})" },
        ParseCase { "member without a name dropped", R"({"":1,"b":2})", R"({"b": 2})" },
        ParseCase { "escapes", R"(["\"\\\/\b\f\n\r\t\a\'"])", R"(["\"\\/\b\f\n\r\t\u0007'"])" },
        ParseCase { "unicode escapes become UTF-8", R"(["\u00e9\u20AC"])", "[\"\xC3\xA9\xE2\x82\xAC\"]" },
        ParseCase { "surrogate pair joined", R"(["\ud83d\ude00"])", "[\"\xF0\x9F\x98\x80\"]" },
        ParseCase { "lone high surrogate", R"(["\ud83dx"])", "[\"\xEF\xBF\xBDx\"]" },
        ParseCase { "lone low surrogate", R"(["\ude00"])", "[\"\xEF\xBF\xBD\"]" },
        ParseCase { "escaped NUL", R"(["a\u0000b"])", "[\"a\xEF\xBF\xBD" "b\"]" },
        ParseCase { "raw UTF-8 kept", "[\"\xC3\xA9\xF0\x9F\x98\x80\"]", "[\"\xC3\xA9\xF0\x9F\x98\x80\"]" },
        ParseCase { "invalid byte replaced", "[\"a\xFF" "b\"]", "[\"a\xEF\xBF\xBD" "b\"]" },
        ParseCase { "overlong encoding replaced", "[\"\xC0\xAF\"]", "[\"\xEF\xBF\xBD\xEF\xBF\xBD\"]" },
        ParseCase { "truncated sequence replaced", "[\"\xE2\x82\"]", "[\"\xEF\xBF\xBD\xEF\xBF\xBD\"]" },
        ParseCase { "raw NUL byte inside a string", std::string ("[\"a\0b\"]", 7), "[\"a\xEF\xBF\xBD" "b\"]" },
        ParseCase { "raw control character kept", "[\"a\tb\"]", R"(["a\tb"])" },
        ParseCase { "numbers", "[0, -0, 12, -7, 1.5, -2.25, 1e2, 2E-1]", "[0, 0, 12, -7, 1.5, -2.25, 100.0, 0.2]" },
        ParseCase { "leading zeros read as the framework does", "[007]", "[7]" },
        ParseCase { "infinite double written as null", "[1e999, -1e999]", "[null, null]" },
        ParseCase { "empty", "", "<none>" },
        ParseCase { "only white space", " \n ", "<none>" },
        ParseCase { "top-level string", R"("text")", "<none>" },
        ParseCase { "top-level number", "42", "<none>" },
        ParseCase { "top-level literal", "true", "<none>" },
        ParseCase { "unterminated object", R"({"a":1)", "<none>" },
        ParseCase { "unterminated string", R"({"a":"b)", "<none>" },
        ParseCase { "missing value", R"({"a":})", "<none>" },
        ParseCase { "missing colon", R"({"a" 1})", "<none>" },
        ParseCase { "unquoted name", R"({a:1})", "<none>" },
        ParseCase { "missing comma", "[1 2]", "<none>" },
        ParseCase { "double comma", "[1,,2]", "<none>" },
        ParseCase { "bad unicode escape", R"(["\u12G4"])", "<none>" },
        ParseCase { "short unicode escape at end", R"(["\u12)", "<none>" },
        ParseCase { "misspelt literal", "[tru]", "<none>" },
        ParseCase { "NaN", "[NaN]", "<none>" },
        ParseCase { "Infinity", "[Infinity]", "<none>" },
        ParseCase { "lone minus", "[-]", "<none>" },
        ParseCase { "fraction without digits", "[1.]", "<none>" },
        ParseCase { "fraction without integer part", "[.5]", "<none>" },
        ParseCase { "exponent without digits", "[1e]", "<none>" },
        ParseCase { "letters after a number", "[1x]", "<none>" },
        ParseCase { "binary garbage", std::string ("\x00\x01\xFF\xFE{[", 6), "<none>" }),
    [] (const auto& info)
    {
        // Test names may hold only letters, digits and underscores. Other characters are stripped
        // and spaces become underscores, so two case names must still differ after stripping.
        auto name = juce::String (info.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ");
        return name.replaceCharacter (' ', '_').toStdString();
    });

// An integer that fits in 32 bits becomes an int, a larger one becomes an int64, and one beyond
// int64 becomes a double. -2147483648 is read as int64, so the int32 test evidently compares
// magnitude against 2147483647.
TEST (JsonReader, KeepsIntegersExactAndTellsTheirWidth)
{
    struct Case
    {
        std::string text;
        // The storage type that the var holding the number must report.
        enum Kind { int32, int64, floating } kind;
        juce::int64 integer;
        double floatingValue;
    };
    const Case cases[] = {
        { "2147483647", Case::int32, 2147483647LL, 0 },
        { "-2147483647", Case::int32, -2147483647LL, 0 },
        { "2147483648", Case::int64, 2147483648LL, 0 },
        { "-2147483648", Case::int64, -2147483648LL, 0 },
        { "9223372036854775807", Case::int64, INT64_MAX, 0 },
        { "-9223372036854775808", Case::int64, INT64_MIN, 0 },
        { "9223372036854775808", Case::floating, 0, 9223372036854775808.0 },
        { "99999999999999999999999", Case::floating, 0, 1e23 },
        { "1e308", Case::floating, 0, 1e308 },
        { "-1e308", Case::floating, 0, -1e308 },
        { "0.1", Case::floating, 0, 0.1 },
    };

    for (const auto& c : cases)
    {
        // Wrapped in an array because a bare number at top level is rejected.
        const auto doc = "[" + c.text + "]";
        const auto value = JsonReader::parse (doc.data(), doc.size());
        ASSERT_TRUE (value.isArray()) << c.text;
        const auto& number = (*value.getArray())[0];
        switch (c.kind)
        {
            case Case::int32: EXPECT_TRUE (number.isInt()) << c.text; EXPECT_EQ ((juce::int64) number, c.integer) << c.text; break;
            case Case::int64: EXPECT_TRUE (number.isInt64()) << c.text; EXPECT_EQ ((juce::int64) number, c.integer) << c.text; break;
            case Case::floating:  EXPECT_TRUE (number.isDouble()) << c.text; EXPECT_DOUBLE_EQ ((double) number, c.floatingValue) << c.text; break;
        }
    }
}

TEST (JsonReader, StopsAtTheNestingLimitWithoutRecursingFurther)
{
    // depth levels of empty arrays, e.g. depth 2 gives "[[]]".
    const auto nested = [] (int depth)
    {
        return std::string ((size_t) depth, '[') + std::string ((size_t) depth, ']');
    };

    // maximumDepth itself parses; one level more makes the whole document fail, not just the
    // innermost part.
    EXPECT_TRUE (JsonReader::parse (juce::String (nested (JsonReader::maximumDepth))).isArray());
    EXPECT_TRUE (JsonReader::parse (juce::String (nested (JsonReader::maximumDepth + 1))).isVoid());

    // A caller's own limit counts objects and arrays alike.
    const auto nestedObjects = [] (int depth)
    {
        std::string text;
        for (int i = 1; i < depth; ++i)
            text += "{\"a\": ";
        text += "{}";
        return text + std::string ((size_t) depth - 1, '}');
    };
    // Each limit must accept exactly its own depth and reject one more, whether the nesting is
    // made of arrays or of objects.
    for (const int limit : { 1, 2, 8 })
    {
        JsonReader::Options options;
        options.depthLimit = limit;
        for (const auto& text : { nested (limit), nestedObjects (limit) })
            EXPECT_FALSE (JsonReader::parse (text.data(), text.size(), options).isVoid()) << text;
        for (const auto& text : { nested (limit + 1), nestedObjects (limit + 1) })
            EXPECT_TRUE (JsonReader::parse (text.data(), text.size(), options).isVoid()) << text;
    }

    // Far deeper than any stack would survive if every level recursed.
    const std::string deep (4'000'000, '[');
    // The text is never closed, so it must fail either way. What the test guards is that reaching
    // the depth limit ends the parse before the stack overflows.
    EXPECT_TRUE (JsonReader::parse (deep.data(), deep.size()).isVoid());
    std::string objects;
    for (int i = 0; i < 1'000'000; ++i)
        objects += "{\"a\":";
    EXPECT_TRUE (JsonReader::parse (objects.data(), objects.size()).isVoid());
}

// keptMembers filters names in every object at every depth. A dropped member takes its whole value
// with it, even when that value holds a kept name. Names are compared after escapes are decoded.
TEST (JsonReader, KeepsOnlyTheMembersAskedFor)
{
    struct Case
    {
        const char* name;
        std::string input;
        juce::Array<juce::Identifier> kept;
        std::string expected;
    };
    const Case cases[] = {
        { "others dropped, values of any type", R"({"owner": "a", "extra": {"deep": [1, 2]}, "x": 1, "list": []})",
          { "owner", "x" }, R"({"owner": "a", "x": 1})" },
        { "in every object of the document", R"([{"owner": "a", "junk": 1}, {"junk": {"owner": 2}}])",
          { "owner" }, R"([{"owner": "a"}, {}])" },
        { "a name written with escapes", R"({"\u006fwner": "a"})", { "owner" }, R"({"owner": "a"})" },
        { "only the exact name", R"({"owne": 1, "owner2": 2, "Owner": 3, "": 4, "owner\u0000": 5})", { "owner" }, "{}" },
        { "an empty list keeps none", R"({"a": 1})", {}, "{}" },
        { "a dropped member must still be well-formed", R"({"owner": "a", "junk": [1, })", { "owner" }, "<none>" },
    };

    for (const auto& c : cases)
    {
        JsonReader::Options options;
        options.keptMembers = c.kept;
        const auto value = JsonReader::parse (c.input.data(), c.input.size(), options);
        EXPECT_EQ (value.isVoid() ? std::string ("<none>") : JsonWriter::toSingleLine (value).toStdString(), c.expected) << c.name;
    }

    // Without a list every named member is kept.
    EXPECT_EQ (roundTrip (R"({"owner": 1, "junk": 2})"), R"({"owner": 1, "junk": 2})");
}

// FileState tells apart every way a path can fail to hold a document, so callers can treat a
// missing file differently from a corrupt one.
TEST (JsonReader, TellsWhatStoodAtAPath)
{
    test::TemporaryFolder folder;
    struct Case
    {
        const char* name;
        // Each case builds its path lazily inside the loop; the lambdas capture folder by
        // reference.
        std::function<juce::File()> setUp;
        JsonReader::FileState expected;
    };
    const Case cases[] = {
        { "missing", [&] { return folder.file ("none.json"); }, JsonReader::FileState::missing },
        { "missing folder on the way", [&] { return folder.file ("no/such/file.json"); }, JsonReader::FileState::missing },
        { "empty", [&] { auto f = folder.file ("empty.json"); test::putBytes (f, ""); return f; }, JsonReader::FileState::empty },
        { "folder", [&] { auto f = folder.file ("dir.json"); f.createDirectory(); return f; }, JsonReader::FileState::notAFile },
        { "pipe", [&] { auto f = folder.file ("pipe.json"); mkfifo (f.getFullPathName().toRawUTF8(), 0600); return f; }, JsonReader::FileState::notAFile },
        { "malformed", [&] { auto f = folder.file ("bad.json"); test::putBytes (f, "{\"a\":"); return f; }, JsonReader::FileState::malformed },
        { "scalar", [&] { auto f = folder.file ("scalar.json"); test::putBytes (f, "12"); return f; }, JsonReader::FileState::malformed },
        { "good", [&] { auto f = folder.file ("good.json"); test::putBytes (f, "{\"a\": 1}"); return f; }, JsonReader::FileState::parsed },
    };

    for (const auto& c : cases)
    {
        // readFile is given whatever the setup left at the path: nothing, a folder, a named pipe
        // or bytes.
        const auto result = JsonReader::readFile (c.setUp());
        EXPECT_EQ (result.state, c.expected) << c.name;
        // A value comes back only in the parsed state; every other state leaves it void.
        EXPECT_EQ (result.value.isVoid(), c.expected != JsonReader::FileState::parsed) << c.name;
    }
}

// truncate grows the file with zero bytes past the 8-byte document. At exactly maximumFileSize it
// still parses, because trailing bytes after the document are ignored. One byte more is refused
// before parsing, as unreadable rather than malformed.
TEST (JsonReader, RefusesAFileBeyondTheSizeLimit)
{
    test::TemporaryFolder folder;
    const auto file = folder.file ("huge.json");
    {
        // The inner scope closes the stream so the bytes are on disk before truncate changes the
        // length.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        out << "{\"a\": 1}";
    }
    ASSERT_EQ (truncate (file.getFullPathName().toRawUTF8(), (off_t) JsonReader::maximumFileSize + 1), 0);
    EXPECT_EQ (JsonReader::readFile (file).state, JsonReader::FileState::unreadable);

    ASSERT_EQ (truncate (file.getFullPathName().toRawUTF8(), (off_t) JsonReader::maximumFileSize), 0);
    EXPECT_EQ (JsonReader::readFile (file).state, JsonReader::FileState::parsed);

    // A caller's own limit, to the byte.
    const auto small = folder.file ("small.json");
    // The document {"a": 1} is exactly 8 bytes, so a limit of 8 reads it and a limit of 7 refuses
    // it.
    test::putBytes (small, "{\"a\": 1}");
    JsonReader::Options options;
    options.fileSizeLimit = 8;
    EXPECT_EQ (JsonReader::readFile (small, options).state, JsonReader::FileState::parsed);
    options.fileSizeLimit = 7;
    EXPECT_EQ (JsonReader::readFile (small, options).state, JsonReader::FileState::unreadable);
    EXPECT_TRUE (JsonReader::readFile (small, options).value.isVoid());
}

// Quotes, backslash and control characters, including 0x7f, are escaped; "/" and all non-ASCII
// text are written as raw UTF-8.
TEST (JsonWriter, EscapesWhatJsonRequiresAndWritesTheRestAsUtf8)
{
    struct Case
    {
        juce::String text;
        std::string expected;
    };
    const Case cases[] = {
        { "plain", R"("plain")" },
        { "", R"("")" },
        { "say \"hi\"", R"("say \"hi\"")" },
        { "back\\slash", R"("back\\slash")" },
        { "a/b", R"("a/b")" },
        { "line\nbreak\r\ttab", R"("line\nbreak\r\ttab")" },
        { "\b\f", R"("\b\f")" },
        { juce::String::charToString (7) + juce::String::charToString (0x1f) + juce::String::charToString (0x7f), R"("\u0007\u001f\u007f")" },
        { u8 ("caf\xC3\xA9 \xE2\x82\xAC"), "\"caf\xC3\xA9 \xE2\x82\xAC\"" },
        { u8 ("\xF0\x9F\x98\x80 smile"), "\"\xF0\x9F\x98\x80 smile\"" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (JsonWriter::quoted (c.text).toStdString(), c.expected);

        // Whatever is written reads back as the very same text.
        const auto doc = JsonWriter::toSingleLine (juce::Array<juce::var> { c.text });
        const auto back = JsonReader::parse (doc);
        ASSERT_TRUE (back.isArray());
        EXPECT_EQ ((*back.getArray())[0].toString(), c.text) << c.expected;
    }
}

// Members keep the order in which they were set, not alphabetical order. Each var takes a counted
// reference to its DynamicObject, so the raw news are not leaked.
TEST (JsonWriter, LaysOutOneLineInInsertionOrder)
{
    auto* inner = new juce::DynamicObject();
    inner->setProperty ("z", 1);
    inner->setProperty ("a", juce::Array<juce::var> { 1, "two", false, juce::var() });
    auto* root = new juce::DynamicObject();
    root->setProperty ("second", juce::var (inner));
    root->setProperty ("first", juce::var (new juce::DynamicObject()));
    root->setProperty ("list", juce::Array<juce::var>());

    EXPECT_EQ (JsonWriter::toSingleLine (juce::var (root)).toStdString(),
               R"({"second": {"z": 1, "a": [1, "two", false, null]}, "first": {}, "list": []})");
}

// A whole-valued double keeps ".0" so it reads back as a double, and NaN becomes null. The second
// check requires byte-for-byte agreement with JUCE's own one-line JSON output.
TEST (JsonWriter, WritesNumbersAsTheFrameworkDoes)
{
    struct Case
    {
        juce::var value;
        std::string expected;
    };
    const Case cases[] = {
        { 0.5, "0.5" },
        { 2.0, "2.0" },
        { 12.0, "12.0" },
        { 0.1, "0.1" },
        { 0.8, "0.8" },
        { 1.25, "1.25" },
        { -3.0, "-3.0" },
        { 1, "1" },
        { (juce::int64) 5000000000LL, "5000000000" },
        { std::nan (""), "null" },
        { true, "true" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (JsonWriter::toSingleLine (c.value).toStdString(), c.expected);
        // juce::JSON::toString with true writes all on one line, which is the layout toSingleLine
        // must match.
        EXPECT_EQ (JsonWriter::toSingleLine (c.value), juce::JSON::toString (c.value, true));
    }
}

} // namespace
} // namespace VORLIX
