/*
 * The memo component holds a framework text editor only while it is visible; while there is none,
 * the same state lives in its own fields. That state is the text, the caret and the read-only
 * flag. Each public method forwards to the editor when one exists and otherwise works on the
 * fields. Creating the editor copies the fields and colours in. Releasing it copies them back and
 * reports any edit the framework had not yet delivered, synchronously. The nested editor class
 * passes Escape straight to onEscapeNow.
 */
#include "calendar/MemoEditor.h"

namespace VORLIX
{

class MemoEditor::Editor : public juce::TextEditor
{
public:
    // Multi-line with word wrap; Return types a new line instead of being passed on.
    explicit Editor (MemoEditor& ownerToUse) : owner (ownerToUse)
    {
        setMultiLine (true, true);
        setReturnKeyStartsNewLine (true);
        setScrollbarsShown (true);
        setPopupMenuEnabled (true);
        setFont (juce::Font (18.0f, juce::Font::plain));
        setTextToShowWhenEmpty ("Type or paste a memo for this date...", juce::Colour (0xFF8A8F98u));
    }

private:
    void escapePressed() override
    {
        if (owner.onEscapeNow != nullptr)
            owner.onEscapeNow();
    }

    MemoEditor& owner;
};

namespace
{
// The colour identifiers that are passed on to the framework editor, and only those set on this
// component.
constexpr int editorColourIds[] = { juce::TextEditor::textColourId, juce::TextEditor::backgroundColourId,
                                    juce::TextEditor::outlineColourId, juce::TextEditor::focusedOutlineColourId,
                                    juce::TextEditor::highlightColourId };
}

MemoEditor::MemoEditor() = default;

// The editor holds a reference back to this component and is its child, so it is destroyed here
// while this component is still whole.
MemoEditor::~MemoEditor()
{
    // Whoever owns this goes too; nobody is left to be told of a last edit.
    editor = nullptr;
}

juce::String MemoEditor::getText() const
{
    // Without an editor the cached text is the current text.
    return editor != nullptr ? editor->getText() : text;
}

void MemoEditor::setText (const juce::String& newText, bool sendTextChangeMessage)
{
    if (editor != nullptr)
    {
        editor->setText (newText, sendTextChangeMessage);
        // With a message, the editor's later report brings the cache up to date through
        // editorTextChanged. Without one no report comes, so the cache is set now.
        if (! sendTextChangeMessage)
            text = newText;
        return;
    }
    // Without an editor the caret moves to the end and the change is reported at once.
    text = newText;
    caret = text.length();
    if (sendTextChangeMessage && onTextChange != nullptr)
        onTextChange();
}

void MemoEditor::insertTextAtCaret (const juce::String& typed)
{
    if (editor != nullptr)
    {
        editor->insertTextAtCaret (typed);
        return;
    }
    // Without an editor, a read-only memo drops the typed text.
    if (readOnly)
        return;
    // The typed text is spliced in at the caret: "abcd" with the caret at 2 and "X" typed becomes
    // "abXcd", with the caret at 3.
    text = text.substring (0, caret) + typed + text.substring (caret);
    caret += typed.length();
    if (onTextChange != nullptr)
        onTextChange();
}

int MemoEditor::getCaretPosition() const
{
    return editor != nullptr ? editor->getCaretPosition() : caret;
}

void MemoEditor::setCaretPosition (int position)
{
    if (editor != nullptr)
        editor->setCaretPosition (position);
    // The cache is clamped to the cached text, so 50 on a 10-character memo is kept as 10.
    caret = juce::jlimit (0, text.length(), position);
}

void MemoEditor::moveCaretToEnd()
{
    if (editor != nullptr)
        editor->moveCaretToEnd();
    caret = text.length();
}

void MemoEditor::setReadOnly (bool shouldBeReadOnly)
{
    readOnly = shouldBeReadOnly;
    if (editor != nullptr)
        editor->setReadOnly (readOnly);
}

void MemoEditor::applyColourToAllText (juce::Colour colour, bool changeCurrentFont)
{
    // With no editor nothing is recoloured; a later editor takes its colours from copyColoursTo.
    if (editor != nullptr)
        editor->applyColourToAllText (colour, changeCurrentFont);
}

juce::TextEditor* MemoEditor::textEditor() const noexcept
{
    return editor.get();
}

void MemoEditor::resized()
{
    if (editor != nullptr)
        editor->setBounds (getLocalBounds());
}

void MemoEditor::visibilityChanged()
{
    // Visibility alone decides when the framework editor lives.
    if (isVisible())
        createEditor();
    else
        releaseEditor();
}

void MemoEditor::colourChanged()
{
    if (editor != nullptr)
        copyColoursTo (*editor);
}

void MemoEditor::copyColoursTo (juce::TextEditor& target) const
{
    // Identifiers not set on this component are left at the editor's own defaults.
    for (const auto id : editorColourIds)
        if (isColourSpecified (id))
            target.setColour (id, findColour (id));
}

void MemoEditor::createEditor()
{
    // A second call while an editor exists does nothing, so no state is copied over it.
    if (editor != nullptr)
        return;
    editor = std::make_unique<Editor> (*this);
    // Colours first: text given to the editor takes its text colour as it goes in.
    copyColoursTo (*editor);
    editor->setReadOnly (readOnly);
    editor->setBounds (getLocalBounds());
    // Restoring the text sends no change message, since it is not an edit.
    editor->setText (text, false);
    editor->setCaretPosition (caret);
    // The callback is attached only after the state has been restored.
    editor->onTextChange = [this] { editorTextChanged(); };
    addAndMakeVisible (*editor);
}

void MemoEditor::releaseEditor()
{
    if (editor == nullptr)
        return;
    // The text and caret are read before the editor is destroyed.
    const auto last = editor->getText();
    caret = editor->getCaretPosition();
    editor = nullptr;
    // The framework reports an edit through the message queue, which would reach nobody now.
    if (last != text)
    {
        // Reported synchronously, and only when the editor's text differs from the cached text.
        text = last;
        if (onTextChange != nullptr)
            onTextChange();
    }
}

void MemoEditor::editorTextChanged()
{
    text = editor->getText();
    if (onTextChange != nullptr)
        onTextChange();
}

} // namespace VORLIX
