/*
 * Serialises a juce::var to one line of JSON through writeValue, which recurses into arrays and
 * objects. It sends strings, arrays and DynamicObjects to their own writers and leaves every other
 * value to juce::JSON::toString. All output collects in one MemoryOutputStream, which toSingleLine
 * and quoted turn into a String.
 */
#include "persistence/JsonWriter.h"

namespace VORLIX
{

namespace
{
void writeHexEscape (juce::MemoryOutputStream& out, juce::juce_wchar c)
{
    out << "\\u" << juce::String::toHexString ((int) c).paddedLeft ('0', 4);
}

void writeString (juce::MemoryOutputStream& out, const juce::String& text)
{
    out << '"';
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        switch (c)
        {
            case '"':  out << "\\\""; break;
            case '\\': out << "\\\\"; break;
            case '\b': out << "\\b"; break;
            case '\f': out << "\\f"; break;
            case '\n': out << "\\n"; break;
            case '\r': out << "\\r"; break;
            case '\t': out << "\\t"; break;
            default:
                // Control characters without a named escape, and DEL, become hex escapes. Every
                // other character, including those beyond the basic plane, goes out as its UTF-8
                // bytes.
                if (c < 0x20 || c == 0x7f)
                    writeHexEscape (out, c);
                else
                    out.appendUTF8Char (c);
                break;
        }
    }
    out << '"';
}

void writeValue (juce::MemoryOutputStream& out, const juce::var& value);

void writeArray (juce::MemoryOutputStream& out, const juce::Array<juce::var>& array)
{
    out << '[';
    for (int i = 0; i < array.size(); ++i)
    {
        if (i > 0)
            out << ", ";
        writeValue (out, array.getReference (i));
    }
    out << ']';
}

void writeObject (juce::MemoryOutputStream& out, juce::DynamicObject& object)
{
    const auto& properties = object.getProperties();
    out << '{';
    for (int i = 0; i < properties.size(); ++i)
    {
        if (i > 0)
            out << ", ";
        writeString (out, properties.getName (i).toString());
        out << ": ";
        writeValue (out, properties.getValueAt (i));
    }
    out << '}';
}

void writeValue (juce::MemoryOutputStream& out, const juce::var& value)
{
    // Strings are tested first. An object var that is not a DynamicObject falls through to the
    // framework's writer along with numbers, booleans and void.
    if (value.isString())
        writeString (out, value.toString());
    else if (const auto* array = value.getArray())
        writeArray (out, *array);
    else if (auto* object = value.getDynamicObject())
        writeObject (out, *object);
    else
        out << juce::JSON::toString (value, true); // numbers, booleans and null exactly as the framework writes them
}
} // namespace

juce::String JsonWriter::toSingleLine (const juce::var& value)
{
    // 1024 is only the starting capacity, and the stream grows as needed.
    juce::MemoryOutputStream out (1024);
    writeValue (out, value);
    return out.toUTF8();
}

juce::String JsonWriter::quoted (const juce::String& text)
{
    juce::MemoryOutputStream out (64);
    writeString (out, text);
    return out.toUTF8();
}

} // namespace VORLIX
