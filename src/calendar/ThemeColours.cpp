/*
 * Derives the window's colour set from the dark-theme switch and the base colour, and writes it
 * into JUCE controls by colour ID. Fixed greys come in a dark and a light pair, while the accent
 * family keeps the base colour's RGB at fixed alphas. Callers build one set with from and pass it
 * to each applyTo, so a theme change means building the set again and reapplying it.
 */
#include "calendar/ThemeColours.h"

namespace VORLIX
{

ThemeColours ThemeColours::from (const Settings& s)
{
    const bool d = s.darkTheme;
    ThemeColours c;
    c.text = juce::Colour (d ? 0xFFFFFFFFu : 0xFF000000u);
    c.panel = juce::Colour (d ? 0xFF292929u : 0xFFE7E8EAu);
    c.muted = juce::Colour (d ? 0xFF69717Du : 0xFF777F89u);
    c.headerSeparator = juce::Colour (d ? 0xFF494949u : 0xFFD5D8DCu);
    c.memoSeparator = juce::Colour (d ? 0xFF353C47u : 0xFFD8DDE3u);
    c.sliderTextBox = juce::Colour (d ? 0xFF20252Du : 0xFFFFFFFFu);
    // withAlpha replaces the alpha rather than scaling it. A palette colour at 0xE6 therefore
    // gives an opaque accent, a 0xA6 outline and a 0x59 highlight.
    c.accent = s.baseColour.withAlpha (static_cast<juce::uint8> (0xFF));
    c.frameOutline = s.baseColour.withAlpha (static_cast<juce::uint8> (0xA6));
    c.textHighlight = s.baseColour.withAlpha (static_cast<juce::uint8> (0x59));
    // The slider background follows the theme's muted grey rather than the base colour.
    c.sliderBackground = c.muted.withAlpha (static_cast<juce::uint8> (0x4C));
    return c;
}

void ThemeColours::applyTo (juce::Label& label) const
{
    label.setColour (juce::Label::textColourId, text);
}

void ThemeColours::applyTo (juce::Slider& slider) const
{
    slider.setColour (juce::Slider::textBoxTextColourId, text);
    slider.setColour (juce::Slider::textBoxBackgroundColourId, sliderTextBox);
    slider.setColour (juce::Slider::textBoxOutlineColourId, muted);
    slider.setColour (juce::Slider::thumbColourId, accent);
    slider.setColour (juce::Slider::trackColourId, frameOutline);
    slider.setColour (juce::Slider::backgroundColourId, sliderBackground);
}

void ThemeColours::applyTo (juce::ToggleButton& toggle) const
{
    toggle.setColour (juce::ToggleButton::textColourId, text);
    toggle.setColour (juce::ToggleButton::tickColourId, accent);
    toggle.setColour (juce::ToggleButton::tickDisabledColourId, muted);
}

void ThemeColours::applyTo (juce::Button& button) const
{
    button.setColour (juce::TextButton::buttonColourId, panel);
    button.setColour (juce::TextButton::buttonOnColourId, accent);
    button.setColour (juce::TextButton::textColourOffId, text);
    button.setColour (juce::TextButton::textColourOnId, text);
}

void styleLabel (juce::Label& label, float fontHeight, juce::Justification justification)
{
    label.setFont (juce::Font (fontHeight, juce::Font::plain));
    label.setJustificationType (justification);
    // Since neither the label nor its children take clicks, a press reaches the component
    // underneath.
    label.setInterceptsMouseClicks (false, false);
}

} // namespace VORLIX
