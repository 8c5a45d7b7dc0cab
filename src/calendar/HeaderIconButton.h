#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace VORLIX
{

enum class HeaderIcon
{
    pin,
    gear,
    close
};

/** A small square button of the window header that draws one of three glyphs. Its colours are read
    under the text-button colour identifiers, which the content's theme sets. */
class HeaderIconButton : public juce::Button
{
public:
    HeaderIconButton (const juce::String& name, HeaderIcon icon);

    HeaderIcon getIcon() const noexcept { return icon; }

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void drawGlyph (juce::Graphics& g, juce::Point<float> centre) const;

    const HeaderIcon icon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderIconButton)
};

} // namespace VORLIX
