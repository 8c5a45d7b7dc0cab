/*
 * Builds the header's title label and its pin, settings and close buttons, passes their clicks on
 * to the header's callbacks, themes and places them, and decides which presses in the header start
 * a window drag. `show` sets the `updating` flag while it writes the pin's state, so the pin's
 * handler reports nothing during that. `pressStartsDrag` repeats the button rectangles from
 * `layout`, so a change to one needs the same change in the other.
 */
#include "calendar/WindowHeader.h"

namespace VORLIX
{

namespace
{
// True for `start <= value < end`; the end value is excluded.
bool inHalfOpen (int value, int start, int end) { return value >= start && value < end; }
} // namespace

WindowHeader::WindowHeader()
{
    pinButton.setClickingTogglesState (true);
    styleLabel (titleLabel, 17.0f, juce::Justification::centredLeft);

    closeButton.onClick = [this] {
        if (closeClicked != nullptr)
            closeClicked();
    };
    pinButton.onClick = [this] {
        // Skipped while `show` is setting the pin, so only a user's click reaches `pinnedChanged`.
        if (! updating && pinnedChanged != nullptr)
            pinnedChanged (pinButton.getToggleState());
    };
    settingsButton.onClick = [this] {
        if (settingsClicked != nullptr)
            settingsClicked();
    };
}

void WindowHeader::addTo (juce::Component& parent)
{
    for (auto* c : std::initializer_list<juce::Component*> { &titleLabel, &closeButton, &pinButton, &settingsButton })
        parent.addAndMakeVisible (c);
}

void WindowHeader::applyTheme (const ThemeColours& c)
{
    c.applyTo (titleLabel);
    for (auto* button : std::initializer_list<juce::Button*> { &closeButton, &pinButton, &settingsButton })
        c.applyTo (*button);
    closeButton.setColour (juce::TextButton::buttonOnColourId, c.closePressed);
}

void WindowHeader::show (ContentMode mode, bool pinned)
{
    // Restores `updating` to its old value when `show` returns.
    const juce::ScopedValueSetter<bool> guard (updating, true);
    pinButton.setToggleState (pinned, juce::dontSendNotification);

    const bool panelMode = mode == ContentMode::settings || mode == ContentMode::palette;
    // The header is visible in application, settings and palette modes; every other mode hides all
    // four controls.
    const bool shown = mode == ContentMode::application || panelMode;

    for (auto* c : std::initializer_list<juce::Component*> { &titleLabel, &closeButton, &pinButton, &settingsButton })
        c->setVisible (shown);

    settingsButton.setToggleState (panelMode, juce::dontSendNotification);

    const char* title = mode == ContentMode::application ? "VORLIX Calendar 1.0.0"
                        : mode == ContentMode::settings  ? "VORLIX Settings 1.0.0"
                                                         : "Border Color";
    titleLabel.setText (title, juce::dontSendNotification);
}

void WindowHeader::layout (int w)
{
    // Width floors at 80: at w = 200 the title is 80 wide, at w = 400 it is 242.
    titleLabel.setBounds (16, 5, juce::jmax (w, 238) - 158, 32);
    pinButton.setBounds (w - 130, 6, 34, 30);
    settingsButton.setBounds (w - 88, 6, 34, 30);
    closeButton.setBounds (w - 46, 6, 34, 30);
}

bool WindowHeader::pressStartsDrag (juce::Point<int> p, int w)
{
    if (! inHalfOpen (p.x, 0, w) || ! inHalfOpen (p.y, 0, height))
        return false;

    // Presses above or below the button row (y outside 6 to 35) always drag.
    if (! inHalfOpen (p.y, 6, 36))
        return true;

    // The same 34-pixel spans as `layout`; at w = 400 the pin covers x 270 to 303, so a press at x
    // 304 drags.
    return ! (inHalfOpen (p.x, w - 130, w - 96) || inHalfOpen (p.x, w - 88, w - 54) || inHalfOpen (p.x, w - 46, w - 12));
}

} // namespace VORLIX
