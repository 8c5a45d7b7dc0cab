/*
 * Builds, wires, shows and lays out the settings and palette controls that the owner hosts, and
 * turns each user change into a new Settings value handed to settingsChanged. The owner calls show
 * with its current settings, which replaces the panel's copy and fills the controls without
 * reporting back. Each handler builds the next value from that copy plus the state of the controls
 * and hands it over. The copy changes only when the owner calls show again, so fields without a
 * control, such as pinned and baseColour, pass through unchanged.
 */
#include "calendar/SettingsPanel.h"

#include "calendar/Palette.h"

namespace VORLIX
{

namespace
{
// Gives each slider the same look: a horizontal track with an editable 58 by 22 text box on its
// left. The name set here is also the caption that paintCaptions draws.
void configureSlider (juce::Slider& slider, const juce::String& name, double minimum, double maximum, double step)
{
    slider.setName (name);
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 58, 22);
    slider.setRange (minimum, maximum, step);
}
} // namespace

SettingsPanel::SettingsPanel()
{
    // Styling comes before wiring, so nothing done while configuring the controls can reach a
    // handler, since none is assigned yet.
    configureControls();
    wireHandlers();
}

void SettingsPanel::configureControls()
{
    styleLabel (settingsTitleLabel, 24.0f, juce::Justification::centredLeft);
    styleLabel (paletteTitleLabel, 24.0f, juce::Justification::centredLeft);
    styleLabel (timingLabel, 12.5f, juce::Justification::centredLeft);
    settingsTitleLabel.setText ("VORLIX Settings", juce::dontSendNotification);
    timingLabel.setText ("Production timing (fixed)   Hover 0.13s   Ghost 0.26s   Leave 0.20s", juce::dontSendNotification);
    paletteTitleLabel.setText ("Border Color - 12 colors", juce::dontSendNotification);

    configureSlider (ghostScaleSlider, "Ghost Scale", 0.1, 0.8, 0.01);
    configureSlider (borderWidthSlider, "Border Width", 1.0, 5.0, 0.1);
    configureSlider (labelFontSizeSlider, "Label Font Size", 8.0, 28.0, 1.0);

    // Both week choices share radio group 1, so turning one on turns the other off.
    constexpr int weekStartGroup = 1;
    weekFromSundayToggle.setRadioGroupId (weekStartGroup, juce::dontSendNotification);
    weekFromMondayToggle.setRadioGroupId (weekStartGroup, juce::dontSendNotification);

    // The buttons are labelled 1 to 12 but filled with the palette entry at index 0 to 11;
    // colourChosen receives that same index.
    for (std::size_t i = 0; i < colourButtons.size(); ++i)
    {
        colourButtons[i].setButtonText (juce::String (static_cast<int> (i) + 1));
        colourButtons[i].setColour (juce::TextButton::buttonColourId, paletteColour (i));
    }
}

void SettingsPanel::wireHandlers()
{
    // The sliders and the plain toggles all go through controlChanged, which reads every control
    // again rather than only the one that moved.
    for (auto* slider : { &ghostScaleSlider, &borderWidthSlider, &labelFontSizeSlider })
        slider->onValueChange = [this] { controlChanged(); };

    animationToggle.onClick = [this] { controlChanged(); };
    darkThemeToggle.onClick = [this] { controlChanged(); };
    // The group switches the other choice off with a click message of its own: only the choice
    // that ends up on reports.
    for (auto* toggle : { &weekFromSundayToggle, &weekFromMondayToggle })
        toggle->onClick = [this, toggle] {
            if (toggle->getToggleState())
                controlChanged();
        };
    // Border and Label have their own handlers because switching either one off forces the other
    // on.
    borderToggle.onClick = [this] { borderToggled(); };
    labelToggle.onClick = [this] { labelToggled(); };
    // Opening and closing the palette is left to the owner; the panel switches no mode itself.
    borderColourButton.onClick = [this] {
        if (openPalette != nullptr)
            openPalette();
    };
    resetButton.onClick = [this] { resetToBaseline(); };
    backButton.onClick = [this] {
        if (closePalette != nullptr)
            closePalette();
    };

    // Each lambda captures its own index by value, so button i always reports i.
    for (std::size_t i = 0; i < colourButtons.size(); ++i)
        colourButtons[i].onClick = [this, i] { colourChosen (i); };
}

