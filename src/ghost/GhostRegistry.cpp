#include "ghost/GhostRegistry.h"
#include "ghost/CollisionResolver.h"
#include "persistence/AtomicFile.h"
#include "persistence/FileStamp.h"
#include "persistence/JsonReader.h"
#include "persistence/JsonWriter.h"
#include "persistence/VarNumbers.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <limits>
#include <numeric>
#include <unistd.h>

namespace VORLIX
{

namespace
{
const char* const ghostLockName = "VORLIX-Ghost-Occupancy-v1";
const char* const visibleLockName = "VORLIX-Visible-Occupancy-v2";
constexpr double staleAfterSeconds = 3.0;
constexpr double refreshIntervalSeconds = 0.8;
constexpr int clearance = 12;

// The files are written by other processes and cannot be trusted. A real file holds one entry per
// running window, a few hundred bytes each, two levels deep; anything far beyond these bounds is
// damaged or hostile and is read as empty (size, depth) or cut short (entries), so that no content
// can make a window stall.
constexpr juce::int64 maximumFileBytes = 1 << 20;
constexpr size_t maximumEntries = 128;
constexpr int maximumNesting = 8;

OccupancyKind kindFromText (const juce::String& text)
{
    if (text == "pinned")
        return OccupancyKind::pinned;
    if (text == "visible")
        return OccupancyKind::visible;
    return OccupancyKind::ghost;
}

// Cuts a list that is far too long down to the entries of live processes, most recently refreshed
// first, then the rest the same way, keeping file order. Stale or junk entries ahead of live ones
// in the file cannot push them out, nor can entries dated after `now`, which no window writes; nor,
// once such junk has been read as refreshed now, can the junk that then looks as fresh as they do.
std::vector<OccupancyEntry> mostRecentlyRefreshed (std::vector<OccupancyEntry> entries, double now)
{
    if (entries.size() <= maximumEntries)
        return entries;

    std::vector<std::pair<bool, double>> rank;
    rank.reserve (entries.size());
    for (const auto& e : entries)
        rank.emplace_back (GhostRegistry::isProcessAlive (e.pid),
                           e.updatedAt > now ? -std::numeric_limits<double>::infinity() : e.updatedAt);

    std::vector<size_t> indices (entries.size());
    std::iota (indices.begin(), indices.end(), size_t { 0 });
    std::stable_sort (indices.begin(), indices.end(), [&] (size_t a, size_t b) { return rank[a] > rank[b]; });
    indices.resize (maximumEntries);
    std::sort (indices.begin(), indices.end());

    std::vector<OccupancyEntry> kept;
    kept.reserve (maximumEntries);
    for (const auto i : indices)
        kept.push_back (std::move (entries[i]));
    return kept;
}

// An entry dated after now was written before the clock was set back (or is junk). Read as
// refreshed now, and written back so, it ages out like any other once its owner stops refreshing
// it, instead of blocking its spot until the clock catches up.
void bringForwardDatedEntriesToNow (std::vector<OccupancyEntry>& entries, double now)
{
    for (auto& e : entries)
        e.updatedAt = std::min (e.updatedAt, now);
}

bool entryFrom (const juce::var& element, OccupancyEntry& entry)
{
    const auto* object = element.getDynamicObject();
    if (object == nullptr)
        return false;

    entry.owner = JsonReader::textOf (object->getProperty ("owner"));
    // Missing numbers read as 0; out-of-range ones saturate.
    entry.bounds = { VarNumbers::toInt (object->getProperty ("x")), VarNumbers::toInt (object->getProperty ("y")),
                     VarNumbers::toInt (object->getProperty ("width")), VarNumbers::toInt (object->getProperty ("height")) };
    entry.updatedAt = VarNumbers::toFiniteDouble (object->getProperty ("updatedAt"));
    entry.order = VarNumbers::toFiniteDouble (object->getProperty ("order"));
    entry.pid = VarNumbers::toInt64 (object->getProperty ("pid"));
    entry.kind = kindFromText (JsonReader::textOf (object->getProperty ("kind")));
    return entry.owner.isNotEmpty() && entry.bounds.getWidth() >= 1 && entry.bounds.getHeight() >= 1;
}

juce::var jsonFor (const OccupancyEntry& entry)
{
    auto object = std::make_unique<juce::DynamicObject>();
    object->setProperty ("owner", entry.owner);
    object->setProperty ("x", entry.bounds.getX());
    object->setProperty ("y", entry.bounds.getY());
    object->setProperty ("width", entry.bounds.getWidth());
    object->setProperty ("height", entry.bounds.getHeight());
    object->setProperty ("updatedAt", entry.updatedAt);
    object->setProperty ("order", entry.order);
    object->setProperty ("pid", entry.pid);
    object->setProperty ("kind", GhostRegistry::kindText (entry.kind));
    return juce::var (object.release());
}

void removeStaleEntries (std::vector<OccupancyEntry>& entries, double now)
{
    entries.erase (std::remove_if (entries.begin(), entries.end(),
                                   [now] (const OccupancyEntry& e) { return now - e.updatedAt > staleAfterSeconds; }),
                   entries.end());
}

void removeEntriesOf (std::vector<OccupancyEntry>& entries, const juce::String& owner)
{
    entries.erase (std::remove_if (entries.begin(), entries.end(),
                                   [&owner] (const OccupancyEntry& e) { return e.owner == owner; }),
                   entries.end());
}

bool hasVisibleEntryOfAnother (const std::vector<OccupancyEntry>& entries, const juce::String& owner)
{
    return std::any_of (entries.begin(), entries.end(), [&owner] (const OccupancyEntry& e) {
        return e.owner != owner && e.kind == OccupancyKind::visible;
    });
}

std::vector<juce::Rectangle<int>> boundsOfOthers (const std::vector<OccupancyEntry>& entries, const juce::String& owner)
{
    std::vector<juce::Rectangle<int>> occupied;
    for (const auto& e : entries)
        if (e.owner != owner)
            occupied.push_back (e.bounds);
    return occupied;
}

bool containsPoint (juce::Rectangle<int> r, juce::Point<int> p)
{
    return r.getX() <= p.x && p.x < static_cast<juce::int64> (r.getX()) + r.getWidth()
        && r.getY() <= p.y && p.y < static_cast<juce::int64> (r.getY()) + r.getHeight();
}

// The most recently claimed ghost lies on top; of equal claim times the owner id that sorts later.
bool liesAbove (const OccupancyEntry& candidate, const OccupancyEntry& top)
{
    return candidate.order > top.order
        || (std::abs (candidate.order - top.order) < 1e-6
            && std::strcmp (candidate.owner.toRawUTF8(), top.owner.toRawUTF8()) > 0);
}

OccupancyEntry newEntry (const juce::String& owner, juce::Rectangle<int> bounds, double now, OccupancyKind kind)
{
    return { owner, bounds, now, now, static_cast<juce::int64> (getpid()), kind };
}

// A refresh keeps the entry's place in the file and its claim time, which decides the stacking order.
void refresh (OccupancyEntry& entry, juce::Rectangle<int> bounds, double now, OccupancyKind kind)
{
    entry.bounds = bounds;
    entry.updatedAt = now;
    entry.kind = kind;
    entry.pid = static_cast<juce::int64> (getpid());
}
} // namespace

//==============================================================================
GhostRegistry::GhostRegistry (juce::String owner, const juce::File& layoutFolder, WallClock wallClock)
    : GhostRegistry (std::move (owner), layoutFolder, NamedLock::defaultFolder(), std::move (wallClock))
{
}

GhostRegistry::GhostRegistry (juce::String owner, const juce::File& layoutFolder, const juce::File& lockFolder, WallClock wallClock,
                              NamedLock::StopCondition stopLockWaits)
    : ownerId (std::move (owner)),
      ghostFile (layoutFolder.getChildFile ("occupancy.json")),
      visibleFile (layoutFolder.getChildFile ("visible-occupancy-v2.json")),
      ghostLock (ghostLockName, lockFolder, stopLockWaits),
      visibleLock (visibleLockName, lockFolder, stopLockWaits),
      clock (std::move (wallClock))
{
}

GhostRegistry::~GhostRegistry()
{
    releaseAll();
}

double GhostRegistry::wallSeconds() const
{
    return clock ? clock() : static_cast<double> (juce::Time::currentTimeMillis()) / 1000.0;
}

//==============================================================================
std::vector<OccupancyEntry> GhostRegistry::readEntries (const juce::File& file) const
{
    return readEntriesAsOf (file, wallSeconds());
}

std::vector<OccupancyEntry> GhostRegistry::readCurrentEntries (const juce::File& file, double now) const
{
    auto entries = readEntriesAsOf (file, now);
    bringForwardDatedEntriesToNow (entries, now);
    return entries;
}

std::vector<OccupancyEntry> GhostRegistry::readEntriesAsOf (const juce::File& file, double now) const
{
    JsonReader::Options options;
    options.depthLimit = maximumNesting;
    options.fileSizeLimit = maximumFileBytes;
    options.keptMembers = juce::Array<juce::Identifier> { "owner", "x", "y", "width", "height", "updatedAt", "order", "pid", "kind" };

    // Missing, unreadable and malformed files all read as an empty list.
    const auto parsed = JsonReader::readFile (file, options).value;
    const auto* array = parsed.getArray();
    if (array == nullptr)
        return {};

    std::vector<OccupancyEntry> entries;
    for (const auto& element : *array)
    {
        OccupancyEntry entry;
        if (entryFrom (element, entry))
            entries.push_back (std::move (entry));
    }
    return mostRecentlyRefreshed (std::move (entries), now);
}

bool GhostRegistry::writeEntries (const juce::File& file, const std::vector<OccupancyEntry>& entries) const
{
    juce::Array<juce::var> array;
    for (const auto& entry : entries)
        array.add (jsonFor (entry));

    const auto text = JsonWriter::toSingleLine (juce::var (array));
    return AtomicFile::write (file, AtomicFile::sharedTemporaryFor (file), text, AtomicFile::Durability::renameOnly);
}

bool GhostRegistry::isProcessAlive (juce::int64 pid)
{
    // A pid beyond pid_t's range would be truncated, possibly to -1, which addresses every process.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    return kill (static_cast<pid_t> (pid), 0) == 0 || errno == EPERM;
}

void GhostRegistry::removeDeadVisibleEntries (std::vector<OccupancyEntry>& entries, double now) const
{
    entries.erase (std::remove_if (entries.begin(), entries.end(),
                                   [now] (const OccupancyEntry& e) {
                                       return now - e.updatedAt > staleAfterSeconds && ! isProcessAlive (e.pid);
                                   }),
                   entries.end());
}

juce::String GhostRegistry::kindText (OccupancyKind kind)
{
    switch (kind)
    {
        case OccupancyKind::visible: return "visible";
        case OccupancyKind::pinned: return "pinned";
        case OccupancyKind::ghost: break;
    }
    return "ghost";
}

//==============================================================================
void GhostRegistry::releaseFromFile (const juce::File& file, NamedLock& lock, bool pruneDead)
{
    const NamedLock::ScopedEnter locked (lock, lock.messageThreadTimeOut());
    if (! locked.isEntered())
        return;

    const auto now = wallSeconds();
    auto entries = readCurrentEntries (file, now);
    if (pruneDead)
        removeDeadVisibleEntries (entries, now);
    else
        removeStaleEntries (entries, now);
    removeEntriesOf (entries, ownerId);
    writeEntries (file, entries);
}

void GhostRegistry::releaseAll()
{
    releaseFromFile (visibleFile, visibleLock, true);
    releaseFromFile (ghostFile, ghostLock, false);
    lastGhostWrite = 0.0;
    lastVisibleWrite = 0.0;
    lastReflow.reset();
}

PlacementResult GhostRegistry::claimGhost (juce::Rectangle<int> preferred, juce::Rectangle<int> area)
{
    return placeGhost (preferred, area, false);
}

PlacementResult GhostRegistry::reflowGhost (juce::Rectangle<int> current, juce::Rectangle<int> area)
{
    // While the file is still the version the last reflow wrote or read, no other window has
    // claimed a spot since, so the spot placed then is still free: neither the lock nor a parse is
    // needed until the refresh is due.
    const bool refreshDue = wallSeconds() - lastGhostWrite >= refreshIntervalSeconds;
    if (! refreshDue && lastReflow.has_value() && lastReflow->bounds == current && lastReflow->area == area
        && lastReflow->file == FileStamp::of (ghostFile))
        return { current, false, false };

    return placeGhost (current, area, true);
}

PlacementResult GhostRegistry::placeGhost (juce::Rectangle<int> wanted, juce::Rectangle<int> area, bool keepOwnEntry)
{
    const NamedLock::ScopedEnter locked (ghostLock, ghostLock.messageThreadTimeOut());
    if (! locked.isEntered())
        return { wanted, false, false };

    const auto now = wallSeconds();
    auto entries = liveGhostEntries (now);

    const auto result = CollisionResolver::nearestAvailable (wanted, boundsOfOthers (entries, ownerId), area, clearance);
    const auto own = std::find_if (entries.begin(), entries.end(), [this] (const OccupancyEntry& e) { return e.owner == ownerId; });
    if (keepOwnEntry && own != entries.end())
    {
        // A reflow that leaves the entry as it stands writes only to keep it from going stale.
        const bool unchanged = own->bounds == result.bounds && own->kind == OccupancyKind::ghost;
        if (unchanged && now - lastGhostWrite < refreshIntervalSeconds)
        {
            lastReflow = ReflowView { result.bounds, area, FileStamp::of (ghostFile) };
            return result;
        }
        refresh (*own, result.bounds, now, OccupancyKind::ghost);
    }
    else
    {
        removeEntriesOf (entries, ownerId);
        entries.push_back (newEntry (ownerId, result.bounds, now, OccupancyKind::ghost));
    }
    writeEntries (ghostFile, entries);
    lastGhostWrite = now;
    // Taken under the lock, so that it is the stamp of the version just written.
    lastReflow = ReflowView { result.bounds, area, FileStamp::of (ghostFile) };
    return result;
}

bool GhostRegistry::writeVisibleClaim (juce::Rectangle<int> bounds, bool pinned, bool exclusive)
{
    const NamedLock::ScopedEnter locked (visibleLock, visibleLock.messageThreadTimeOut());
    if (! locked.isEntered())
        return false;

    const auto now = wallSeconds();
    auto entries = liveVisibleEntries (now);
    if (exclusive && hasVisibleEntryOfAnother (entries, ownerId))
        return false;

    removeEntriesOf (entries, ownerId);
    entries.push_back (newEntry (ownerId, bounds, now, pinned ? OccupancyKind::pinned : OccupancyKind::visible));
    if (! writeEntries (visibleFile, entries))
        return false;
    lastVisibleWrite = now;
    return true;
}

void GhostRegistry::replaceGhostEntryWithFullWindow (juce::Rectangle<int> bounds, OccupancyKind kind)
{
    const NamedLock::ScopedEnter locked (ghostLock, ghostLock.messageThreadTimeOut());
    if (! locked.isEntered())
        return;

    const auto now = wallSeconds();
    auto entries = liveGhostEntries (now);
    removeEntriesOf (entries, ownerId);
    entries.push_back (newEntry (ownerId, bounds, now, kind));
    writeEntries (ghostFile, entries);
    lastGhostWrite = now;
}

void GhostRegistry::claimVisible (juce::Rectangle<int> bounds, bool pinned)
{
    writeVisibleClaim (bounds, pinned, false);
    replaceGhostEntryWithFullWindow (bounds, pinned ? OccupancyKind::pinned : OccupancyKind::visible);
}

bool GhostRegistry::claimVisibleFromHover (juce::Rectangle<int> bounds)
{
    if (! writeVisibleClaim (bounds, false, true))
        return false;
    replaceGhostEntryWithFullWindow (bounds, OccupancyKind::visible);
    return true;
}

void GhostRegistry::heartbeat (juce::Rectangle<int> bounds, OccupancyKind kind)
{
    const auto now = wallSeconds();
    if (kind != OccupancyKind::ghost && now - lastVisibleWrite >= refreshIntervalSeconds)
        writeVisibleClaim (bounds, kind == OccupancyKind::pinned, false);

    if (now - lastGhostWrite < refreshIntervalSeconds)
        return;

    const NamedLock::ScopedEnter locked (ghostLock, ghostLock.messageThreadTimeOut());
    if (! locked.isEntered())
        return;

    auto entries = liveGhostEntries (now);
    bool found = false;
    for (auto& e : entries)
    {
        if (e.owner != ownerId)
            continue;
        refresh (e, bounds, now, kind);
        found = true;
    }
    if (! found)
        entries.push_back (newEntry (ownerId, bounds, now, kind));
    writeEntries (ghostFile, entries);
    lastGhostWrite = now;
}

bool GhostRegistry::mayBeginHoverAt (juce::Point<int> point)
{
    lastHoverView.reset();
    HoverView view;
    {
        const NamedLock::ScopedEnter locked (visibleLock, visibleLock.messageThreadTimeOut());
        if (! locked.isEntered())
            return false;

        view.readAt = wallSeconds();
        const auto entries = liveVisibleEntries (view.readAt);
        if (! writeEntries (visibleFile, entries))
            return false;
        view.visibleStamp = FileStamp::of (visibleFile);
        view.visible = viewOfOthers (entries, false);
        if (hasVisibleEntryOfAnother (entries, ownerId))
        {
            lastHoverView = view;
            return false;
        }
    }

    const NamedLock::ScopedEnter locked (ghostLock, ghostLock.messageThreadTimeOut());
    if (! locked.isEntered())
        return false;

    const auto now = wallSeconds();
    auto entries = liveGhostEntries (now);
    bool refreshed = false;
    for (auto& e : entries)
    {
        if (e.owner == ownerId)
        {
            e.updatedAt = now;
            refreshed = true;
        }
    }
    if (refreshed)
        lastGhostWrite = now;
    if (! writeEntries (ghostFile, entries))
        return false;

    view.ghostStamp = FileStamp::of (ghostFile);
    view.ghost = viewOfOthers (entries, true);
    view.sawGhostFile = true;
    lastHoverView = view;

    const OccupancyEntry* top = nullptr;
    for (const auto& e : entries)
        if (e.kind == OccupancyKind::ghost && containsPoint (e.bounds, point) && (top == nullptr || liesAbove (e, *top)))
            top = &e;
    return top == nullptr || top->owner == ownerId;
}

bool GhostRegistry::othersChangedSinceHoverProbe() const
{
    if (! lastHoverView.has_value())
        return true;

    // Files not replaced since they were read say what they said then, but their entries age: a
    // refresh interval after the last read they are read again all the same.
    auto& seen = *lastHoverView;
    const auto now = wallSeconds();
    const auto visibleStamp = FileStamp::of (visibleFile);
    const auto ghostStamp = FileStamp::of (ghostFile);
    if (now - seen.readAt < refreshIntervalSeconds && visibleStamp == seen.visibleStamp
        && (! seen.sawGhostFile || ghostStamp == seen.ghostStamp))
        return false;

    // Without the locks: both files are only ever replaced whole, so a read sees one version or the other.
    if (viewOfOthers (liveVisibleEntries (now), false) != seen.visible)
        return true;
    if (seen.sawGhostFile && viewOfOthers (liveGhostEntries (now), true) != seen.ghost)
        return true;

    seen.visibleStamp = visibleStamp;
    seen.ghostStamp = ghostStamp;
    seen.readAt = now;
    return false;
}

std::vector<OccupancyEntry> GhostRegistry::liveVisibleEntries (double now) const
{
    auto entries = readCurrentEntries (visibleFile, now);
    removeDeadVisibleEntries (entries, now);
    return entries;
}

std::vector<OccupancyEntry> GhostRegistry::liveGhostEntries (double now) const
{
    auto entries = readCurrentEntries (ghostFile, now);
    removeStaleEntries (entries, now);
    return entries;
}

// Everything of the others' claims that can change a hover decision; refresh times and pids
// cannot. Of the visible file only who is up and how counts: a full window's refresh re-appends
// its entry with a new claim time and may move it, which changes no answer.
juce::String GhostRegistry::viewOfOthers (const std::vector<OccupancyEntry>& entries, bool placesCount) const
{
    juce::String view;
    for (const auto& e : entries)
    {
        if (e.owner == ownerId)
            continue;
        view << e.owner << ' ' << kindText (e.kind);
        if (placesCount)
            view << ' ' << e.bounds.toString() << ' ' << juce::String (e.order, 6);
        view << '\n';
    }
    return view;
}

} // namespace VORLIX
