// Feeds arbitrary bytes to the occupancy registry as both shared files. Beyond not crashing or
// hanging: a claimed ghost always lies inside the area with the requested size, and after any
// operation the files hold only entries the reader accepts, this window's own among them.

#include "FuzzFolder.h"
#include "ghost/GhostRegistry.h"

#include <cstdint>

namespace
{
using namespace VORLIX;

void check (bool condition)
{
    if (! condition)
        __builtin_trap();
}

struct Setting
{
    juce::File root = fuzz::privateFolder();
    juce::File layout = root.getChildFile ("GhostLayout");
    GhostRegistry registry { "vorlixlabs.fuzz-0123456789abcdef0123456789abcdef", layout, root.getChildFile ("locks"),
                             [] { return 1000.0; } };
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Never destroyed: its release at exit would run after the framework's string pool is gone.
    static Setting& setting = *new Setting();
    auto& registry = setting.registry;
    check (setting.layout.createDirectory().wasOk());
    fuzz::putBytes (registry.ghostFile, data, size);
    fuzz::putBytes (registry.visibleFile, data, size);

    for (const auto& e : registry.readEntries (registry.ghostFile))
        check (e.owner.isNotEmpty() && e.bounds.getWidth() >= 1 && e.bounds.getHeight() >= 1);

    const juce::Rectangle<int> area { 0, 25, 1440, 875 };
    const auto placed = registry.claimGhost ({ 936, 224, 320, 350 }, area);
    check (area.contains (placed.bounds) && placed.bounds.getWidth() == 320 && placed.bounds.getHeight() == 350);

    const auto own = registry.readEntries (registry.ghostFile);
    check (! own.empty() && own.back().owner == registry.ownerId && own.back().bounds == placed.bounds);

    registry.mayBeginHoverAt ({ 1000, 400 });
    return 0;
}