// This list and the one in setVisibleFor must name the same thirteen controls. Otherwise a control
// would be added but never hidden, or hidden but never added.
void SettingsPanel::addSettingsControlsTo (juce::Component& parent)
{
    for (auto* c : std::initializer_list<juce::Component*> { &settingsTitleLabel, &ghostScaleSlider, &borderWidthSlider,
                                                             &labelFontSizeSlider, &borderToggle, &labelToggle,
                                                             &animationToggle, &darkThemeToggle, &weekFromSundayToggle,
                                                             &weekFromMondayToggle, &borderColourButton, &resetButton,
                                                             &timingLabel })
        parent.addAndMakeVisible (c);
}

void SettingsPanel::addPaletteControlsTo (juce::Component& parent)
{
    parent.addAndMakeVisible (paletteTitleLabel);
    parent.addAndMakeVisible (backButton);

    for (auto& button : colourButtons)
        parent.addAndMakeVisible (button);
}

//==============================================================================
void SettingsPanel::show (const Settings& current)
{
    // The guard keeps updating true until return, so any handler fired while the controls are
    // filled reports nothing. The copy is replaced first, so later reports start from the new
    // settings.
    const juce::ScopedValueSetter<bool> guard (updating, true);
    settings = current;
    ghostScaleSlider.setValue (settings.ghostScale, juce::dontSendNotification);
    borderWidthSlider.setValue (settings.borderWidth, juce::dontSendNotification);
    labelFontSizeSlider.setValue (settings.labelFontSize, juce::dontSendNotification);
    borderToggle.setToggleState (settings.borderEnabled, juce::dontSendNotification);
    labelToggle.setToggleState (settings.labelEnabled, juce::dontSendNotification);
    animationToggle.setToggleState (settings.animationEnabled, juce::dontSendNotification);
    darkThemeToggle.setToggleState (settings.darkTheme, juce::dontSendNotification);
    // A firstDayOfWeek of neither 0 nor 1 would leave both choices off, and controlChanged would
    // then report Sunday.
    weekFromSundayToggle.setToggleState (settings.firstDayOfWeek == 0, juce::dontSendNotification);
    weekFromMondayToggle.setToggleState (settings.firstDayOfWeek == 1, juce::dontSendNotification);
}

void SettingsPanel::applyTheme (const ThemeColours& c)
{
    // The palette buttons are left out of the general button colours. They keep the fill from
    // configureControls and take only the text and lit colours, so the twelve choices look the
    // same in either theme.
    for (auto* label : { &settingsTitleLabel, &timingLabel, &paletteTitleLabel })
        c.applyTo (*label);

    for (auto* slider : { &ghostScaleSlider, &borderWidthSlider, &labelFontSizeSlider })
        c.applyTo (*slider);

    for (auto* toggle : { &borderToggle, &labelToggle, &animationToggle, &darkThemeToggle, &weekFromSundayToggle,
                          &weekFromMondayToggle })
        c.applyTo (*toggle);

    for (auto* button : { &borderColourButton, &resetButton, &backButton })
        c.applyTo (*button);

    for (auto& button : colourButtons)
    {
        button.setColour (juce::TextButton::textColourOffId, c.text);
        button.setColour (juce::TextButton::textColourOnId, c.text);
        button.setColour (juce::TextButton::buttonOnColourId, c.accent);
    }
}

void SettingsPanel::setVisibleFor (ContentMode mode)
{
    // Settings and palette controls never show together, and every other mode hides both sets.
    const bool settingsShown = mode == ContentMode::settings;
    for (auto* c : std::initializer_list<juce::Component*> { &settingsTitleLabel, &ghostScaleSlider, &borderWidthSlider,
                                                             &labelFontSizeSlider, &borderToggle, &labelToggle,
                                                             &animationToggle, &darkThemeToggle, &weekFromSundayToggle,
                                                             &weekFromMondayToggle, &borderColourButton, &resetButton,
                                                             &timingLabel })
        c->setVisible (settingsShown);

    const bool paletteShown = mode == ContentMode::palette;
    paletteTitleLabel.setVisible (paletteShown);
    backButton.setVisible (paletteShown);

    for (auto& button : colourButtons)
        button.setVisible (paletteShown);
}

