#pragma once

#include "persistence/DisplayInfo.h"
#include "persistence/PersistentState.h"

namespace VORLIX
{

/** Reads and writes one application's settings file. Keeps no cache: every save writes it whole. */
class SettingsStore
{
public:
    explicit SettingsStore (juce::File settingsFile);

    /** Never fails: whatever cannot be read becomes its default, value by value. Normalised. */
    PersistentState load() const;

    /** Writes the whole document through a ".tmp" sibling. True when the file now holds it. */
    bool save (const PersistentState& state) const;

    /** The one-line document that save writes. */
    static juce::String toJson (const PersistentState& state);

    static SavedPlacement placementFromVar (const juce::var& v);
    static juce::var placementToVar (const SavedPlacement& placement);

    /** Brings a saved placement back onto the framework's current displays. */
    static juce::Rectangle<int> recoverToDisplays (const SavedPlacement& placement, juce::Rectangle<int> fallback);

    /** The same rule against a given display list. */
    static juce::Rectangle<int> recoverToDisplays (const SavedPlacement& placement,
                                                   juce::Rectangle<int> fallback,
                                                   const DisplayList& displays);

    const juce::File file;
};

} // namespace VORLIX
