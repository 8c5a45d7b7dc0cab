#pragma once

#include "persistence/Settings.h"

#include <juce_gui_basics/juce_gui_basics.h>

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

    void applyTo (juce::Label& label) const;
    void applyTo (juce::Slider& slider) const;
    void applyTo (juce::ToggleButton& toggle) const;
    /** A push button on the panel colour, lit in the accent colour while on. */
    void applyTo (juce::Button& button) const;
};

/** The window's plain labels: a font, an alignment, and presses that fall through to the content,
    so that the header title starts a window drag. */
void styleLabel (juce::Label& label, float fontHeight, juce::Justification justification);

} // namespace VORLIX
