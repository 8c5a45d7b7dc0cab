#include "persistence/MemoStore.h"

#include "persistence/AtomicFile.h"
#include "persistence/JsonReader.h"
#include "persistence/JsonWriter.h"

#include <cstdio>
#include <sys/stat.h>

namespace VORLIX
{

namespace
{
bool pathIsTaken (const juce::File& f)
{
    struct stat info {};
    return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0;
}

juce::File unusedSetAsideName (const juce::File& file)
{
    const auto base = file.getFileName() + ".unreadable-" + juce::Time::getCurrentTime().formatted ("%Y%m%d-%H%M%S");
    auto candidate = file.getSiblingFile (base);
    for (int n = 2; pathIsTaken (candidate) && n < 10000; ++n)
        candidate = file.getSiblingFile (base + "-" + juce::String (n));
    return candidate;
}

bool isBlank (const juce::String& text)
{
    return text.trim().isEmpty();
}
} // namespace

MemoStore::MemoStore (juce::File memoFile) : file (std::move (memoFile)) {}

void MemoStore::load()
{
    memos.clear();
    unreadableFileInPlace = false;

    const auto read = JsonReader::readFile (file);
    switch (read.state)
    {
        case JsonReader::FileState::missing:
        case JsonReader::FileState::empty:      // nothing in it to keep
        case JsonReader::FileState::notAFile:   // a folder in the way is the user's: saves fail until it goes
            return;
        case JsonReader::FileState::unreadable:
        case JsonReader::FileState::malformed:
            unreadableFileInPlace = true;
            return;
        case JsonReader::FileState::parsed:
            break;
    }

    const auto* array = read.value["memos"].getArray();
    if (! read.value.isObject() || array == nullptr)
    {
        unreadableFileInPlace = true;
        return;
    }

    for (const auto& element : *array)
    {
        if (! element.isObject())
            continue;
        const auto text = JsonReader::textOf (element["text"]);
        if (isBlank (text))
            continue;
        memos[JsonReader::textOf (element["date"])] = text;
    }
}

bool MemoStore::setAsideUnreadableFile()
{
    if (! unreadableFileInPlace)
        return true;
    // Whatever stood there has gone meanwhile: nothing left to keep.
    if (! pathIsTaken (file))
    {
        unreadableFileInPlace = false;
        return true;
    }
    const auto aside = unusedSetAsideName (file);
    if (pathIsTaken (aside) || std::rename (file.getFullPathName().toRawUTF8(), aside.getFullPathName().toRawUTF8()) != 0)
        return false;
    unreadableFileInPlace = false;
    return true;
}

bool MemoStore::save()
{
    if (! setAsideUnreadableFile())
        return false;

    juce::Array<juce::var> list;
    for (const auto& [date, text] : memos)
    {
        auto* memo = new juce::DynamicObject();
        memo->setProperty ("date", date);
        memo->setProperty ("text", text);
        list.add (juce::var (memo));
    }

    auto* root = new juce::DynamicObject();
    root->setProperty ("schemaVersion", 1);
    root->setProperty ("memos", juce::var (std::move (list)));

    return AtomicFile::write (file, AtomicFile::privateTemporaryFor (file),
                              JsonWriter::toSingleLine (juce::var (root)), AtomicFile::Durability::flushed);
}

juce::String MemoStore::textFor (const CalendarDate& date) const
{
    const auto found = memos.find (dateKey (date));
    return found != memos.end() ? found->second : juce::String();
}

void MemoStore::setText (const CalendarDate& date, const juce::String& text)
{
    if (! isValidDate (date))
        return;
    if (isBlank (text))
        memos.erase (dateKey (date));
    else
        memos[dateKey (date)] = text;
}

bool MemoStore::hasMemo (const CalendarDate& date) const
{
    const auto found = memos.find (dateKey (date));
    return found != memos.end() && ! isBlank (found->second);
}

} // namespace VORLIX
