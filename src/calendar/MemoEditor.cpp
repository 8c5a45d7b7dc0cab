#include "calendar/MemoEditor.h"

namespace VORLIX
{

MemoEditor::MemoEditor()
{
    setMultiLine (true, true);
    setReturnKeyStartsNewLine (true);
    setScrollbarsShown (true);
    setPopupMenuEnabled (true);
    setFont (juce::Font (18.0f, juce::Font::plain));
    setTextToShowWhenEmpty ("Type or paste a memo for this date...", juce::Colour (0xFF8A8F98u));
}

void MemoEditor::escapePressed()
{
    if (onEscapeNow != nullptr)
        onEscapeNow();
}

} // namespace VORLIX
