/*
 * Checks how the content turns Settings into control states and back. setMode pushes normalised
 * settings into sliders and toggles without reporting. After that, each slider, toggle, reset and
 * colour button hands a whole Settings to actions.settingsChanged, built from the controls and the
 * stored settings. The content adopts none of it until the owner calls setMode again. Further
 * tests cover which children each mode shows, which children take the pointer, the fixed texts and
 * slider ranges, and how theme and base colour reach each child.
 */
#include "calendar/Palette.h"
#include "calendar/VORLIXContent.h"

#include "ComponentTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace VORLIX
{
namespace
{
using calendartest::click;
using calendartest::ScratchFolder;

class ContentPanelTest : public testing::Test
{
protected:
    ContentPanelTest()
    {
        content.setSize (640, 700);
        // Each report lands in handedOn in the order the controls sent it.
        content.actions.settingsChanged = [this] (Settings s) { handedOn.push_back (s); };
    }

    // Plays the owner handing settings back, which is the only way the content takes them on.
    void present (ContentMode mode, const Settings& s) { content.setMode (mode, s); }

    // Valid only once a report exists, because back() on an empty vector is undefined. Several
    // tests assert the count first.
    const Settings& last() const { return handedOn.back(); }

    ScratchFolder folder;
    VORLIXContent content { folder.file ("memos.json") };
    std::vector<Settings> handedOn;
};

//==============================================================================
TEST_F (ContentPanelTest, SetModePushesNormalisedSettingsIntoTheControlsSilently)
{
    // Each slider value lies outside its range as checked in FixedTextsAndNames, and border and
    // label are both off.
    Settings s;
    s.ghostScale = 0.9;
    s.borderWidth = 0.2;
    s.labelFontSize = 40.0;
    s.borderEnabled = false;
    s.labelEnabled = false;
    s.animationEnabled = false;
    s.darkTheme = false;
    s.pinned = true;

    for (const auto mode : { ContentMode::settings, ContentMode::application, ContentMode::palette, ContentMode::ghost,
                             ContentMode::transition })
    {
        present (mode, s);
        // The values are clamped to the slider ranges: 0.9 to 0.8, 0.2 to 1.0 and 40 to 28. Border
        // and label may not both be off, so the border comes back on, and getSettings shows the
        // same normalised values.
        EXPECT_DOUBLE_EQ (content.ghostScaleSlider.getValue(), 0.8);
        EXPECT_DOUBLE_EQ (content.borderWidthSlider.getValue(), 1.0);
        EXPECT_DOUBLE_EQ (content.labelFontSizeSlider.getValue(), 28.0);
        EXPECT_TRUE (content.borderToggle.getToggleState()) << "normalisation switches the border back on";
        EXPECT_FALSE (content.labelToggle.getToggleState());
        EXPECT_FALSE (content.animationToggle.getToggleState());
        EXPECT_FALSE (content.darkThemeToggle.getToggleState());
        EXPECT_TRUE (content.pinButton.getToggleState());
        EXPECT_DOUBLE_EQ (content.getSettings().ghostScale, 0.8);
        EXPECT_TRUE (content.getSettings().borderEnabled);

        // Defaults are pushed too, in every mode: ghost scale 0.5 and the dark theme on.
        present (mode, Settings {});
        EXPECT_DOUBLE_EQ (content.ghostScaleSlider.getValue(), 0.5);
        EXPECT_TRUE (content.darkThemeToggle.getToggleState());
    }

    EXPECT_TRUE (handedOn.empty()) << handedOn.size() << " settingsChanged calls during setMode";
}

TEST_F (ContentPanelTest, SlidersHandOnClampedValuesAndTheOtherControlsStates)
{
    Settings stored;
    stored.pinned = true;
    stored.baseColour = juce::Colour (0xE6FF8C29u);
    stored.labelFontSize = 15.0;
    present (ContentMode::settings, stored);

    // A synchronous notification reports at once, clamped to the slider's 0.8. The border width is
    // the slider's default of 2.0, while the label font size, pin and colour come from the stored
    // settings.
    content.ghostScaleSlider.setValue (0.95, juce::sendNotificationSync); // as if typed into the text box
    ASSERT_EQ (handedOn.size(), 1u);
    EXPECT_DOUBLE_EQ (last().ghostScale, 0.8);
    EXPECT_DOUBLE_EQ (last().borderWidth, 2.0);
    EXPECT_DOUBLE_EQ (last().labelFontSize, 15.0);
    EXPECT_TRUE (last().pinned);
    EXPECT_EQ (last().baseColour.getARGB(), 0xE6FF8C29u);

    content.borderWidthSlider.setValue (3.7, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (last().borderWidth, 3.7);
    EXPECT_DOUBLE_EQ (last().ghostScale, 0.8) << "read from the slider, not from the stored settings";

    // Both toggles start on here, so each click turns one off. Two slider reports and two clicks
    // make four.
    click (content.animationToggle);
    EXPECT_FALSE (last().animationEnabled);
    click (content.darkThemeToggle);
    EXPECT_FALSE (last().darkTheme);
    EXPECT_EQ (last().colorSaturation, 1.0);
    EXPECT_EQ (last().colorBrightness, 1.0);
    EXPECT_EQ (handedOn.size(), 4u);
}

TEST_F (ContentPanelTest, BorderAndLabelTogglesKeepOneOfTheTwoOn)
{
    struct Case { bool border, label; bool clickBorder; bool handedBorder, handedLabel; const char* what; };
    // Each row gives the stored border and label, which toggle is clicked and the expected report.
    // A click flips its toggle, and when that would leave both off, the other one is switched on,
    // as in the second and third rows.
    const Case cases[] = {
        { true, true, false, true, false, "label off with border on" },
        { false, true, false, true, false, "label off with border off turns the border on" },
        { true, false, true, false, true, "border off with label off turns the label on" },
        { true, true, true, false, true, "border off with label on" },
        { false, true, true, true, true, "border on keeps the stored label" },
        { true, false, false, true, true, "label on keeps the stored border" },
    };

    for (const auto& c : cases)
    {
        Settings stored;
        stored.borderEnabled = c.border;
        stored.labelEnabled = c.label;
        stored.ghostScale = 0.33;
        stored.pinned = true;
        present (ContentMode::settings, stored);
        // A slider moved without notification must not leak into the toggle handlers.
        content.ghostScaleSlider.setValue (0.7, juce::dontSendNotification);
        // Cleared so that only the click's report is counted.
        handedOn.clear();

        click (c.clickBorder ? content.borderToggle : content.labelToggle);
        ASSERT_EQ (handedOn.size(), 1u) << c.what;
        EXPECT_EQ (last().borderEnabled, c.handedBorder) << c.what;
        EXPECT_EQ (last().labelEnabled, c.handedLabel) << c.what;
        EXPECT_DOUBLE_EQ (last().ghostScale, 0.33) << c.what;
        EXPECT_TRUE (last().pinned) << c.what;
    }
}

TEST_F (ContentPanelTest, ResetBaselineKeepsOnlyThePin)
{
    // Run with both pin states to show that the pin is carried through while everything else
    // returns to its default.
    for (const bool pinned : { true, false })
    {
        Settings stored;
        stored.ghostScale = 0.7;
        stored.borderWidth = 4.0;
        stored.borderEnabled = false;
        stored.labelFontSize = 22.0;
        stored.animationEnabled = false;
        stored.darkTheme = false;
        stored.pinned = pinned;
        stored.baseColour = juce::Colour (0xE6141414u);
        present (ContentMode::settings, stored);
        handedOn.clear();

        click (content.resetButton);
        ASSERT_EQ (handedOn.size(), 1u);
        const auto& s = last();
        // The defaults are ghost scale 0.5, border width 2.0, both border and label on, font size
        // 12, animation and dark theme on. The base colour matches what getSettings shows for
        // Settings {} in the owner-less test.
        EXPECT_DOUBLE_EQ (s.ghostScale, 0.5);
        EXPECT_DOUBLE_EQ (s.borderWidth, 2.0);
        EXPECT_TRUE (s.borderEnabled);
        EXPECT_TRUE (s.labelEnabled);
        EXPECT_DOUBLE_EQ (s.labelFontSize, 12.0);
        EXPECT_TRUE (s.animationEnabled);
        EXPECT_TRUE (s.darkTheme);
        EXPECT_EQ (s.pinned, pinned);
        EXPECT_EQ (s.baseColour.getARGB(), 0xE659C7FFu);
    }
}

TEST_F (ContentPanelTest, ColourButtonsHandOnTheColourTheyShowKeepingTheRest)
{
    Settings stored;
    stored.ghostScale = 0.25;
    stored.darkTheme = false;

    std::vector<juce::uint32> chosen;
    for (std::size_t i = 0; i < 12; ++i)
    {
        // Presented afresh for each button, because the content never takes on the colour the
        // previous click reported.
        present (ContentMode::palette, stored);
        handedOn.clear();
        // Buttons are labelled 1 to 12, one more than their index.
        EXPECT_EQ (content.colourButtons[i].getButtonText(), juce::String (static_cast<int> (i) + 1));
        const auto shown = content.colourButtons[i].findColour (juce::TextButton::buttonColourId).getARGB();

        click (content.colourButtons[i]);
        ASSERT_EQ (handedOn.size(), 1u) << "button " << i + 1;
        EXPECT_EQ (last().baseColour.getARGB(), shown) << "button " << i + 1 << " hands on the colour it shows";
        // The top byte of the ARGB value is the alpha, 0xE6 for every swatch.
        EXPECT_EQ (shown >> 24, 0xE6u) << "button " << i + 1 << ": never fully opaque";
        EXPECT_DOUBLE_EQ (last().ghostScale, 0.25);
        EXPECT_FALSE (last().darkTheme);
        chosen.push_back (last().baseColour.getARGB());
    }

    // A set drops duplicates, so twelve entries means no two buttons share a colour.
    EXPECT_EQ (std::set<juce::uint32> (chosen.begin(), chosen.end()).size(), 12u) << "twelve different colours";
    EXPECT_EQ (chosen[4], 0xE6FF4040u) << "button 5 is the red one";
    EXPECT_EQ (chosen[9], Settings {}.baseColour.getARGB()) << "button 10 is the default colour";
}

TEST_F (ContentPanelTest, WithoutAnOwnerTheControlsAreInert)
{
    // With the actions emptied, no click or slider change has anyone to report to, and none may
    // throw or change the content.
    content.actions = {};
    present (ContentMode::settings, Settings {});
    click (content.borderToggle);
    click (content.labelToggle);
    click (content.resetButton);
    content.ghostScaleSlider.setValue (0.2, juce::sendNotificationSync);
    present (ContentMode::palette, Settings {});
    click (content.colourButtons[0]);
    // getSettings still holds the Settings {} from the last present, with its default colour and
    // ghost scale.
    EXPECT_EQ (content.getSettings().baseColour.getARGB(), 0xE659C7FFu) << "nothing is adopted without setMode";
    EXPECT_DOUBLE_EQ (content.getSettings().ghostScale, 0.5);
}

//==============================================================================
TEST_F (ContentPanelTest, ModesShowTheirOwnChildrenAndTitle)
{
    // Each row gives a mode, its title text, which groups of children are visible and whether the
    // gear shows as on. Transition and ghost follow palette in the table and expect its title
    // still in their hidden header.
    struct Case { ContentMode mode; const char* title; bool header, calendar, settingsPanel, palettePanel, gearOn; };
    const Case cases[] = {
        { ContentMode::application, "VORLIX Calendar 1.0.0", true, true, false, false, false },
        { ContentMode::settings, "VORLIX Settings 1.0.0", true, false, true, false, true },
        { ContentMode::palette, "Border Color", true, false, false, true, true },
        { ContentMode::transition, "Border Color", false, false, false, false, false },
        { ContentMode::ghost, "Border Color", false, false, false, false, false },
    };

    // The memo is opened first, so the memo title, status and editor belong to the calendar group
    // shown in the application mode.
    content.selectDate ({ 2026, 3, 7 }); // memo area open: it follows the calendar view

    for (const auto& c : cases)
    {
        present (c.mode, Settings {});
        const auto mode = static_cast<int> (c.mode);
        EXPECT_EQ (content.getMode(), c.mode);
        EXPECT_EQ (content.titleLabel.getText(), c.title) << mode;
        EXPECT_EQ (content.settingsButton.getToggleState(), c.gearOn) << mode;

        for (auto* h : std::initializer_list<juce::Component*> { &content.titleLabel, &content.closeButton, &content.pinButton, &content.settingsButton })
            EXPECT_EQ (h->isVisible(), c.header) << mode;
        for (auto* a : std::initializer_list<juce::Component*> { &content.previousButton, &content.nextButton, &content.rangeLabel, &content.launchToggle,
                                                                 &content.startupStatusLabel, &content.monthGrids[0], &content.monthGrids[3],
                                                                 &content.memoTitleLabel, &content.memoStatusLabel, &content.memoEditor })
            EXPECT_EQ (a->isVisible(), c.calendar) << mode;
        for (auto* s : std::initializer_list<juce::Component*> { &content.settingsTitleLabel, &content.ghostScaleSlider, &content.borderWidthSlider,
                                                                 &content.labelFontSizeSlider, &content.borderToggle, &content.labelToggle,
                                                                 &content.animationToggle, &content.darkThemeToggle, &content.borderColourButton,
                                                                 &content.resetButton, &content.timingLabel, &content.weekFromSundayToggle,
                                                                 &content.weekFromMondayToggle })
            EXPECT_EQ (s->isVisible(), c.settingsPanel) << mode;
        for (auto* p : std::initializer_list<juce::Component*> { &content.paletteTitleLabel, &content.backButton, &content.colourButtons[0],
                                                                 &content.colourButtons[11] })
            EXPECT_EQ (p->isVisible(), c.palettePanel) << mode;
    }

    // Coming back to the calendar shows the memo area as it was.
    present (ContentMode::application, Settings {});
    EXPECT_TRUE (content.isMemoOpen());
    EXPECT_TRUE (content.memoEditor.isVisible());
}

TEST_F (ContentPanelTest, LabelsLetThePointerThroughWhereverTheyLieAndControlsTakeIt)
{
    // The memo's status sits on the right end of its title line. Neither label takes the pointer:
    // a press on either, or where both overlap, reaches the content (which drags the window from
    // its header), while the editor and the buttons take their own presses.
    content.setVisible (true);
    content.selectDate ({ 2026, 3, 7 });
    ASSERT_TRUE (content.memoTitleLabel.getBounds().intersects (content.memoStatusLabel.getBounds()));
    // The centre of the overlap between the memo title and the status label.
    const auto overlap = content.memoTitleLabel.getBounds().getIntersection (content.memoStatusLabel.getBounds()).getCentre();

    struct Case { juce::Point<int> at; juce::Component* expected; const char* what; };
    const Case cases[] = {
        { overlap, &content, "where memo title and status overlap" },
        { { content.memoTitleLabel.getX() + 10, overlap.y }, &content, "memo title alone" },
        { content.titleLabel.getBounds().getCentre(), &content, "window title in the header" },
        { content.rangeLabel.getBounds().getCentre(), &content, "month range" },
        { content.memoEditor.getBounds().getCentre(), &content.memoEditor, "memo editor" },
        { content.pinButton.getBounds().getCentre(), &content.pinButton, "pin button" },
    };
    for (const auto& c : cases)
    {
        auto* hit = content.getComponentAt (c.at);
        // Climbs to the content or to a direct child of it, so each hit compares against the
        // children named in the table.
        while (hit != nullptr && hit != &content && hit->getParentComponent() != &content)
            hit = hit->getParentComponent(); // the editor's own inner parts count as the editor
        EXPECT_EQ (hit, c.expected) << c.what << " at " << c.at.toString();
    }
}

TEST_F (ContentPanelTest, FixedTextsAndNames)
{
    EXPECT_EQ (content.settingsTitleLabel.getText(), "VORLIX Settings");
    EXPECT_EQ (content.paletteTitleLabel.getText(), "Border Color - 12 colors");
    EXPECT_EQ (content.timingLabel.getText(), "Production timing (fixed)   Hover 0.13s   Ghost 0.26s   Leave 0.20s");
    EXPECT_EQ (content.ghostScaleSlider.getName(), "Ghost Scale");
    EXPECT_EQ (content.borderWidthSlider.getName(), "Border Width");
    EXPECT_EQ (content.labelFontSizeSlider.getName(), "Label Font Size");
    EXPECT_EQ (content.borderColourButton.getButtonText(), "Border Color");
    EXPECT_EQ (content.resetButton.getButtonText(), "Reset Baseline");
    EXPECT_EQ (content.launchToggle.getButtonText(), "Launch at startup");
    EXPECT_EQ (content.memoStatusLabel.getText(), "Saved automatically");
    EXPECT_EQ (content.closeButton.getTooltip(), "Close");
    EXPECT_EQ (content.pinButton.getTooltip(), "Pin");
    EXPECT_EQ (content.settingsButton.getTooltip(), "Settings");
    content.selectDate ({ 2026, 3, 12 });
    const auto* editor = content.memoEditor.textEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getTextToShowWhenEmpty(), "Type or paste a memo for this date...");
    EXPECT_TRUE (editor->isMultiLine());
    EXPECT_TRUE (editor->getReturnKeyStartsNewLine());

    struct Range { juce::Slider* slider; double min, max, step; };
    // These ranges are the bounds that clamped 0.9, 0.2 and 40 in the normalisation test. The
    // editable 58x22 text box on the left is where a value such as 0.95 could be typed.
    for (const auto& r : { Range { &content.ghostScaleSlider, 0.1, 0.8, 0.01 }, Range { &content.borderWidthSlider, 1.0, 5.0, 0.1 },
                           Range { &content.labelFontSizeSlider, 8.0, 28.0, 1.0 } })
    {
        EXPECT_DOUBLE_EQ (r.slider->getMinimum(), r.min);
        EXPECT_DOUBLE_EQ (r.slider->getMaximum(), r.max);
        EXPECT_DOUBLE_EQ (r.slider->getInterval(), r.step);
        EXPECT_EQ (r.slider->getTextBoxPosition(), juce::Slider::TextBoxLeft);
        EXPECT_EQ (r.slider->getTextBoxWidth(), 58);
        EXPECT_EQ (r.slider->getTextBoxHeight(), 22);
        EXPECT_TRUE (r.slider->isTextBoxEditable());
    }
}

//==============================================================================
struct ThemeCase
{
    // Which theme the row sets.
    bool dark;
    // The ARGB values expected for text, for button faces, for outlines and disabled ticks, and
    // for the slider text boxes.
    juce::uint32 text, panel, muted, sliderBox;
};

TEST_F (ContentPanelTest, ThemeColoursReachEveryChild)
{
    const ThemeCase cases[] = { { true, 0xFFFFFFFFu, 0xFF292929u, 0xFF69717Du, 0xFF20252Du },
                                { false, 0xFF000000u, 0xFFE7E8EAu, 0xFF777F89u, 0xFFFFFFFFu } };

    for (const auto& c : cases)
    {
        Settings s;
        s.darkTheme = c.dark;
        // The base colour has alpha 0xE6. The accent expected throughout below is the same colour
        // with alpha 0xFF.
        s.baseColour = juce::Colour (0xE6FF4040u);
        present (ContentMode::settings, s);
        const auto argb = [] (juce::Component& comp, int id) { return comp.findColour (id).getARGB(); };
        SCOPED_TRACE (c.dark ? "dark" : "light");

        for (auto* label : { &content.titleLabel, &content.rangeLabel, &content.startupStatusLabel, &content.memoTitleLabel,
                             &content.memoStatusLabel, &content.settingsTitleLabel, &content.timingLabel, &content.paletteTitleLabel })
            EXPECT_EQ (argb (*label, juce::Label::textColourId), c.text);

        // The editor's text and background stay the same in both themes, and only its plain
        // outline follows the theme.
        EXPECT_EQ (argb (content.memoEditor, juce::TextEditor::textColourId), 0xFF17191Du);
        EXPECT_EQ (argb (content.memoEditor, juce::TextEditor::backgroundColourId), 0xFFFFFFFFu);
        EXPECT_EQ (argb (content.memoEditor, juce::TextEditor::outlineColourId), c.muted);
        EXPECT_EQ (argb (content.memoEditor, juce::TextEditor::focusedOutlineColourId), 0xFFFF4040u);
        EXPECT_EQ (argb (content.memoEditor, juce::TextEditor::highlightColourId), 0x59FF4040u);

        for (auto& grid : content.monthGrids)
        {
            EXPECT_EQ (grid.darkTheme, c.dark);
            EXPECT_EQ (grid.accentColour.getARGB(), 0xFFFF4040u);
        }

        for (auto* slider : { &content.ghostScaleSlider, &content.borderWidthSlider, &content.labelFontSizeSlider })
        {
            EXPECT_EQ (argb (*slider, juce::Slider::textBoxTextColourId), c.text);
            EXPECT_EQ (argb (*slider, juce::Slider::textBoxBackgroundColourId), c.sliderBox);
            EXPECT_EQ (argb (*slider, juce::Slider::textBoxOutlineColourId), c.muted);
            EXPECT_EQ (argb (*slider, juce::Slider::thumbColourId), 0xFFFF4040u);
            EXPECT_EQ (argb (*slider, juce::Slider::trackColourId), 0xA6FF4040u);
            // The track is the accent at alpha 0xA6. The background is the muted colour with its
            // alpha replaced by 0x4C, so the dark 0xFF69717D becomes 0x4C69717D.
            EXPECT_EQ (argb (*slider, juce::Slider::backgroundColourId), (c.muted & 0x00FFFFFFu) | 0x4C000000u);
        }

        for (auto* toggle : { &content.launchToggle, &content.borderToggle, &content.labelToggle, &content.animationToggle,
                              &content.darkThemeToggle })
        {
            EXPECT_EQ (argb (*toggle, juce::ToggleButton::textColourId), c.text);
            EXPECT_EQ (argb (*toggle, juce::ToggleButton::tickColourId), 0xFFFF4040u);
            EXPECT_EQ (argb (*toggle, juce::ToggleButton::tickDisabledColourId), c.muted);
        }

        for (auto* button : std::initializer_list<juce::Button*> { &content.previousButton, &content.nextButton, &content.borderColourButton,
                                                                   &content.resetButton, &content.backButton, &content.closeButton,
                                                                   &content.pinButton, &content.settingsButton })
        {
            EXPECT_EQ (argb (*button, juce::TextButton::buttonColourId), c.panel) << button->getName();
            EXPECT_EQ (argb (*button, juce::TextButton::textColourOffId), c.text) << button->getName();
            EXPECT_EQ (argb (*button, juce::TextButton::textColourOnId), c.text) << button->getName();
            // The close button has its own fixed on-colour, while every other button uses the
            // accent.
            const auto on = button == &content.closeButton ? 0xFFE14A55u : 0xFFFF4040u;
            EXPECT_EQ (argb (*button, juce::TextButton::buttonOnColourId), on) << button->getName();
        }

        for (std::size_t i = 0; i < 12; ++i)
        {
            // The swatches keep their palette colour in both themes. Only their text colour and
            // on-colour follow the theme and the accent.
            EXPECT_EQ (argb (content.colourButtons[i], juce::TextButton::buttonColourId), palette[i]) << "theme leaves the swatch";
            EXPECT_EQ (argb (content.colourButtons[i], juce::TextButton::textColourOffId), c.text);
            EXPECT_EQ (argb (content.colourButtons[i], juce::TextButton::buttonOnColourId), 0xFFFF4040u);
        }

        // accentColour() gives the same opaque accent that the children received.
        EXPECT_EQ (content.accentColour().getARGB(), 0xFFFF4040u);
    }
}

} // namespace
} // namespace VORLIX
