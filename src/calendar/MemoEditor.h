#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace VORLIX
{

/** The memo's text editor. The framework's editor exists only while this component is visible,
    that is while a memo is open on the full window: every framework editor registers a global
    mouse listener, which makes the framework poll the pointer ten to fifty times a second for as
    long as it exists, and a ghost sits on the screen all day. The text, the caret and the
    read-only state are kept across, and an edit the framework has not reported yet is reported
    when its editor goes.

    Escape is acted on while its key is handled: the framework's editor reports it later through
    the message queue, so keys typed right after Escape would still reach the editor and be lost
    to the calendar they were meant for. */
class MemoEditor : public juce::Component
{
public:
    MemoEditor();
    ~MemoEditor() override;

    /** The text changed by an edit (reported later, as the framework reports it). */
    std::function<void()> onTextChange;
    /** Called from within the Escape key's handling, before the next key is read. */
    std::function<void()> onEscapeNow;

    juce::String getText() const;
    void setText (const juce::String& newText, bool sendTextChangeMessage = true);
    /** Types `text` at the caret, as the user does. */
    void insertTextAtCaret (const juce::String& text);
    bool isEmpty() const { return getText().isEmpty(); }

    int getCaretPosition() const;
    void setCaretPosition (int position);
    void moveCaretToEnd();

    void setReadOnly (bool shouldBeReadOnly);
    bool isReadOnly() const noexcept { return readOnly; }

    /** Recolours the text already shown; new text takes the editor's text colour. */
    void applyColourToAllText (juce::Colour colour, bool changeCurrentFont);

    /** The framework's editor, or nullptr while none exists (the memo is not shown). */
    juce::TextEditor* textEditor() const noexcept;

    void resized() override;

private:
    class Editor;

    void visibilityChanged() override;
    void colourChanged() override;
    void createEditor();
    void releaseEditor();
    void editorTextChanged();
    void copyColoursTo (juce::TextEditor& target) const;

    std::unique_ptr<Editor> editor;
    // What the editor held when it last reported, or when it went.
    juce::String text;
    int caret = 0;
    bool readOnly = false;
};

} // namespace VORLIX
