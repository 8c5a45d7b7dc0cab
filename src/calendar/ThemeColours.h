#pragma once

#include "persistence/Settings.h"

#include <juce_graphics/juce_graphics.h>

namespace VORLIX
{

/** The window's colours as the theme derives them from the dark-theme switch and the base colour. */
struct ThemeColours
{
    juce::Colour text, panel, muted, headerSeparator, memoSeparator, sliderTextBox;
    juce::Colour accent, frameOutline, textHighlight, sliderBackground;
    juce::Colour editorText { 0xFF17191Du };
    juce::Colour editorBackground { 0xFFFFFFFFu };
    juce::Colour closePressed { 0xFFE14A55u };

    static ThemeColours from (const Settings& s);
};

} // namespace VORLIX
