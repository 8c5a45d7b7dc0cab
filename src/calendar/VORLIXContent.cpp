#include "calendar/VORLIXContent.h"
#include "calendar/GhostPainter.h"

#include "calendar/Palette.h"
#include "persistence/StartupManager.h"

#include <cmath>

namespace VORLIX
{

namespace
{
const juce::String savedText { "Saved automatically" };
const juce::String savingText { "Saving..." };
const juce::String saveFailedText { "Auto-save failed" };
// The framework's editor lays out its whole text at once, which for tens of megabytes freezes the
// window for many seconds; a memo beyond this many bytes is shown in part, read-only.
constexpr size_t largestEditableMemoBytes = 2 * 1024 * 1024;
constexpr int shownPartOfLongMemoChars = 64 * 1024;
constexpr int headerHeight = 42;

/** The window's colours as the theme derives them from the dark-theme switch and the base colour. */
struct ThemeColours
{
    juce::Colour text, panel, muted, headerSeparator, memoSeparator, sliderTextBox;
    juce::Colour accent, frameOutline, textHighlight, sliderBackground;
    juce::Colour editorText { 0xFF17191Du };
    juce::Colour editorBackground { 0xFFFFFFFFu };
    juce::Colour closePressed { 0xFFE14A55u };

    static ThemeColours from (const Settings& s)
    {
        const bool d = s.darkTheme;
        ThemeColours c;
        c.text = juce::Colour (d ? 0xFFFFFFFFu : 0xFF000000u);
        c.panel = juce::Colour (d ? 0xFF292929u : 0xFFE7E8EAu);
        c.muted = juce::Colour (d ? 0xFF69717Du : 0xFF777F89u);
        c.headerSeparator = juce::Colour (d ? 0xFF494949u : 0xFFD5D8DCu);
        c.memoSeparator = juce::Colour (d ? 0xFF353C47u : 0xFFD8DDE3u);
        c.sliderTextBox = juce::Colour (d ? 0xFF20252Du : 0xFFFFFFFFu);
        c.accent = s.baseColour.withAlpha (static_cast<juce::uint8> (0xFF));
        c.frameOutline = s.baseColour.withAlpha (static_cast<juce::uint8> (0xA6));
        c.textHighlight = s.baseColour.withAlpha (static_cast<juce::uint8> (0x59));
        c.sliderBackground = c.muted.withAlpha (static_cast<juce::uint8> (0x4C));
        return c;
    }
};

void styleLabel (juce::Label& label, float fontHeight, juce::Justification justification)
{
    label.setFont (juce::Font (fontHeight, juce::Font::plain));
    label.setJustificationType (justification);
    // Presses on a label fall through to the content, so the header title starts a window drag.
    label.setInterceptsMouseClicks (false, false);
}

void configureSlider (juce::Slider& slider, const juce::String& name, double minimum, double maximum, double step)
{
    slider.setName (name);
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 58, 22);
    slider.setRange (minimum, maximum, step);
}

template <typename Callback, typename... Args>
void callIfSet (const Callback& callback, Args&&... args)
{
    if (callback != nullptr)
        callback (std::forward<Args> (args)...);
}

bool inHalfOpen (int value, int start, int end) { return value >= start && value < end; }
} // namespace

//==============================================================================
VORLIXContent::VORLIXContent (const juce::File& memoFile)
    : memoStore (memoFile)
{
    pinButton.setClickingTogglesState (true);
    memoStore.load();
    memoFileReadsShown = memoStore.getFileReadCount();

    setOpaque (false);
    setWantsKeyboardFocus (true);

    addChildren();
    styleLabels();
    setFixedTexts();
    launchToggle.setToggleState (StartupManager::isLaunchAtStartupEnabled(), juce::dontSendNotification);

    const auto today = currentLocalDate();
    anchorMonth = { today.year, today.month, 1 };

    for (auto& grid : monthGrids)
    {
        grid.onDateSelected = [this] (CalendarDate date) { selectDate (date); };
        grid.hasMemo = [this] (CalendarDate date) { return memoStore.hasMemo (date); };
    }

    updateMonthGrids();
    configurePanelControls();
    wireHandlers();

    for (auto* child : getChildren())
        child->addMouseListener (this, true);

    setMode (ContentMode::application, Settings {});
}

VORLIXContent::~VORLIXContent()
{
    flushPendingSave();
    stopTimer(); // a failed last save would have scheduled a retry

    for (auto* child : getChildren())
        child->removeMouseListener (this);
}

