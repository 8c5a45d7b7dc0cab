// Feeds arbitrary bytes to the settings reader. Beyond not crashing, what it reads must be
// normalised, and what it then writes must read back to the very same document.

#include "FuzzFolder.h"
#include "persistence/SettingsStore.h"

#include <cstdint>

namespace
{
void check (bool condition)
{
    if (! condition)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace VORLIX;
    const auto& folder = fuzz::privateFolder();
    const auto input = folder.getChildFile ("vorlixlabs.calendar.json");
    fuzz::putBytes (input, data, size);

    const auto state = SettingsStore (input).load();
    const auto& s = state.settings;
    check (s.ghostScale >= 0.1 && s.ghostScale <= 0.8);
    check (s.borderWidth >= 1.0 && s.borderWidth <= 5.0);
    check (s.labelFontSize >= 8.0 && s.labelFontSize <= 28.0);
    check (s.colorSaturation == 1.0 && s.colorBrightness == 1.0);
    check (s.borderEnabled || s.labelEnabled);
    for (const auto* p : { &state.visible, &state.ghost })
        check (! p->valid || (p->bounds.getWidth() > 0 && p->bounds.getHeight() > 0));

    // Written once, the document is stable: reading and writing it again changes nothing.
    // (Put in place without the store's flushed save, which would make each run wait for the disk.)
    const auto output = folder.getChildFile ("written.json");
    const auto rewrite = [&output] (const PersistentState& st)
    {
        const auto text = SettingsStore::toJson (st);
        fuzz::putBytes (output, reinterpret_cast<const uint8_t*> (text.toRawUTF8()), text.getNumBytesAsUTF8());
        return SettingsStore (output).load();
    };
    const auto once = rewrite (state);
    const auto twice = rewrite (once);
    check (SettingsStore::toJson (twice) == SettingsStore::toJson (once));

    // And recovery onto a display never fails, whatever the placement holds.
    const DisplayList displays { { { 0, 0, 1440, 900 }, { 0, 25, 1440, 875 }, 1.0, true } };
    const auto r = SettingsStore::recoverToDisplays (state.visible, { 100, 100, 640, 700 }, displays);
    check (r.getWidth() <= 1440 && r.getHeight() <= 875);
    return 0;
}
