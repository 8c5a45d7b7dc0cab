// Feeds arbitrary bytes to the memo reader. Beyond not crashing: an unreadable file, or one whose
// invalid text the save would replace, is kept aside byte for byte, the save succeeds, and the
// saved file reads back to the same memos.

#include "FuzzFolder.h"
#include "persistence/MemoStore.h"

#include <cstdint>
#include <cstdio>

// The save under test flushes the memo file and its folder to disk before and after the rename.
// That durability is the atomic writer's concern, checked by its own tests; here it would make
// every input wait for the disk, so in this process a flush returns at once.
extern "C" int fsync (int)
{
    return 0;
}

namespace
{
void check (bool condition)
{
    if (! condition)
        __builtin_trap();
}

// A day for a key of the form YYYY-MM-DD, so that the lookups of the calendar are exercised.
bool dateFromKey (const juce::String& key, VORLIX::CalendarDate& date)
{
    if (key.length() != 10 || key[4] != '-' || key[7] != '-')
        return false;
    date = { key.substring (0, 4).getIntValue(), key.substring (5, 7).getIntValue(), key.substring (8, 10).getIntValue() };
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace VORLIX;
    const auto folder = fuzz::privateFolder().getChildFile ("Calendar");
    folder.deleteRecursively();
    check (folder.createDirectory().wasOk());
    const auto file = folder.getChildFile ("memos.json");
    fuzz::putBytes (file, data, size);

    MemoStore store (file);
    store.load();
    for (const auto& [key, text] : store.entries())
    {
        check (text.trim().isNotEmpty());
        CalendarDate date;
        if (dateFromKey (key, date) && dateKey (date) == key)
        {
            check (store.hasMemo (date));
            check (store.textFor (date) == text);
        }
    }

    check (store.save());

    // Anything the reader could not use, or could use only with invalid text replaced, is kept
    // aside unchanged.
    const auto aside = folder.findChildFiles (juce::File::findFilesAndDirectories, false, "memos.json.unreadable-*");
    check (aside.size() <= 1);
    if (aside.size() == 1)
    {
        check (store.entries().empty() || aside[0].getFileName().endsWith (".invalid-text"));
        juce::MemoryBlock kept;
        check (aside[0].loadFileAsData (kept));
        check (kept.getSize() == size && (size == 0 || memcmp (kept.getData(), data, size) == 0));
    }

    MemoStore reloaded (file);
    reloaded.load();
    check (reloaded.entries() == store.entries());
    return 0;
}