void VORLIXContent::addChildren()
{
    for (auto* c : std::initializer_list<juce::Component*> { &titleLabel, &closeButton, &pinButton, &settingsButton,
                                                             &previousButton, &nextButton, &rangeLabel, &launchToggle,
                                                             &startupStatusLabel, &memoTitleLabel, &memoStatusLabel,
                                                             &settingsTitleLabel, &ghostScaleSlider,
                                                             &borderWidthSlider, &labelFontSizeSlider, &borderToggle,
                                                             &labelToggle, &animationToggle, &darkThemeToggle,
                                                             &borderColourButton, &resetButton, &timingLabel })
        addAndMakeVisible (c);

    for (auto& grid : monthGrids)
        addAndMakeVisible (grid);

    addAndMakeVisible (paletteTitleLabel);
    addAndMakeVisible (backButton);

    for (auto& button : colourButtons)
        addAndMakeVisible (button);
}

void VORLIXContent::styleLabels()
{
    styleLabel (titleLabel, 17.0f, juce::Justification::centredLeft);
    styleLabel (rangeLabel, 19.0f, juce::Justification::centred);
    styleLabel (startupStatusLabel, 13.0f, juce::Justification::centredRight);
    styleLabel (memoTitleLabel, 18.0f, juce::Justification::centredLeft);
    styleLabel (memoStatusLabel, 13.0f, juce::Justification::centredRight);
    styleLabel (settingsTitleLabel, 24.0f, juce::Justification::centredLeft);
    styleLabel (paletteTitleLabel, 24.0f, juce::Justification::centredLeft);
    styleLabel (timingLabel, 12.5f, juce::Justification::centredLeft);
}

void VORLIXContent::setFixedTexts()
{
    settingsTitleLabel.setText ("VORLIX Settings", juce::dontSendNotification);
    timingLabel.setText ("Production timing (fixed)   Hover 0.13s   Ghost 0.26s   Leave 0.20s", juce::dontSendNotification);
    paletteTitleLabel.setText ("Border Color - 12 colors", juce::dontSendNotification);
    memoStatusLabel.setText (savedText, juce::dontSendNotification);

    for (std::size_t i = 0; i < colourButtons.size(); ++i)
        colourButtons[i].setButtonText (juce::String (static_cast<int> (i) + 1));
}

void VORLIXContent::setMemoEditorShown (bool shown)
{
    // A text editor makes the framework poll the pointer for as long as it exists (10 times a
    // second, 50 once the pointer has moved), so it exists only while a memo is on show.
    if (! shown)
    {
        if (memoEditor != nullptr)
        {
            takeUnreportedEdit();
            memoEditor->removeMouseListener (this);
            memoEditor.reset();
        }
        return;
    }
    if (memoEditor != nullptr)
        return;

    memoEditor = std::make_unique<juce::TextEditor>();
    memoEditor->setMultiLine (true, true);
    memoEditor->setReturnKeyStartsNewLine (true);
    memoEditor->setScrollbarsShown (true);
    memoEditor->setPopupMenuEnabled (true);
    memoEditor->setFont (juce::Font (18.0f, juce::Font::plain));
    memoEditor->setTextToShowWhenEmpty ("Type or paste a memo for this date...", juce::Colour (0xFF8A8F98u));
    memoEditor->onTextChange = [this] { memoTextChanged(); };
    applyMemoEditorColours();
    addAndMakeVisible (*memoEditor);
    memoEditor->addMouseListener (this, true);
    resized();
    if (selectedDate.has_value())
        showMemoInEditor (memoStore.textFor (*selectedDate));
}

void VORLIXContent::configurePanelControls()
{
    configureSlider (ghostScaleSlider, "Ghost Scale", 0.1, 0.8, 0.01);
    configureSlider (borderWidthSlider, "Border Width", 1.0, 5.0, 0.1);
    configureSlider (labelFontSizeSlider, "Label Font Size", 8.0, 28.0, 1.0);

    for (std::size_t i = 0; i < colourButtons.size(); ++i)
        colourButtons[i].setColour (juce::TextButton::buttonColourId, paletteColour (i));
}

