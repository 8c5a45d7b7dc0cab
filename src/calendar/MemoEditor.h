#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace VORLIX
{

/** The memo's text editor. Escape is acted on while its key is handled: the framework's editor
    reports it later through the message queue, so keys typed right after Escape would still reach
    the editor and be lost to the calendar they were meant for. */
class MemoEditor : public juce::TextEditor
{
public:
    MemoEditor();

    /** Called from within the Escape key's handling, before the next key is read. */
    std::function<void()> onEscapeNow;

private:
    void escapePressed() override;
};

} // namespace VORLIX
