#pragma once

#include "calendar/ContentMode.h"
#include "calendar/ThemeColours.h"
#include "persistence/Settings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace VORLIX
{

/** The controls of the settings panel and of the border-colour palette. They are children of the
    owner's component, placed in its coordinates, and shown only in their own mode. The panel turns
    what the user changes into new settings and hands them over; it applies nothing itself. */
class SettingsPanel
{
public:
    SettingsPanel();

    /** Adds the settings controls to `parent`, above its earlier children. */
    void addSettingsControlsTo (juce::Component& parent);
    /** Adds the palette's controls to `parent`, above its earlier children. */
    void addPaletteControlsTo (juce::Component& parent);

    /** Puts `current` into the controls without reporting anything back. */
    void show (const Settings& current);
    void applyTheme (const ThemeColours& colours);
    void setVisibleFor (ContentMode mode);
    void layout (int width, int height);
    /** The captions left of the sliders and of the week's choices, in the owner's paint. */
    void paintCaptions (juce::Graphics& g, juce::Colour text) const;

    std::function<void (Settings)> settingsChanged;
    std::function<void()> openPalette;
    std::function<void()> closePalette;

    juce::Label settingsTitleLabel;
    juce::Slider ghostScaleSlider;
    juce::Slider borderWidthSlider;
    juce::Slider labelFontSizeSlider;
    juce::ToggleButton borderToggle { "Border" };
    juce::ToggleButton labelToggle { "Label" };
    juce::ToggleButton animationToggle { "Animation" };
    juce::ToggleButton darkThemeToggle { "Dark theme" };
    juce::ToggleButton weekFromSundayToggle { "Sunday" };
    juce::ToggleButton weekFromMondayToggle { "Monday" };
    juce::TextButton borderColourButton { "Border Color" };
    juce::TextButton resetButton { "Reset Baseline" };
    juce::Label timingLabel;
    juce::Label paletteTitleLabel;
    juce::TextButton backButton { "Back" };
    std::array<juce::TextButton, 12> colourButtons;

private:
    void configureControls();
    void wireHandlers();
    bool reports() const;
    void controlChanged();
    void borderToggled();
    void labelToggled();
    void resetToBaseline();
    void colourChosen (std::size_t index);

    Settings settings;
    bool updating = false;

    JUCE_DECLARE_NON_COPYABLE (SettingsPanel)
};

} // namespace VORLIX