void VORLIXContent::wireHandlers()
{
    closeButton.onClick = [this] {
        flushPendingSave();
        callIfSet (actions.quit);
    };
    pinButton.onClick = [this] {
        if (! updatingControls)
            callIfSet (actions.pinnedChanged, pinButton.getToggleState());
    };
    settingsButton.onClick = [this] { settingsButtonClicked(); };
    previousButton.onClick = [this] { stepMonth (-1); };
    nextButton.onClick = [this] { stepMonth (1); };
    launchToggle.onClick = [this] { launchToggleClicked(); };

    for (auto* slider : { &ghostScaleSlider, &borderWidthSlider, &labelFontSizeSlider })
        slider->onValueChange = [this] { settingsControlChanged(); };

    animationToggle.onClick = [this] { settingsControlChanged(); };
    darkThemeToggle.onClick = [this] { settingsControlChanged(); };
    borderToggle.onClick = [this] { borderToggled(); };
    labelToggle.onClick = [this] { labelToggled(); };
    borderColourButton.onClick = [this] { callIfSet (actions.openPalette); };
    resetButton.onClick = [this] { resetToBaseline(); };
    backButton.onClick = [this] { callIfSet (actions.closePalette); };

    for (std::size_t i = 0; i < colourButtons.size(); ++i)
        colourButtons[i].onClick = [this, i] { paletteColourChosen (i); };
}

//==============================================================================
void VORLIXContent::setMode (ContentMode newMode, const Settings& incoming)
{
    mode = newMode;
    settings = incoming.normalised();

    {
        const juce::ScopedValueSetter<bool> guard (updatingControls, true);
        pushSettingsIntoControls();
    }

    applyTheme();
    updateHeader();
    setApplicationControlsVisible (mode == ContentMode::application);
    setSettingsControlsVisible (mode == ContentMode::settings);
    setPaletteControlsVisible (mode == ContentMode::palette);
    resized();
    repaint();
}

void VORLIXContent::pushSettingsIntoControls()
{
    ghostScaleSlider.setValue (settings.ghostScale, juce::dontSendNotification);
    borderWidthSlider.setValue (settings.borderWidth, juce::dontSendNotification);
    labelFontSizeSlider.setValue (settings.labelFontSize, juce::dontSendNotification);
    borderToggle.setToggleState (settings.borderEnabled, juce::dontSendNotification);
    labelToggle.setToggleState (settings.labelEnabled, juce::dontSendNotification);
    animationToggle.setToggleState (settings.animationEnabled, juce::dontSendNotification);
    darkThemeToggle.setToggleState (settings.darkTheme, juce::dontSendNotification);
    pinButton.setToggleState (settings.pinned, juce::dontSendNotification);
}

void VORLIXContent::applyMemoEditorColours()
{
    if (memoEditor == nullptr)
        return;
    const auto c = ThemeColours::from (settings);
    memoEditor->setColour (juce::TextEditor::textColourId, c.editorText);
    memoEditor->applyColourToAllText (c.editorText, true);
    memoEditor->setColour (juce::TextEditor::backgroundColourId, c.editorBackground);
    memoEditor->setColour (juce::TextEditor::outlineColourId, c.muted);
    memoEditor->setColour (juce::TextEditor::focusedOutlineColourId, c.accent);
    memoEditor->setColour (juce::TextEditor::highlightColourId, c.textHighlight);
}

void VORLIXContent::applyTheme()
{
    const auto c = ThemeColours::from (settings);

    for (auto* label : { &titleLabel, &rangeLabel, &startupStatusLabel, &memoTitleLabel, &memoStatusLabel,
                         &settingsTitleLabel, &timingLabel, &paletteTitleLabel })
        label->setColour (juce::Label::textColourId, c.text);

    applyMemoEditorColours();

    for (auto& grid : monthGrids)
    {
        grid.darkTheme = settings.darkTheme;
        grid.accentColour = c.accent;
        grid.repaint();
    }

    for (auto* slider : { &ghostScaleSlider, &borderWidthSlider, &labelFontSizeSlider })
    {
        slider->setColour (juce::Slider::textBoxTextColourId, c.text);
        slider->setColour (juce::Slider::textBoxBackgroundColourId, c.sliderTextBox);
        slider->setColour (juce::Slider::textBoxOutlineColourId, c.muted);
        slider->setColour (juce::Slider::thumbColourId, c.accent);
        slider->setColour (juce::Slider::trackColourId, c.frameOutline);
        slider->setColour (juce::Slider::backgroundColourId, c.sliderBackground);
    }

    for (auto* toggle : { &launchToggle, &borderToggle, &labelToggle, &animationToggle, &darkThemeToggle })
    {
        toggle->setColour (juce::ToggleButton::textColourId, c.text);
        toggle->setColour (juce::ToggleButton::tickColourId, c.accent);
        toggle->setColour (juce::ToggleButton::tickDisabledColourId, c.muted);
    }

    for (auto* button : std::initializer_list<juce::Button*> { &previousButton, &nextButton, &borderColourButton,
                                                               &resetButton, &backButton, &closeButton, &pinButton,
                                                               &settingsButton })
    {
        button->setColour (juce::TextButton::buttonColourId, c.panel);
        button->setColour (juce::TextButton::buttonOnColourId, c.accent);
        button->setColour (juce::TextButton::textColourOffId, c.text);
        button->setColour (juce::TextButton::textColourOnId, c.text);
    }

    closeButton.setColour (juce::TextButton::buttonOnColourId, c.closePressed);

    for (auto& button : colourButtons)
    {
        button.setColour (juce::TextButton::textColourOffId, c.text);
        button.setColour (juce::TextButton::textColourOnId, c.text);
        button.setColour (juce::TextButton::buttonOnColourId, c.accent);
    }
}

