#include "persistence/MemoStore.h"

#include "persistence/AtomicFile.h"
#include "persistence/JsonReader.h"
#include "persistence/JsonWriter.h"
#include "persistence/MemoMerge.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace VORLIX
{

namespace
{
bool pathIsTaken (const juce::File& f)
{
    struct stat info {};
    return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0;
}

juce::File unusedSetAsideName (const juce::File& file, const juce::String& suffix)
{
    const auto base = file.getFileName() + ".unreadable-" + juce::Time::getCurrentTime().formatted ("%Y%m%d-%H%M%S");
    auto candidate = file.getSiblingFile (base + suffix);
    for (int n = 2; pathIsTaken (candidate) && n < 10000; ++n)
        candidate = file.getSiblingFile (base + "-" + juce::String (n) + suffix);
    return candidate;
}

bool renameUnlessTaken (const juce::File& from, const juce::File& to)
{
    return ! pathIsTaken (to) && std::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0;
}

// A second name for the file's bytes: the save then replaces the first name only. Where the file
// system has no hard links, renaming it aside keeps the bytes just as well.
bool keepCopyUnder (const juce::File& from, const juce::File& to)
{
    if (::link (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0)
        return true;
    return errno != EEXIST && renameUnlessTaken (from, to);
}

bool isBlank (const juce::String& text)
{
    return text.trim().isEmpty();
}
} // namespace

MemoStore::MemoStore (juce::File memoFile, juce::int64 fileSizeLimit)
    : file (std::move (memoFile)), sizeLimit (fileSizeLimit)
{
}

MemoStore::FileContent MemoStore::readFile() const
{
    FileContent content;
    JsonReader::Options options;
    options.fileSizeLimit = sizeLimit;
    const auto read = JsonReader::readFile (file, options);
    switch (read.state)
    {
        case JsonReader::FileState::missing:
        case JsonReader::FileState::empty:      // nothing in it to keep
        case JsonReader::FileState::notAFile:   // a folder in the way is the user's: saves fail until it goes
            return content;
        case JsonReader::FileState::unreadable: // too large, or the reading failed: the content may be fine
            content.condition = FileCondition::untouchable;
            return content;
        case JsonReader::FileState::malformed:
            content.condition = FileCondition::unusable;
            return content;
        case JsonReader::FileState::parsed:
            break;
    }

    const auto* array = read.value["memos"].getArray();
    if (! read.value.isObject() || array == nullptr)
    {
        content.condition = FileCondition::unusable;
        return content;
    }

    content.holdsMemos = true;
    if (read.replacedText)
        content.condition = FileCondition::invalidText;

    for (const auto& element : *array)
    {
        if (! element.isObject())
            continue;
        const auto text = JsonReader::textOf (element["text"]);
        if (isBlank (text))
            continue;
        content.memos[JsonReader::textOf (element["date"])] = text;
    }
    return content;
}

void MemoStore::load()
{
    editedSinceLoad.clear();
    ++fileReadCount;

    // The stamp is taken before the reading, so that a change made while it reads is noticed later.
    noteSynced (FileStamp::of (file));
    lastWritten.reset();
    auto content = readFile();
    fileCondition = content.condition;
    memos = std::move (content.memos);
    lastSynced = memos;
}

void MemoStore::noteSynced (std::optional<FileStamp> stamp)
{
    lastSyncedStamp = stamp;
    lastSyncedAtSeconds = (std::int64_t) std::time (nullptr);
}

bool MemoStore::mayHaveChanged (const std::optional<FileStamp>& stamp) const
{
    if (stamp != lastSyncedStamp)
        return true;
    // A file system keeps modification times coarser than the time between two writes (a tick of
    // the kernel's clock, two seconds on some), so a rewrite in place to the same size right after
    // ours can keep the whole stamp: while the file's time is that recent, only its content tells.
    constexpr std::int64_t coarsestTimeSeconds = 2;
    return stamp.has_value() && stamp->modifiedSeconds + coarsestTimeSeconds >= lastSyncedAtSeconds;
}

MemoStore::Reading MemoStore::mergeOutsideChange()
{
    const auto stamp = FileStamp::of (file);
    if (! mayHaveChanged (stamp) || (stamp == lastSyncedStamp && stillHoldsWhatWasWritten (*stamp)))
        return Reading::current;

    auto theirs = readFile();
    if (theirs.condition == FileCondition::untouchable)
        return Reading::impossible;   // tried again at the next save or change

    const bool sameFile = stamp == lastSyncedStamp;
    noteSynced (stamp);
    if (! theirs.holdsMemos)
    {
        // A file that went or was emptied holds no memos to merge; a new one that is no memo
        // document is kept aside by the next save (once: the same file again was kept already).
        if (theirs.condition == FileCondition::unusable && ! sameFile)
            fileCondition = FileCondition::unusable;
        return Reading::current;
    }

    fileCondition = theirs.condition;
    if (theirs.memos == lastSynced)
        return Reading::current;
    auto merged = MemoMerge::merge (lastSynced, memos, theirs.memos);
    lastSynced = std::move (theirs.memos);
    lastWritten.reset();
    if (merged != memos)
    {
        memos = std::move (merged);
        ++fileReadCount;
    }
    return Reading::current;
}

bool MemoStore::stillHoldsWhatWasWritten (const FileStamp& stamp) const
{
    // Comparing bytes costs far less than reading the memos again while saves follow each other.
    if (lastWritten.isEmpty() || stamp.size != (std::int64_t) lastWritten.getSize())
        return false;
    juce::MemoryBlock bytes;
    return file.loadFileAsData (bytes) && bytes == lastWritten;
}

bool MemoStore::takeInOutsideChange()
{
    const auto readsBefore = fileReadCount;
    if (fileCondition == FileCondition::untouchable)
        readAgainBeneathEdits();
    else
        mergeOutsideChange();
    return fileReadCount != readsBefore;
}

bool MemoStore::keepFileAside()
{
    if (fileCondition == FileCondition::replaceable)
        return true;
    if (fileCondition == FileCondition::untouchable)
        return false;
    // Whatever stood there has gone meanwhile: nothing left to keep.
    if (! pathIsTaken (file))
    {
        fileCondition = FileCondition::replaceable;
        return true;
    }

    // A second name rather than a rename: a write that then fails leaves the file where it was.
    const auto aside = unusedSetAsideName (file, fileCondition == FileCondition::unusable ? juce::String() : juce::String (".invalid-text"));
    const bool kept = keepCopyUnder (file, aside);
    if (kept)
        fileCondition = FileCondition::replaceable;
    return kept;
}

bool MemoStore::readAgainBeneathEdits()
{
    const auto stamp = FileStamp::of (file);
    auto fresh = readFile();
    if (fresh.condition == FileCondition::untouchable)
        return false;

    lastSynced = fresh.memos;
    lastWritten.reset();
    noteSynced (stamp);
    for (const auto& key : editedSinceLoad)
    {
        if (const auto mine = memos.find (key); mine != memos.end())
            fresh.memos[key] = mine->second;
        else
            fresh.memos.erase (key);
    }
    memos = std::move (fresh.memos);
    fileCondition = fresh.condition;
    ++fileReadCount;
    return true;
}

bool MemoStore::save()
{
    // The reason the file could not be read may have passed (no file handle left, a permission
    // put right): its memos must be in the store before the store may replace it.
    if (fileCondition == FileCondition::untouchable && ! readAgainBeneathEdits())
        return false;
    // Whatever another writer put in the file since it was last read or written is merged in, or
    // the save would write over it.
    if (mergeOutsideChange() == Reading::impossible)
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

    // A file that the next load would refuse to read loses every memo from the user's view.
    const auto text = JsonWriter::toSingleLine (juce::var (root));
    if ((juce::int64) text.getNumBytesAsUTF8() > sizeLimit)
        return false;

    if (! keepFileAside())
        return false;

    if (! AtomicFile::write (file, AtomicFile::privateTemporaryFor (file), text, AtomicFile::Durability::flushed))
        return false;

    lastSynced = memos;
    lastWritten = juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    noteSynced (FileStamp::of (file));
    return true;
}

juce::String MemoStore::textFor (const CalendarDate& date) const
{
    const auto found = memos.find (dateKey (date));
    return found != memos.end() ? found->second : juce::String();
}

bool MemoStore::setText (const CalendarDate& date, const juce::String& text)
{
    if (! isValidDate (date))
        return false;
    const auto key = dateKey (date);
    if (isBlank (text))
    {
        if (memos.erase (key) == 0)
            return false;
    }
    else
    {
        auto& stored = memos[key];
        if (stored == text)
            return false;
        stored = text;
    }
    editedSinceLoad.insert (key);
    return true;
}

bool MemoStore::hasMemo (const CalendarDate& date) const
{
    const auto found = memos.find (dateKey (date));
    return found != memos.end() && ! isBlank (found->second);
}

} // namespace VORLIX
