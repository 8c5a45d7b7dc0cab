// How long the user's files take to write and read: the settings file, the memo file at a few
// sizes, and the atomic writer with and without flushing to disk.

#include "persistence/AtomicFile.h"
#include "persistence/MemoStore.h"
#include "persistence/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace
{
/** A temporary folder for one benchmark, removed afterwards. */
class BenchFolder
{
public:
    // `mkdtemp` creates a uniquely named folder by replacing the Xs in `pattern`. If it fails,
    // `path` keeps its default value, and the destructor later removes that path.
    BenchFolder()
    {
        char pattern[] = "/tmp/vorlix-bench-XXXXXX";
        if (mkdtemp (pattern) != nullptr)
            path = pattern;
    }
    ~BenchFolder() { std::filesystem::remove_all (path); }
    // Copying is disabled because two copies would each delete the same folder in their
    // destructors.
    BenchFolder (const BenchFolder&) = delete;
    BenchFolder& operator= (const BenchFolder&) = delete;

    // This only names a child file in the folder; it does not create anything on disk.
    juce::File file (const char* name) const { return juce::File (juce::String (path)).getChildFile (name); }

private:
    std::string path = "/tmp/vorlix-bench-unused";
};

// Each index maps to its own date, so the store holds exactly `count` memos. The day cycles 1 to
// 28, the month advances every 28 memos, and the year advances every 336. For example, i = 30
// gives 2020-02-03. The text includes quotes and a line break, which JSON text has to escape.
VORLIX::MemoStore storeWithMemos (const juce::File& file, int count)
{
    VORLIX::MemoStore store (file);
    VORLIX::CalendarDate date { 2020, 1, 1 };
    for (int i = 0; i < count; ++i)
    {
        store.setText ({ date.year + i / 336, 1 + (i / 28) % 12, 1 + i % 28 },
                       "Memo number " + juce::String (i) + ": call the dentist, buy milk, \"quotes\" and a line\nbreak.");
    }
    return store;
}

void settingsSave (benchmark::State& state)
{
    BenchFolder folder;
    const VORLIX::SettingsStore store (folder.file ("settings.json"));
    VORLIX::PersistentState persistent;
    persistent.visible = { { 100, 100, 640, 700 }, { 0, 0, 1920, 1080 }, 1.0, true };
    for (auto _ : state)
        benchmark::DoNotOptimize (store.save (persistent));
}
BENCHMARK (settingsSave)->Unit (benchmark::kMicrosecond);

void settingsLoad (benchmark::State& state)
{
    BenchFolder folder;
    const VORLIX::SettingsStore store (folder.file ("settings.json"));
    // A default state is saved first so that each `load` reads an existing file.
    store.save ({});
    for (auto _ : state)
        benchmark::DoNotOptimize (store.load());
}
BENCHMARK (settingsLoad)->Unit (benchmark::kMicrosecond);

void memoSave (benchmark::State& state)
{
    BenchFolder folder;
    auto store = storeWithMemos (folder.file ("memos.json"), (int) state.range (0));
    for (auto _ : state)
        benchmark::DoNotOptimize (store.save());
    // The `bytes` counter is read after the loop, so it reports the size of the file that each
    // save rewrote. With Arg (0), that is the empty store's file.
    state.counters["bytes"] = (double) folder.file ("memos.json").getSize();
}
BENCHMARK (memoSave)->Arg (0)->Arg (30)->Arg (1000)->Arg (10000)->Unit (benchmark::kMicrosecond);

void memoLoad (benchmark::State& state)
{
    BenchFolder folder;
    auto store = storeWithMemos (folder.file ("memos.json"), (int) state.range (0));
    // The store is saved once before the loop, so each `load` reads a file holding the full
    // `count` memos.
    store.save();
    for (auto _ : state)
    {
        store.load();
        benchmark::DoNotOptimize (store.entries().size());
    }
}
BENCHMARK (memoLoad)->Arg (30)->Arg (1000)->Arg (10000)->Unit (benchmark::kMicrosecond);

void atomicWrite (benchmark::State& state)
{
    BenchFolder folder;
    const auto target = folder.file ("shared.json");
    const auto temporary = folder.file ("shared.json.tmp");
    // An argument of 0 selects rename-only writes and 1 selects flushed writes; the label below
    // follows the same choice.
    const auto durability = state.range (0) != 0 ? VORLIX::AtomicFile::Durability::flushed : VORLIX::AtomicFile::Durability::renameOnly;
    const juce::String text = juce::String::repeatedString ("x", 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize (VORLIX::AtomicFile::write (target, temporary, text, durability));
    state.SetLabel (state.range (0) != 0 ? "flushed, 1 KiB" : "rename only, 1 KiB");
}
BENCHMARK (atomicWrite)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