void VORLIXContent::updateHeader()
{
    const bool panelMode = mode == ContentMode::settings || mode == ContentMode::palette;
    const bool headerShown = mode == ContentMode::application || panelMode;

    for (auto* c : std::initializer_list<juce::Component*> { &titleLabel, &closeButton, &pinButton, &settingsButton })
        c->setVisible (headerShown);

    settingsButton.setToggleState (panelMode, juce::dontSendNotification);

    const char* title = mode == ContentMode::application ? "VORLIX Calendar 1.0.0"
                        : mode == ContentMode::settings  ? "VORLIX Settings 1.0.0"
                                                         : "Border Color";
    titleLabel.setText (title, juce::dontSendNotification);
}

void VORLIXContent::setApplicationControlsVisible (bool visible)
{
    for (auto* c : std::initializer_list<juce::Component*> { &previousButton, &nextButton, &rangeLabel, &launchToggle,
                                                             &startupStatusLabel })
        c->setVisible (visible);

    for (auto& grid : monthGrids)
        grid.setVisible (visible);

    const bool memoShown = visible && memoOpen;

    for (auto* c : std::initializer_list<juce::Component*> { &memoTitleLabel, &memoStatusLabel })
        c->setVisible (memoShown);
    setMemoEditorShown (memoShown);
}

void VORLIXContent::setSettingsControlsVisible (bool visible)
{
    for (auto* c : std::initializer_list<juce::Component*> { &settingsTitleLabel, &ghostScaleSlider, &borderWidthSlider,
                                                             &labelFontSizeSlider, &borderToggle, &labelToggle,
                                                             &animationToggle, &darkThemeToggle, &borderColourButton,
                                                             &resetButton, &timingLabel })
        c->setVisible (visible);
}

void VORLIXContent::setPaletteControlsVisible (bool visible)
{
    paletteTitleLabel.setVisible (visible);
    backButton.setVisible (visible);

    for (auto& button : colourButtons)
        button.setVisible (visible);
}

void VORLIXContent::showTransition (const juce::Image& image,
                                    float newSnapshotOpacity,
                                    float newBorderOpacity,
                                    const Settings& incoming,
                                    const juce::String& label)
{
    flushPendingSave();
    snapshot = image;
    snapshotOpacity = newSnapshotOpacity;
    borderOpacity = newBorderOpacity;
    ghostLabel = label;
    setMode (ContentMode::transition, incoming);
}

void VORLIXContent::setDesktopComposited (bool composited)
{
    if (composited == desktopComposited)
        return;
    desktopComposited = composited;
    repaint();
}

void VORLIXContent::showGhost (const Settings& incoming, const juce::String& label)
{
    flushPendingSave();
    snapshot = juce::Image();
    snapshotOpacity = 0.0f;
    borderOpacity = 1.0f;
    ghostLabel = label;
    setMode (ContentMode::ghost, incoming);
}

//==============================================================================
juce::Colour VORLIXContent::accentColour() const
{
    return ThemeColours::from (settings).accent;
}

juce::Colour VORLIXContent::ghostBorderColour() const
{
    // A negative or oversized factor from a caller must not wrap the alpha around.
    const auto alpha = std::lround (static_cast<double> (settings.baseColour.getAlpha()) * static_cast<double> (borderOpacity));
    return settings.baseColour.withAlpha (static_cast<juce::uint8> (juce::jlimit (0L, 255L, alpha)));
}

