// The settings file: its exact text, the value-by-value fallback when reading, and round trips.

#include "persistence/SettingsStore.h"
#include "PersistenceTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <sys/stat.h>

namespace VORLIX
{
namespace
{

// The exact single line written for a default-constructed state, with no trailing newline. It
// serves both as the expected output of the writer and as well-formed input for the reading cases,
// such as the top-level array case.
const std::string defaultDocument =
    R"({"schemaVersion": 1, "timingProfile": "K2T-production-2026-08-05", )"
    R"("settings": {"ghostScale": 0.5, "borderWidth": 2.0, "borderEnabled": true, "labelEnabled": true, )"
    R"("labelFontSize": 12.0, "colorSaturation": 1.0, "colorBrightness": 1.0, "animationEnabled": true, )"
    R"("pinned": false, "darkTheme": true, "firstDayOfWeek": "sunday", "baseColour": "e659c7ff"}, )"
    R"("visible": {"valid": false, "bounds": {"x": 0, "y": 0, "width": 0, "height": 0}, )"
    R"("displayBounds": {"x": 0, "y": 0, "width": 0, "height": 0}, "displayScale": 1.0}, )"
    R"("ghost": {"valid": false, "bounds": {"x": 0, "y": 0, "width": 0, "height": 0}, )"
    R"("displayBounds": {"x": 0, "y": 0, "width": 0, "height": 0}, "displayScale": 1.0}})";

// Formats a rectangle as "x,y,width,height". For example, { -1200, 40, 640, 700 } gives
// "-1200,40,640,700".
juce::String describe (juce::Rectangle<int> r)
{
    return juce::String (r.getX()) + "," + juce::String (r.getY()) + "," + juce::String (r.getWidth()) + "," + juce::String (r.getHeight());
}

juce::String describe (const SavedPlacement& p)
{
    // The valid flag prints as 0 or 1 and the scale with six decimals, so a mismatch shows which
    // part of the placement differs.
    return "valid=" + juce::String ((int) p.valid) + " bounds=" + describe (p.bounds)
         + " display=" + describe (p.displayBounds) + " scale=" + juce::String (p.displayScale, 6);
}

// Every field, written independently of the store's own writer, so a comparison names the field.
std::string describe (const PersistentState& state)
{
    // Each field goes on its own line, so that gtest's diff of two strings points at the one field
    // that differs. Doubles are printed to six decimals here. The full-precision round trip is
    // checked separately by comparing the file text in ReadsBackWhatItSaved.
    const auto& s = state.settings;
    juce::StringArray parts {
        "ghostScale=" + juce::String (s.ghostScale, 6), "borderWidth=" + juce::String (s.borderWidth, 6),
        "borderEnabled=" + juce::String ((int) s.borderEnabled), "labelEnabled=" + juce::String ((int) s.labelEnabled),
        "labelFontSize=" + juce::String (s.labelFontSize, 6), "colorSaturation=" + juce::String (s.colorSaturation, 6),
        "colorBrightness=" + juce::String (s.colorBrightness, 6), "animationEnabled=" + juce::String ((int) s.animationEnabled),
        "pinned=" + juce::String ((int) s.pinned), "darkTheme=" + juce::String ((int) s.darkTheme),
        "baseColour=" + juce::String::toHexString ((juce::int64) s.baseColour.getARGB()),
        "firstDayOfWeek=" + juce::String (s.firstDayOfWeek),
        "visible: " + describe (state.visible), "ghost: " + describe (state.ghost)
    };
    // Joined with newlines rather than commas so that EXPECT_EQ reports a line-by-line difference.
    return parts.joinIntoString ("\n").toStdString();
}

// Fixture giving every test its own folder and a store whose file lies in a "Core" subfolder. The
// subfolder does not exist until a save or putBytes creates it.
class SettingsStoreFile : public ::testing::Test
{
protected:
    test::TemporaryFolder folder;
    // The store is built from the fixture's folder, so it must be declared after folder; members
    // initialise in declaration order.
    SettingsStore store { folder.file ("Core/vorlixlabs.calendar.json") };

