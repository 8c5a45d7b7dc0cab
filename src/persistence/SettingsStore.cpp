/*
 * Reads and writes the settings file as one JSON object holding a schema version, a profile text,
 * the settings and the visible and ghost placements. load parses the file and rebuilds each value
 * on its own, so a missing, mistyped or malformed member takes its default while the rest survive;
 * the settings are then normalised. toJson builds the same shape from normalised settings, and
 * save writes that text through AtomicFile. recoverToDisplays turns a saved placement back into a
 * rectangle that sits on a display that exists now.
 */
#include "persistence/SettingsStore.h"

#include "persistence/AtomicFile.h"
#include "persistence/DesktopDisplays.h"
#include "persistence/JsonReader.h"
#include "persistence/JsonWriter.h"
#include "persistence/VarNumbers.h"

#include <cmath>
#include <limits>

namespace VORLIX
{

namespace
{
constexpr int schemaVersion = 1;
const char* const timingProfile = "K2T-production-2026-08-05";
constexpr juce::uint32 defaultBaseColour = 0xE659C7FFu;

// Only a JSON number is read; a number written as text, a bool or null keeps the fallback rather
// than being converted.
double numberProperty (const juce::var& object, const juce::Identifier& key, double fallback)
{
    if (! object.isObject())
        return fallback;
    const auto* dynamic = object.getDynamicObject();
    if (dynamic == nullptr || ! dynamic->hasProperty (key))
        return fallback;
    const auto& member = dynamic->getProperty (key);
    if (member.isInt() || member.isInt64() || member.isDouble())
        return (double) member;
    return fallback;
}

// Only a real JSON bool is accepted, so 0, 1 or "true" leave the fallback in place.
bool boolProperty (const juce::var& object, const juce::Identifier& key, bool fallback)
{
    if (! object.isObject())
        return fallback;
    const auto& member = object[key];
    return member.isBool() ? (bool) member : fallback;
}

juce::Rectangle<int> rectFromVar (const juce::var& v)
{
    // Missing members read as 0 through VarNumbers, so a partial object gives a rectangle with
    // zero parts rather than failing.
    if (! v.isObject())
        return {};
    return { VarNumbers::toInt (v["x"]), VarNumbers::toInt (v["y"]), VarNumbers::toInt (v["width"]), VarNumbers::toInt (v["height"]) };
}

juce::var rectToVar (juce::Rectangle<int> r)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("x", r.getX());
    object->setProperty ("y", r.getY());
    object->setProperty ("width", r.getWidth());
    object->setProperty ("height", r.getHeight());
    return juce::var (object);
}

// Every hexadecimal digit of the text in order; anything else is skipped. Digits beyond the
// eighth push the earliest out.
juce::uint32 colourFromText (const juce::String& text)
{
    juce::uint32 value = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        // For example "e6ff4040" gives 0xE6FF4040, and "#E6FF4040" gives the same value because
        // the '#' is skipped.
        const int digit = juce::CharacterFunctions::getHexDigitValue (p.getAndAdvance());
        if (digit >= 0)
            value = (value << 4) | (juce::uint32) digit;
    }
    return value;
}

juce::Colour baseColourFrom (const juce::var& settings)
{
    if (! settings.isObject())
        return juce::Colour (defaultBaseColour);
    // An object or array would turn into text holding a memory address: read it as no colour.
    const auto& member = settings["baseColour"];
    // Empty text, including a value that textOf does not turn into text, keeps the default colour;
    // any non-empty text is read digit by digit, even with no hex digit at all.
    const auto text = JsonReader::textOf (member);
    if (text.isEmpty())
        return juce::Colour (defaultBaseColour);
    return juce::Colour (colourFromText (text));
}

// The week starts on Sunday unless the file names Monday; other weekdays are not offered.
int firstDayOfWeekFrom (const juce::var& settings)
{
    if (! settings.isObject())
        return 0;
    const auto& member = settings["firstDayOfWeek"];
    return member.isString() && member.toString().trim().equalsIgnoreCase ("monday") ? 1 : 0;
}

Settings settingsFromVar (const juce::var& s)
{
    // Every member is read on its own, so one bad member does not reset the others; ranges are not
    // enforced here but by normalised in load.
    const Settings defaults;
    Settings result;
    result.ghostScale = numberProperty (s, "ghostScale", defaults.ghostScale);
    result.borderWidth = numberProperty (s, "borderWidth", defaults.borderWidth);
    result.borderEnabled = boolProperty (s, "borderEnabled", defaults.borderEnabled);
    result.labelEnabled = boolProperty (s, "labelEnabled", defaults.labelEnabled);
    result.labelFontSize = numberProperty (s, "labelFontSize", defaults.labelFontSize);
    result.colorSaturation = numberProperty (s, "colorSaturation", defaults.colorSaturation);
    result.colorBrightness = numberProperty (s, "colorBrightness", defaults.colorBrightness);
    result.animationEnabled = boolProperty (s, "animationEnabled", defaults.animationEnabled);
    result.pinned = boolProperty (s, "pinned", defaults.pinned);
    result.darkTheme = boolProperty (s, "darkTheme", defaults.darkTheme);
    result.baseColour = baseColourFrom (s);
    result.firstDayOfWeek = firstDayOfWeekFrom (s);
    return result;
}