juce::Rectangle<int> VORLIXContent::ghostLabelHitBounds() const
{
    const juce::Font font (static_cast<float> (settings.labelFontSize), juce::Font::bold);
    const int w = getWidth();
    const int h = getHeight();
    const auto tw = static_cast<int> (std::lround (font.getStringWidthFloat (ghostLabel)));
    const auto fh = static_cast<int> (std::lround (font.getHeight()));
    const int bw = juce::jmax (1, juce::jmin (tw + 12, juce::jmax (0, w - 8)));
    const int bh = juce::jmax (1, juce::jmin (fh + 10, juce::jmax (0, h - 8)));
    return { w / 2 - bw / 2, h / 2 - bh / 2, bw, bh };
}

bool VORLIXContent::isInsideActiveHitArea (juce::Point<int> p) const
{
    if (p.x < 0 || p.y < 0 || p.x >= getWidth() || p.y >= getHeight())
        return false;

    if (mode == ContentMode::ghost && ! settings.borderEnabled)
        return settings.labelEnabled && ghostLabelHitBounds().contains (p);

    return true;
}

bool VORLIXContent::pointerIsInsideActiveHitArea() const
{
    const auto pointer = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
    return isInsideActiveHitArea (pointer - getScreenPosition());
}

bool VORLIXContent::hitTest (int x, int y)
{
    return isInsideActiveHitArea ({ x, y });
}

//==============================================================================
void VORLIXContent::paint (juce::Graphics& g)
{
    if (mode == ContentMode::transition || mode == ContentMode::ghost)
        paintPresentation (g);
    else
        paintFrame (g);
}

void VORLIXContent::paintFrame (juce::Graphics& g)
{
    const auto c = ThemeColours::from (settings);
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const juce::Rectangle<float> frame (1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f));

    // Where the desktop blends windows the corners outside the rounded frame stay clear; where it
    // cannot, clear pixels would show black, so the square corners take the panel colour instead.
    if (! desktopComposited)
        g.fillAll (c.panel);
    g.setColour (c.panel);
    g.fillRoundedRectangle (frame, 10.0f);
    g.setColour (c.frameOutline);
    g.drawRoundedRectangle (frame, 10.0f, 1.0f);
    g.setColour (c.headerSeparator);
    g.fillRect (1, headerHeight - 1, getWidth() - 2, 1);

    if (mode == ContentMode::settings)
        paintSliderCaptions (g);

    if (mode == ContentMode::application && memoOpen && memoEditor != nullptr)
    {
        g.setColour (c.memoSeparator);
        g.fillRect (memoEditor->getX(), memoTitleLabel.getY() - 7, memoEditor->getWidth(), 1);
    }
}

void VORLIXContent::paintSliderCaptions (juce::Graphics& g)
{
    g.setColour (ThemeColours::from (settings).text);
    g.setFont (juce::Font (13.0f, juce::Font::plain));

    for (auto* slider : { &ghostScaleSlider, &borderWidthSlider, &labelFontSizeSlider })
        g.drawText (slider->getName(),
                    juce::Rectangle<int> (slider->getX() - 160, slider->getY(), 150, slider->getHeight()),
                    juce::Justification::centredRight,
                    true);
}

void VORLIXContent::paintPresentation (juce::Graphics& g)
{
    GhostPainter::Frame frame;
    frame.bounds = getLocalBounds();
    frame.ghost = mode == ContentMode::ghost;
    frame.settings = settings;
    frame.snapshot = snapshot;
    frame.snapshotOpacity = snapshotOpacity;
    frame.borderColour = ghostBorderColour();
    frame.label = ghostLabel;
    frame.labelBox = ghostLabelHitBounds();
    frame.composited = desktopComposited;
    GhostPainter::paint (g, frame);
}

//==============================================================================
void VORLIXContent::resized()
{
    layoutHeader();
    layoutCalendarView();
    layoutPanels();
}

void VORLIXContent::layoutHeader()
{
    const int w = getWidth();
    titleLabel.setBounds (16, 5, juce::jmax (w, 238) - 158, 32);
    pinButton.setBounds (w - 130, 6, 34, 30);
    settingsButton.setBounds (w - 88, 6, 34, 30);
    closeButton.setBounds (w - 46, 6, 34, 30);
}