    // Writes the given bytes through putBytes rather than the store's writer, so malformed or
    // hand-made text reaches load() unchanged.
    PersistentState loadText (const std::string& text) const
    {
        test::putBytes (store.file, text);
        return store.load();
    }
};

TEST_F (SettingsStoreFile, WritesTheDefaultStateAsOneExactLine)
{
    // Checks the text from toJson before the file, so a failure tells a formatting change apart
    // from a problem in save.
    EXPECT_EQ (SettingsStore::toJson ({}).toStdString(), defaultDocument);

    ASSERT_TRUE (store.save ({}));
    EXPECT_EQ (test::contentsOf (store.file), defaultDocument);
    // After a successful save no ".tmp" sibling may remain; the store writes the temporary file
    // and renames it over the target.
    EXPECT_FALSE (test::tmpSibling (store.file).exists());

    // The mode bits are read with stat because the file must be private to its owner (0600),
    // whatever the process umask allows.
    struct stat info {};
    ASSERT_EQ (stat (store.file.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0600u);
}

// Sets every field away from its default, then compares the whole document text, so any field
// written under the wrong key or in the wrong order fails here.
TEST_F (SettingsStoreFile, WritesEveryFieldInItsPlace)
{
    PersistentState state;
    state.settings.ghostScale = 0.25;
    state.settings.borderWidth = 3.5;
    state.settings.borderEnabled = false;
    state.settings.labelEnabled = true;
    state.settings.labelFontSize = 20.0;
    state.settings.animationEnabled = false;
    state.settings.pinned = true;
    state.settings.darkTheme = false;
    // The alpha byte is zero, so the colour is written as "ff0000": leading zero digits are
    // dropped, not padded to eight.
    state.settings.baseColour = juce::Colour (0x00ff0000u);
    // A firstDayOfWeek of 1 is written as the word "monday"; the default 0 appears as "sunday" in
    // defaultDocument.
    state.settings.firstDayOfWeek = 1;
    // The aggregate order is bounds, display bounds, display scale, valid, as the expected text
    // below confirms. Negative coordinates are written unchanged.
    state.visible = { { -1200, 40, 640, 700 }, { -1920, 0, 1920, 1080 }, 1.5, true };
    state.ghost = { { 10, 20, 320, 350 }, { 0, 0, 2560, 1440 }, 2.0, true };

    EXPECT_EQ (SettingsStore::toJson (state).toStdString(),
               R"({"schemaVersion": 1, "timingProfile": "K2T-production-2026-08-05", )"
               R"("settings": {"ghostScale": 0.25, "borderWidth": 3.5, "borderEnabled": false, "labelEnabled": true, )"
               R"("labelFontSize": 20.0, "colorSaturation": 1.0, "colorBrightness": 1.0, "animationEnabled": false, )"
               R"("pinned": true, "darkTheme": false, "firstDayOfWeek": "monday", "baseColour": "ff0000"}, )"
               R"("visible": {"valid": true, "bounds": {"x": -1200, "y": 40, "width": 640, "height": 700}, )"
               R"("displayBounds": {"x": -1920, "y": 0, "width": 1920, "height": 1080}, "displayScale": 1.5}, )"
               R"("ghost": {"valid": true, "bounds": {"x": 10, "y": 20, "width": 320, "height": 350}, )"
               R"("displayBounds": {"x": 0, "y": 0, "width": 2560, "height": 1440}, "displayScale": 2.0}})");
}

TEST_F (SettingsStoreFile, WritesTheColourAsShortLowerCaseHex)
{
    // Each case pairs an ARGB value with its quoted text. Zero becomes "0" and 0x0000000F becomes
    // "f", showing the short form. 0x10000000 keeps its trailing zeros.
    const std::pair<juce::uint32, const char*> cases[] = {
        { 0xE659C7FFu, "\"e659c7ff\"" }, { 0u, "\"0\"" }, { 0x0000000Fu, "\"f\"" },
        { 0x00ABCDEFu, "\"abcdef\"" }, { 0xFFFFFFFFu, "\"ffffffff\"" }, { 0x10000000u, "\"10000000\"" },
    };
    for (const auto& [argb, text] : cases)
    {
        PersistentState state;
        state.settings.baseColour = juce::Colour (argb);
        const auto json = SettingsStore::toJson (state);
        // The closing brace after the value confirms that baseColour is the last member of
        // "settings".
        EXPECT_TRUE (json.contains (juce::String ("\"baseColour\": ") + text + "}")) << json;
        // Loading the written text must give back the same 32-bit value, alpha included.
        EXPECT_EQ (loadText (json.toStdString()).settings.baseColour.getARGB(), argb);
    }
}

// Out-of-range values are clamped on writing. For example, ghostScale 3.0 becomes 0.8, borderWidth
// 0.2 becomes 1.0, labelFontSize 99 becomes 28.0 and colorSaturation 0.3 becomes 1.0. With both
// border and label off, the border is written as on.
TEST_F (SettingsStoreFile, WritesTheSettingsNormalised)
{
    PersistentState state;
    state.settings.ghostScale = 3.0;
    state.settings.borderWidth = 0.2;
    state.settings.labelFontSize = 99.0;
    state.settings.colorSaturation = 0.3;
    state.settings.borderEnabled = false;
    state.settings.labelEnabled = false;
    const auto json = SettingsStore::toJson (state);
    EXPECT_TRUE (json.contains (R"("ghostScale": 0.8, "borderWidth": 1.0, "borderEnabled": true, "labelEnabled": false, "labelFontSize": 28.0, "colorSaturation": 1.0,)")) << json;
}

TEST_F (SettingsStoreFile, ReadsBackWhatItSaved)
{
    // Index 0 stays default. The others cover changed settings, negative placements far off the
    // origin, and a scale with more digits than describe prints.
    std::vector<PersistentState> states (4);
    states[1].settings.ghostScale = 0.1;
    states[1].settings.borderWidth = 5.0;
    states[1].settings.labelEnabled = false;
    states[1].settings.baseColour = juce::Colour (0x0000ff00u);
    states[1].visible = { { 0, 25, 1440, 875 }, { 0, 0, 1440, 900 }, 2.0, true };
    states[2].settings.labelFontSize = 8.0;
    states[2].settings.pinned = true;
    states[2].ghost = { { -5000, -3000, 72, 48 }, { -5120, -3000, 5120, 2880 }, 1.0, true };
    states[3].settings.ghostScale = 0.123456789012345;
    states[3].visible = { { 1, 2, 3, 4 }, { 5, 6, 7, 8 }, 0.75, false };

    for (const auto& state : states)
    {
        // ASSERT rather than EXPECT, because a failed save would make the following load and
        // comparisons meaningless.
        ASSERT_TRUE (store.save (state));
        const auto loaded = store.load();
        EXPECT_EQ (describe (loaded), describe (state));
        // Saving what was loaded changes nothing.
        const auto firstText = test::contentsOf (store.file);
        // Writing the loaded state again must give identical bytes. This catches any loss of
        // precision or normalisation drift that the six-decimal describe would hide, for example
        // in ghostScale 0.123456789012345.
        ASSERT_TRUE (store.save (loaded));
        EXPECT_EQ (test::contentsOf (store.file), firstText);
    }
}

struct ReadCase
{
    const char* name;
    std::string text;
    // When empty, the case expects the plain default state, as the test body checks before
    // applying it.
    std::function<void (PersistentState&)> expected; // applied to a default state
};

// Lets gtest print a failing parameter by its short name instead of dumping the struct's bytes.
void PrintTo (const ReadCase& c, std::ostream* os) { *os << c.name; }

class SettingsStoreReading : public SettingsStoreFile, public ::testing::WithParamInterface<ReadCase> {};

// Compares the loaded state with a default state changed only by the case's expectation. Any value
// the case leaves alone must therefore have fallen back to its default.
TEST_P (SettingsStoreReading, FallsBackValueByValue)
{
    PersistentState expected;
    if (GetParam().expected)
        GetParam().expected (expected);
    EXPECT_EQ (describe (loadText (GetParam().text)), describe (expected)) << GetParam().text;
}

// A complete valid placement whose displayScale is the integer 2. It is used both inside a broken
// document and inside a well-formed one.
const char* const validVisible = R"("visible": {"valid": true, "bounds": {"x": 5, "y": 6, "width": 700, "height": 500}, "displayBounds": {"x": 0, "y": 0, "width": 1920, "height": 1080}, "displayScale": 2})";

// Wraps settings members in an otherwise empty document, so each case isolates the values it
// names.
std::string withSettings (const std::string& members)
{
    return "{\"settings\": {" + members + "}}";
}

std::string withVisible (const std::string& members)
{
    return "{\"visible\": {" + members + "}}";
}

// The table pins down the reading rules. Settings numbers accept integers but not text, and are
// clamped even from 1e308 or from a literal beyond double range. Flags need real booleans. Colours
// parse from text, including a number sign or a bare number, and nine digits keep the last eight.
// Placement coordinates accept text and booleans, for example "12" gives 12 and true gives 1. They
// truncate toward zero and saturate at the int limits. A document that fails to parse yields all
// defaults, even when part of it is usable.
INSTANTIATE_TEST_SUITE_P (
    Table, SettingsStoreReading,
    ::testing::Values (
        ReadCase { "top-level array", "[" + defaultDocument + "]", {} },
        ReadCase { "malformed with a usable placement", std::string ("{") + validVisible, {} },
        ReadCase { "no settings but a placement", std::string ("{") + validVisible + "}",
                   [] (auto& s) { s.visible = { { 5, 6, 700, 500 }, { 0, 0, 1920, 1080 }, 2.0, true }; } },
        ReadCase { "settings is an array", R"({"settings": [0.3, true]})", {} },
        ReadCase { "scale as text", withSettings (R"("ghostScale": "0.3")"), {} },
        ReadCase { "scale as integer", withSettings (R"("ghostScale": 1)"), [] (auto& s) { s.settings.ghostScale = 0.8; } },
        ReadCase { "scale in range", withSettings (R"("ghostScale": 0.3)"), [] (auto& s) { s.settings.ghostScale = 0.3; } },
        ReadCase { "scale huge", withSettings (R"("ghostScale": 1e308)"), [] (auto& s) { s.settings.ghostScale = 0.8; } },
        ReadCase { "scale hugely negative", withSettings (R"("ghostScale": -1e308)"), [] (auto& s) { s.settings.ghostScale = 0.1; } },
        ReadCase { "scale beyond double range", withSettings (R"("ghostScale": 1e999)"), [] (auto& s) { s.settings.ghostScale = 0.8; } },
        ReadCase { "scale as 64-bit integer", withSettings (R"("ghostScale": -99999999999)"), [] (auto& s) { s.settings.ghostScale = 0.1; } },
        ReadCase { "scale null", withSettings (R"("ghostScale": null)"), {} },
        ReadCase { "scale boolean", withSettings (R"("ghostScale": true)"), {} },
        ReadCase { "scale object", withSettings (R"("ghostScale": {"v": 0.3})"), {} },
        ReadCase { "numbers clamped", withSettings (R"("borderWidth": 9, "labelFontSize": 40, "colorSaturation": 0.3, "colorBrightness": 7)"),
                   [] (auto& s) { s.settings.borderWidth = 5.0; s.settings.labelFontSize = 28.0; } },
        ReadCase { "numbers in range", withSettings (R"("borderWidth": 1.5, "labelFontSize": 9)"),
                   [] (auto& s) { s.settings.borderWidth = 1.5; s.settings.labelFontSize = 9.0; } },
        ReadCase { "flag as number", withSettings (R"("borderEnabled": 0, "pinned": 1)"), {} },
        ReadCase { "flag as text", withSettings (R"("animationEnabled": "false", "darkTheme": "false")"), {} },
        ReadCase { "flags as booleans", withSettings (R"("animationEnabled": false, "pinned": true, "darkTheme": false, "labelEnabled": false)"),
                   [] (auto& s) { s.settings.animationEnabled = false; s.settings.pinned = true; s.settings.darkTheme = false; s.settings.labelEnabled = false; } },
        ReadCase { "border and label both off", withSettings (R"("borderEnabled": false, "labelEnabled": false)"),
                   [] (auto& s) { s.settings.labelEnabled = false; } },
        ReadCase { "border off, label on", withSettings (R"("borderEnabled": false)"), [] (auto& s) { s.settings.borderEnabled = false; } },
        ReadCase { "colour with number sign", withSettings (R"("baseColour": "#FF0000")"), [] (auto& s) { s.settings.baseColour = juce::Colour (0x00FF0000u); } },
        ReadCase { "colour empty", withSettings (R"("baseColour": "")"), {} },
        ReadCase { "colour upper case", withSettings (R"("baseColour": "80ABCDEF")"), [] (auto& s) { s.settings.baseColour = juce::Colour (0x80ABCDEFu); } },
        ReadCase { "colour nine digits", withSettings (R"("baseColour": "123456789")"), [] (auto& s) { s.settings.baseColour = juce::Colour (0x23456789u); } },
        ReadCase { "colour without digits", withSettings (R"("baseColour": "xyz")"), [] (auto& s) { s.settings.baseColour = juce::Colour (0u); } },
        ReadCase { "colour as number", withSettings (R"("baseColour": 1234)"), [] (auto& s) { s.settings.baseColour = juce::Colour (0x1234u); } },
        ReadCase { "colour as object", withSettings (R"("baseColour": {"a": 1})"), {} },
        ReadCase { "colour as array", withSettings (R"("baseColour": ["ff"])"), {} },
        ReadCase { "colour alpha kept", withSettings (R"("baseColour": "0059c7ff")"), [] (auto& s) { s.settings.baseColour = juce::Colour (0x0059C7FFu); } },
        ReadCase { "week from Monday", withSettings (R"("firstDayOfWeek": "monday")"), [] (auto& s) { s.settings.firstDayOfWeek = 1; } },
        ReadCase { "week from Sunday", withSettings (R"("firstDayOfWeek": "sunday")"), {} },
        ReadCase { "week from another day", withSettings (R"("firstDayOfWeek": "saturday")"), {} },
        ReadCase { "week day in capitals", withSettings (R"("firstDayOfWeek": " Monday")"), [] (auto& s) { s.settings.firstDayOfWeek = 1; } },
        ReadCase { "week day as number", withSettings (R"("firstDayOfWeek": 1)"), {} },
        ReadCase { "unknown members ignored", R"({"schemaVersion": "x", "timingProfile": 3, "extra": [1], "settings": {"other": 1, "pinned": true}})",
                   [] (auto& s) { s.settings.pinned = true; } },
        ReadCase { "valid with zero width", withVisible (R"("valid": true, "bounds": {"x": 1, "y": 2, "width": 0, "height": 50})"),
                   [] (auto& s) { s.visible.bounds = { 1, 2, 0, 50 }; } },
        ReadCase { "valid with negative height", withVisible (R"("valid": true, "bounds": {"x": 1, "y": 2, "width": 50, "height": -5})"),
                   [] (auto& s) { s.visible.bounds = { 1, 2, 50, -5 }; } },
        ReadCase { "fractions truncated toward zero", withVisible (R"("valid": true, "bounds": {"x": 10.7, "y": -10.7, "width": 100.9, "height": 50.5})"),
                   [] (auto& s) { s.visible.bounds = { 10, -10, 100, 50 }; s.visible.valid = true; } },
        ReadCase { "coordinates beyond the int range saturate", withVisible (R"("valid": true, "bounds": {"x": 1e308, "y": -1e308, "width": 8589934592, "height": 5})"),
                   [] (auto& s) { s.visible.bounds = { INT_MAX, INT_MIN, INT_MAX, 5 }; s.visible.valid = true; } },
        ReadCase { "coordinates as text", withVisible (R"("valid": true, "bounds": {"x": "12", "y": true, "width": "30", "height": 40})"),
                   [] (auto& s) { s.visible.bounds = { 12, 1, 30, 40 }; s.visible.valid = true; } },
        ReadCase { "missing coordinates are zero", withVisible (R"("valid": true, "bounds": {"width": 30, "height": 40})"),
                   [] (auto& s) { s.visible.bounds = { 0, 0, 30, 40 }; s.visible.valid = true; } },
        ReadCase { "valid as text", withVisible (R"("valid": "true", "bounds": {"x": 0, "y": 0, "width": 3, "height": 4})"),
                   [] (auto& s) { s.visible.bounds = { 0, 0, 3, 4 }; s.visible.valid = true; } },
        ReadCase { "valid as number", withVisible (R"("valid": 0, "bounds": {"x": 0, "y": 0, "width": 3, "height": 4})"),
                   [] (auto& s) { s.visible.bounds = { 0, 0, 3, 4 }; } },
        ReadCase { "valid missing", withVisible (R"("bounds": {"x": 0, "y": 0, "width": 3, "height": 4})"),
                   [] (auto& s) { s.visible.bounds = { 0, 0, 3, 4 }; } },
        ReadCase { "bounds not an object", withVisible (R"("valid": true, "bounds": [1, 2, 3, 4], "displayBounds": "0,0,1,1")"), {} },
        ReadCase { "scale as text", withVisible (R"("displayScale": "2")"), {} },
        ReadCase { "scale as integer", withVisible (R"("displayScale": 2)"), [] (auto& s) { s.visible.displayScale = 2.0; } },
        ReadCase { "ghost placement", R"({"ghost": {"valid": true, "bounds": {"x": -7, "y": 8, "width": 9, "height": 10}, "displayBounds": {"x": 1, "y": 2, "width": 3, "height": 4}, "displayScale": 1.25}})",
                   [] (auto& s) { s.ghost = { { -7, 8, 9, 10 }, { 1, 2, 3, 4 }, 1.25, true }; } },
        ReadCase { "placements not objects", R"({"visible": true, "ghost": "x"})", {} }),
    [] (const auto& info)
    {
        // gtest names may contain only letters, digits and underscores. Other characters are
        // dropped, for example the hyphen in "top-level", and spaces and commas become
        // underscores. The index prefix keeps repeated names such as "scale as text" distinct, so
        // case 0 becomes "0_toplevel_array".
        auto name = juce::String (info.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ,");
        return (juce::String (info.index) + "_" + name.replaceCharacter (' ', '_').replaceCharacter (',', '_')).toStdString();
    });

TEST_F (SettingsStoreFile, ReadsDefaultsFromAnythingThatIsNoDocument)
{
    // A hundred thousand unclosed brackets and fifty thousand nested objects check that load()
    // returns defaults for deeply nested input instead of failing on it.
    std::string deep (100000, '[');
    std::string deepObjects;
    for (int i = 0; i < 50000; ++i)
        deepObjects += "{\"settings\": ";
    // Each entry pairs a label, printed on failure, with raw text that is not a usable document.
    const std::pair<const char*, std::string> cases[] = {
        { "empty", "" },
        { "white space", "  \n" },
        { "binary garbage", std::string ("\x7f" "ELF\x02\x01\x01\x00\x00\xff\xfe{\"settings\"", 19) },
        { "UTF-16 text", std::string ("\xff\xfe{\0\"\0}\0", 8) },
        { "NaN-like numbers", withSettings (R"("ghostScale": NaN, "pinned": true)") },
        { "infinity text", withSettings (R"("ghostScale": -Infinity)") },
        { "deep arrays", deep },
        { "deep objects", deepObjects },
        { "scalar", "0.7" },
        { "string", R"("settings")" },
    };
    // Each input is written through loadText, so the store reads exactly these bytes, embedded
    // zero bytes included.
    for (const auto& [name, text] : cases)
        EXPECT_EQ (describe (loadText (text)), describe (PersistentState {})) << name;

    // Every cut of a complete non-default document reads as nothing at all, never as a part.
    PersistentState state;
    state.settings.pinned = true;
    // A non-default state, so a prefix that was wrongly accepted as a partial document would show
    // up as a difference from the defaults.
    state.visible = { { 1, 2, 300, 400 }, {}, 1.0, true };
    const auto full = SettingsStore::toJson (state).toStdString();
    // Tries every length from 0 up to one byte short. ASSERT stops at the first failing length and
    // reports it, instead of flooding the output.
    for (size_t length = 0; length < full.size(); ++length)
        ASSERT_EQ (describe (loadText (full.substr (0, length))), describe (PersistentState {})) << length;
    // The uncut document must still read back in full, so the loop above is not passing merely
    // because everything fails to load.
    EXPECT_EQ (describe (loadText (full)), describe (state));
}

TEST_F (SettingsStoreFile, ReadsDefaultsWhenTheFileIsMissingOrAFolder)
{
    // No file yet, since nothing has created the "Core" folder, so load() must return defaults
    // without creating anything.
    EXPECT_EQ (describe (store.load()), describe (PersistentState {}));
    ASSERT_TRUE (store.file.createDirectory());
    EXPECT_EQ (describe (store.load()), describe (PersistentState {}));
    // A folder standing at the file's path also reads as defaults, and load() leaves that folder
    // in place.
    EXPECT_TRUE (store.file.isDirectory());
}

TEST_F (SettingsStoreFile, SaveCreatesTheMissingFoldersAndReplacesAStaleTemporaryFile)
{
    // Three folder levels that do not exist yet must be created by save itself.
    SettingsStore deepStore (folder.file ("a/b/c/settings.json"));
    // A temporary sibling with unrelated contents must be overwritten, not appended to. No trace
    // of it may remain after the rename.
    test::putBytes (test::tmpSibling (deepStore.file), "left over by a crash");
    ASSERT_TRUE (deepStore.save ({}));
    EXPECT_EQ (test::contentsOf (deepStore.file), defaultDocument);
    EXPECT_FALSE (test::tmpSibling (deepStore.file).exists());
}

} // namespace
} // namespace VORLIX