juce::var settingsToVar (const Settings& s)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("ghostScale", s.ghostScale);
    object->setProperty ("borderWidth", s.borderWidth);
    object->setProperty ("borderEnabled", s.borderEnabled);
    object->setProperty ("labelEnabled", s.labelEnabled);
    object->setProperty ("labelFontSize", s.labelFontSize);
    object->setProperty ("colorSaturation", s.colorSaturation);
    object->setProperty ("colorBrightness", s.colorBrightness);
    object->setProperty ("animationEnabled", s.animationEnabled);
    object->setProperty ("pinned", s.pinned);
    object->setProperty ("darkTheme", s.darkTheme);
    // Written as a weekday name rather than 0 or 1, which is the only form firstDayOfWeekFrom
    // reads back.
    object->setProperty ("firstDayOfWeek", s.firstDayOfWeek == 1 ? "monday" : "sunday");
    // Written in lowercase hex from the ARGB value, such as "e6ff4040"; colourFromText reads it
    // back to the same colour.
    object->setProperty ("baseColour", juce::String::toHexString ((juce::int64) s.baseColour.getARGB()));
    return juce::var (object);
}

// Keeps `value` within [lower, upper], the lower bound tested first.
juce::int64 keepWithin (juce::int64 value, juce::int64 lower, juce::int64 upper)
{
    if (value < lower)
        return lower;
    if (value > upper)
        return upper;
    return value;
}
} // namespace

SettingsStore::SettingsStore (juce::File settingsFile) : file (std::move (settingsFile)) {}

PersistentState SettingsStore::load() const
{
    const auto read = JsonReader::readFile (file);
    // A file that is missing or unreadable, or whose root is not an object, gives a default state
    // with both placements invalid.
    if (read.state != JsonReader::FileState::parsed || ! read.value.isObject())
        return {};

    const auto& root = read.value;
    PersistentState state;
    state.settings = settingsFromVar (root["settings"]).normalised();
    state.visible = placementFromVar (root["visible"]);
    state.ghost = placementFromVar (root["ghost"]);
    return state;
}

juce::String SettingsStore::toJson (const PersistentState& state)
{
    auto* root = new juce::DynamicObject();
    root->setProperty ("schemaVersion", schemaVersion);
    root->setProperty ("timingProfile", timingProfile);
    // Normalising before writing keeps the file within the ranges that load would enforce anyway,
    // so a save followed by a load gives back the same settings.
    root->setProperty ("settings", settingsToVar (state.settings.normalised()));
    root->setProperty ("visible", placementToVar (state.visible));
    root->setProperty ("ghost", placementToVar (state.ghost));
    return JsonWriter::toSingleLine (juce::var (root));
}

bool SettingsStore::save (const PersistentState& state) const
{
    // Returns whatever AtomicFile::write reports; nothing is cached, so a failed save leaves the
    // store unchanged.
    return AtomicFile::write (file, AtomicFile::privateTemporaryFor (file), toJson (state),
                              AtomicFile::Durability::flushed);
}

SavedPlacement SettingsStore::placementFromVar (const juce::var& v)
{
    SavedPlacement placement;
    if (! v.isObject())
        return placement;

    // A placement is trusted only when the file says so and its rectangle has a positive size, so
    // a zero or negative width or height makes it invalid.
    placement.valid = (bool) v["valid"];
    placement.bounds = rectFromVar (v["bounds"]);
    placement.displayBounds = rectFromVar (v["displayBounds"]);
    placement.displayScale = numberProperty (v, "displayScale", 1.0);
    placement.valid = placement.valid && placement.bounds.getWidth() > 0 && placement.bounds.getHeight() > 0;
    return placement;
}

juce::var SettingsStore::placementToVar (const SavedPlacement& placement)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("valid", placement.valid);
    object->setProperty ("bounds", rectToVar (placement.bounds));
    object->setProperty ("displayBounds", rectToVar (placement.displayBounds));
    object->setProperty ("displayScale", placement.displayScale);
    return juce::var (object);
}

juce::Rectangle<int> SettingsStore::recoverToDisplays (const SavedPlacement& placement, juce::Rectangle<int> fallback)
{
    return recoverToDisplays (placement, fallback, DesktopDisplays::current());
}

juce::Rectangle<int> SettingsStore::recoverToDisplays (const SavedPlacement& placement,
                                                       juce::Rectangle<int> fallback,
                                                       const DisplayList& displays)
{
    // An invalid placement is clamped as if the fallback had been saved.
    const auto r = placement.valid ? placement.bounds : fallback;
    const auto chosen = DesktopDisplays::displayFor (r, displays);
    // When no display is found for the rectangle, the fallback is returned as it is, without
    // clamping.
    if (! chosen)
        return fallback;

    const auto u = chosen->userArea;
    // A window larger than the user area shrinks to fit it; a smaller one keeps its size.
    const auto width = std::min (r.getWidth(), u.getWidth());
    const auto height = std::min (r.getHeight(), u.getHeight());

    // At least 32 pixels stay inside horizontally; the top never rises above the user area and
    // at least 32 pixels stay visible at the bottom.
    const juce::int64 ux = u.getX(), uy = u.getY();
    const auto x = keepWithin (r.getX(), ux - width + 32, ux + u.getWidth() - 32);
    const auto y = keepWithin (r.getY(), uy, uy + u.getHeight() - 32);
    return { (int) x, (int) y, width, height };
}

} // namespace VORLIX