void VORLIXContent::layoutCalendarView()
{
    juce::Rectangle<int> body (22, 60, juce::jmax (getWidth() - 44, 0), juce::jmax (getHeight() - 78, 0));

    auto row = body.removeFromTop (50);
    const int rowHeight = row.getHeight();
    previousButton.setBounds (row.removeFromLeft (44).reduced (2));
    nextButton.setBounds (row.removeFromLeft (44).reduced (2));
    auto launchSlot = row.removeFromRight (210);
    launchToggle.setBounds (launchSlot.removeFromTop (juce::jmin (rowHeight, 28)));
    startupStatusLabel.setBounds (launchSlot);
    rangeLabel.setBounds (row.getX() + 8, row.getY(), juce::jmax (0, row.getWidth() - 16), rowHeight);

    body.removeFromTop (8);

    if (memoOpen)
    {
        auto memoArea = body.removeFromBottom (170);
        body.removeFromBottom (16);
        const auto title = memoArea.removeFromTop (32);
        memoTitleLabel.setBounds (title);
        memoStatusLabel.setBounds (title.getRight() - 190, title.getY(), 190, 32);
        memoArea.removeFromTop (5);

        // Every bounds change re-wraps the whole memo; while the editor is hidden (transition
        // frames resize the window on every tick) it waits for the layout that shows it again.
        if (memoEditor != nullptr)
            memoEditor->setBounds (memoArea);
    }

    const int gh = body.getHeight();
    const int cw = body.getWidth();
    // Kept at 0 or more: a negative share would push the grids above the body in a tiny window.
    const int rowH = juce::jmax (0, juce::jmin ((gh - 14) / 2, gh));
    const int colW = juce::jmax (0, juce::jmin ((cw - 16) / 2, cw));

    auto top = body.removeFromTop (rowH);
    body.removeFromTop (14);
    auto bottom = body;

    auto placeRow = [colW] (juce::Rectangle<int> r, MonthGrid& left, MonthGrid& right) {
        left.setBounds (r.removeFromLeft (colW));
        r.removeFromLeft (16);
        right.setBounds (r);
    };
    placeRow (top, monthGrids[0], monthGrids[1]);
    placeRow (bottom, monthGrids[2], monthGrids[3]);
}

void VORLIXContent::layoutPanels()
{
    const int w = getWidth();
    const int h = getHeight();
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
    timingLabel.setBounds (110, 456, w - 160, 26);

    paletteTitleLabel.setBounds (36, 60, w - 72, 42);
    backButton.setBounds (36, h - 58, 90, 32);
    const int cx = (w - 330) / 2;

    for (std::size_t i = 0; i < colourButtons.size(); ++i)
    {
        const int index = static_cast<int> (i);
        colourButtons[i].setBounds (cx + 86 * (index % 4), 130 + 86 * (index / 4), 72, 72);
    }
}

//==============================================================================
void VORLIXContent::updateMonthGrids()
{
    for (std::size_t i = 0; i < monthGrids.size(); ++i)
    {
        auto& grid = monthGrids[i];
        const auto shown = addMonths (anchorMonth, static_cast<int> (i) - 1);
        grid.year = shown.year;
        grid.month = shown.month;
        grid.repaint();
        grid.selectedDate = selectedDate;
        grid.repaint();
    }

    rangeLabel.setText (monthAndYearText (monthGrids[0].year, monthGrids[0].month) + "  -  "
                            + monthAndYearText (monthGrids[3].year, monthGrids[3].month),
                        juce::dontSendNotification);
    repaint();
}

void VORLIXContent::stepMonth (int delta)
{
    anchorMonth = addMonths (anchorMonth, delta);
    updateMonthGrids();
}

void VORLIXContent::settingsButtonClicked()
{
    if (mode == ContentMode::application)
        callIfSet (actions.openSettings);
    else if (mode == ContentMode::settings || mode == ContentMode::palette)
        callIfSet (actions.closeSettings);
}

void VORLIXContent::launchToggleClicked()
{
    const bool enabled = launchToggle.getToggleState();

    if (StartupManager::setLaunchAtStartup (enabled))
    {
        startupStatusLabel.setText (enabled ? "Starts as Ghost" : "", juce::dontSendNotification);
        return;
    }

    launchToggle.setToggleState (! enabled, juce::dontSendNotification);
    startupStatusLabel.setText ("Could not update startup setting", juce::dontSendNotification);
}

//==============================================================================
void VORLIXContent::flushPendingSave()
{
    takeUnreportedEdit();
    if (! saveSchedule.isPending())
        return;

    stopTimer();
    if (memoStore.save())
        saveSchedule.noteSaved();
    else
        saveSchedule.noteFailed (memoNow());

    showMemosReadAgain();
    showMemoStatus();
    scheduleMemoSave();
}

void VORLIXContent::showMemosReadAgain()
{
    // A file that could not be read at the start was read by this save: the days not edited since
    // show what it holds.
    if (memoStore.getFileReadCount() == memoFileReadsShown)
        return;
    memoFileReadsShown = memoStore.getFileReadCount();

    for (auto& grid : monthGrids)
        grid.repaint();
    if (memoEditor != nullptr && selectedDate.has_value() && memoEditor->getText() != memoStore.textFor (*selectedDate))
        showMemoInEditor (memoStore.textFor (*selectedDate));
}