void SettingsPanel::layout (int w, int h)
{
    // The slider column always ends 52 pixels from the right edge and is min(w, 600) - 300 wide.
    // At w = 600 it spans 248 to 548; at w = 800 it is still 300 wide but starts at 448; at w =
    // 500 it is 200 wide from 248.
    const int sw = juce::jmin (w, 600) - 300;
    const int sx = w - juce::jmin (w, 600) + 248;

    settingsTitleLabel.setBounds (36, 60, w - 72, 42);
    ghostScaleSlider.setBounds (sx, 130, sw, 34);
    borderWidthSlider.setBounds (sx, 194, sw, 34);
    labelFontSizeSlider.setBounds (sx, 258, sw, 34);
    borderToggle.setBounds (110, 334, 92, 28);
    labelToggle.setBounds (220, 334, 82, 28);
    animationToggle.setBounds (320, 334, 110, 28);
    darkThemeToggle.setBounds (445, 334, 120, 28);
    borderColourButton.setBounds (110, 390, 130, 32);
    resetButton.setBounds (260, 390, 140, 32);
    // The week row lines up with the sliders: caption on the left, choices in the sliders' column.
    weekFromSundayToggle.setBounds (sx, 446, 100, 28);
    weekFromMondayToggle.setBounds (sx + 110, 446, 100, 28);
    timingLabel.setBounds (110, 506, w - 160, 26);

    paletteTitleLabel.setBounds (36, 60, w - 72, 42);
    backButton.setBounds (36, h - 58, 90, 32);
    // Four 72-pixel buttons at an 86-pixel pitch make a row 3 × 86 + 72 = 330 wide, which cx
    // centres. Index 5 lands in column 1 of row 1, at (cx + 86, 216).
    const int cx = (w - 330) / 2;

    for (std::size_t i = 0; i < colourButtons.size(); ++i)
    {
        const int index = static_cast<int> (i);
        colourButtons[i].setBounds (cx + 86 * (index % 4), 130 + 86 * (index / 4), 72, 72);
    }
}

void SettingsPanel::paintCaptions (juce::Graphics& g, juce::Colour text) const
{
    g.setColour (text);
    g.setFont (juce::Font (13.0f, juce::Font::plain));

    // Each caption sits in a 150-pixel box ending 10 pixels left of its control, right-aligned and
    // level with it, so the captions follow wherever layout last placed the controls.
    const auto caption = [&g] (const juce::String& name, const juce::Component& control) {
        g.drawText (name,
                    juce::Rectangle<int> (control.getX() - 160, control.getY(), 150, control.getHeight()),
                    juce::Justification::centredRight,
                    true);
    };

    for (auto* slider : { &ghostScaleSlider, &borderWidthSlider, &labelFontSizeSlider })
        caption (slider->getName(), *slider);
    // The week caption takes its place from the Sunday choice, which layout puts in the sliders'
    // column.
    caption ("Week starts on", weekFromSundayToggle);
}

//==============================================================================
bool SettingsPanel::reports() const
{
    // Handlers stay silent while show fills the controls, and also while nobody listens.
    return ! updating && settingsChanged != nullptr;
}

void SettingsPanel::controlChanged()
{
    if (! reports())
        return;

    // Starting from the copy carries every field that has no control here into the report.
    Settings next = settings;
    next.ghostScale = ghostScaleSlider.getValue();
    next.borderWidth = borderWidthSlider.getValue();
    next.labelFontSize = labelFontSizeSlider.getValue();
    next.labelEnabled = labelToggle.getToggleState();
    // With both Border and Label off, the border is reported as on.
    next.borderEnabled = borderToggle.getToggleState() || ! labelToggle.getToggleState();
    next.animationEnabled = animationToggle.getToggleState();
    next.darkTheme = darkThemeToggle.getToggleState();
    // Only Monday is tested, so with neither choice on the week starts on Sunday.
    next.firstDayOfWeek = weekFromMondayToggle.getToggleState() ? 1 : 0;
    // The slider ranges already match the settings' ranges; the hand-over clamps once more all the same.
    settingsChanged (next.normalised());
}

void SettingsPanel::borderToggled()
{
    if (! reports())
        return;

    Settings next = settings;
    next.borderEnabled = borderToggle.getToggleState();
    // Switching the border off switches the label on: a ghost always shows one of the two.
    next.labelEnabled = next.borderEnabled ? settings.labelEnabled : true;
    settingsChanged (next.normalised());
}

void SettingsPanel::labelToggled()
{
    if (! reports())
        return;

    Settings next = settings;
    next.labelEnabled = labelToggle.getToggleState();
    // Switching the label off switches the border on; switching it on leaves the border as it was.
    next.borderEnabled = next.labelEnabled ? settings.borderEnabled : true;
    settingsChanged (next.normalised());
}

void SettingsPanel::resetToBaseline()
{
    if (settingsChanged == nullptr)
        return;

    // Every field takes its default except pinned, which the reset keeps.
    Settings baseline;
    baseline.pinned = settings.pinned;
    settingsChanged (baseline);
}

void SettingsPanel::colourChosen (std::size_t index)
{
    if (settingsChanged == nullptr)
        return;

    Settings next = settings;
    // The chosen colour is reported as it stands, with the palette's alpha of 0xE6, and is not
    // normalised.
    next.baseColour = paletteColour (index);
    settingsChanged (next);
}

} // namespace VORLIX