void VORLIXContent::timerCallback()
{
    flushPendingSave();
}

double VORLIXContent::memoNow() const
{
    return memoClock != nullptr ? memoClock() : juce::Time::getMillisecondCounterHiRes();
}

void VORLIXContent::scheduleMemoSave()
{
    if (const auto wait = saveSchedule.millisecondsUntilDue (memoNow()))
        startTimer (*wait);
    else
        stopTimer();
}

void VORLIXContent::showMemoStatus()
{
    // A failure stays on show until a save succeeds: the user must not take a pending change for a
    // saved one. A file that may not be replaced fails every save, so it is announced at once.
    const bool failing = saveSchedule.lastSaveFailed() || memoStore.refusesToSave();
    const auto& text = failing ? saveFailedText : saveSchedule.isPending() ? savingText : savedText;
    memoStatusLabel.setText (text, juce::dontSendNotification);
}

void VORLIXContent::selectDate (CalendarDate date)
{
    flushPendingSave();

    if (selectedDate.has_value() && *selectedDate == date && memoOpen)
    {
        memoOpen = false;
        setApplicationControlsVisible (mode == ContentMode::application);
        resized();
        repaint();
        return;
    }

    selectedDate = date;
    memoOpen = true;
    memoTitleLabel.setText (longDateText (date), juce::dontSendNotification);
    showMemoStatus();
    updateMonthGrids();
    setApplicationControlsVisible (mode == ContentMode::application);
    resized();
    // The text goes in once the editor has its size: text given to an editor without one is laid
    // out twice, first at a width of nothing.
    showMemoInEditor (memoStore.textFor (date));
    if (memoEditor != nullptr)
        memoEditor->grabKeyboardFocus();
}

void VORLIXContent::showMemoInEditor (const juce::String& text)
{
    const juce::ScopedValueSetter<bool> guard (suppressTextChange, true);
    memoShownInPart = text.getNumBytesAsUTF8() > largestEditableMemoBytes;
    if (memoEditor == nullptr)
        return;
    memoEditor->setReadOnly (memoShownInPart);
    if (! memoShownInPart)
    {
        memoEditor->setText (text, false);
        return;
    }

    // Up to the last line break of the first part, so that no line is shown cut.
    auto part = text.substring (0, shownPartOfLongMemoChars);
    if (const auto lastBreak = part.lastIndexOfChar ('\n'); lastBreak > 0)
        part = part.substring (0, lastBreak + 1);
    const auto megabytes = (double) text.getNumBytesAsUTF8() / 1.0e6;
    memoEditor->setText ("This memo is too long to edit here (" + juce::String (megabytes, 1) + " MB). "
                            "Its first part is shown below, read-only; the whole memo is kept unchanged.\n\n"
                            + part,
                        false);
}

void VORLIXContent::takeUnreportedEdit()
{
    // The editor reports changes through a queued message, so a key press and a click on another
    // day can both be handled before the report arrives. Whatever the editor holds beyond the
    // store is an edit of the selected day and must reach the store before anything is flushed.
    if (suppressTextChange || memoShownInPart || ! memoOpen || memoEditor == nullptr || ! selectedDate.has_value()
        || ! isValidDate (*selectedDate))
        return;
    if (memoEditor->getText() != memoStore.textFor (*selectedDate))
        memoTextChanged();
}

void VORLIXContent::memoTextChanged()
{
    // A report that arrives after another day was loaded, or an edit that leaves the stored memo
    // as it was (white space only), changes nothing and so writes nothing.
    if (suppressTextChange || memoShownInPart || memoEditor == nullptr || ! selectedDate.has_value())
        return;
    if (! memoStore.setText (*selectedDate, memoEditor->getText()))
        return;

    const auto now = memoNow();
    saveSchedule.noteEdit (now);
    showMemoStatus();

    for (auto& grid : monthGrids)
        grid.repaint();

    if (saveSchedule.isDue (now))
        flushPendingSave();
    else
        scheduleMemoSave();
}

//==============================================================================
void VORLIXContent::settingsControlChanged()
{
    if (updatingControls || actions.settingsChanged == nullptr)
        return;

    Settings next = settings;
    next.ghostScale = ghostScaleSlider.getValue();
    next.borderWidth = borderWidthSlider.getValue();
    next.labelFontSize = labelFontSizeSlider.getValue();
    next.labelEnabled = labelToggle.getToggleState();
    next.borderEnabled = borderToggle.getToggleState() || ! labelToggle.getToggleState();
    next.animationEnabled = animationToggle.getToggleState();
    next.darkTheme = darkThemeToggle.getToggleState();
    // The slider ranges already match the settings' ranges; the hand-over clamps once more all the same.
    actions.settingsChanged (next.normalised());
}

void VORLIXContent::borderToggled()
{
    if (updatingControls || actions.settingsChanged == nullptr)
        return;

    Settings next = settings;
    next.borderEnabled = borderToggle.getToggleState();
    // Switching the border off switches the label on: a ghost always shows one of the two.
    next.labelEnabled = next.borderEnabled ? settings.labelEnabled : true;
    actions.settingsChanged (next.normalised());
}

void VORLIXContent::labelToggled()
{
    if (updatingControls || actions.settingsChanged == nullptr)
        return;

    Settings next = settings;
    next.labelEnabled = labelToggle.getToggleState();
    next.borderEnabled = next.labelEnabled ? settings.borderEnabled : true;
    actions.settingsChanged (next.normalised());
}

void VORLIXContent::resetToBaseline()
{
    if (actions.settingsChanged == nullptr)
        return;

    Settings baseline;
    baseline.pinned = settings.pinned;
    actions.settingsChanged (baseline);
}

void VORLIXContent::paletteColourChosen (std::size_t index)
{
    if (actions.settingsChanged == nullptr)
        return;

    Settings next = settings;
    next.baseColour = paletteColour (index);
    actions.settingsChanged (next);
}

//==============================================================================
void VORLIXContent::mouseEnter (const juce::MouseEvent& e)
{
    callIfSet (actions.pointerEntered, e.getScreenPosition());
}

void VORLIXContent::mouseMove (const juce::MouseEvent& e)
{
    if (mode == ContentMode::ghost)
        callIfSet (actions.pointerEntered, e.getScreenPosition());
}

void VORLIXContent::mouseExit (const juce::MouseEvent&)
{
    if (! pointerIsInsideActiveHitArea())
        callIfSet (actions.pointerLeft);
}

void VORLIXContent::mouseDown (const juce::MouseEvent& e)
{
    if (mode == ContentMode::ghost && e.mods.isShiftDown())
    {
        startWindowDrag (e);
        return;
    }

    if (mode == ContentMode::transition || mode == ContentMode::ghost)
    {
        dragging = false;
        return;
    }

    if (pressStartsHeaderDrag (e.getEventRelativeTo (this).position.roundToInt()))
        startWindowDrag (e);
    else
        dragging = false;
}

bool VORLIXContent::pressStartsHeaderDrag (juce::Point<int> p) const
{
    const int w = getWidth();

    if (! inHalfOpen (p.x, 0, w) || ! inHalfOpen (p.y, 0, headerHeight))
        return false;

    if (! inHalfOpen (p.y, 6, 36))
        return true;

    return ! (inHalfOpen (p.x, w - 130, w - 96) || inHalfOpen (p.x, w - 88, w - 54) || inHalfOpen (p.x, w - 46, w - 12));
}

void VORLIXContent::startWindowDrag (const juce::MouseEvent& e)
{
    dragging = true;
    callIfSet (actions.moveStarted);
    dragger.startDraggingComponent (getTopLevelComponent(), e);
}

void VORLIXContent::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        dragger.dragComponent (getTopLevelComponent(), e, nullptr);
}

void VORLIXContent::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;

    dragging = false;
    callIfSet (actions.moveEnded);
}

void VORLIXContent::focusGained (FocusChangeType)
{
    // A click on a day of an inactive window opens the memo before the window itself has the
    // focus, so the editor's own request is lost; when the window's focus arrives, it goes on to
    // the open memo instead of staying here, where typed text would go nowhere.
    if (mode == ContentMode::application && memoOpen && memoEditor != nullptr && memoEditor->isShowing())
        memoEditor->grabKeyboardFocus();
}

//==============================================================================
bool VORLIXContent::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const auto character = key.getTextCharacter();
    // X11 reports the character of ctrl+G as the control code 7, with the letter in the key code.
    const bool isG = character == 'g' || (character == 0x07 && (key.getKeyCode() == 'g' || key.getKeyCode() == 'G'));

    if (! (mods.isShiftDown() && (mods.isCommandDown() || mods.isCtrlDown()) && isG))
        return false;

    callIfSet (actions.ghostAll);
    return true;
}

} // namespace VORLIX
