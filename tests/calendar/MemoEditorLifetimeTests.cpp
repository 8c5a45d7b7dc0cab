// The framework's text editor exists only while a memo is shown: each one keeps the framework
// polling the pointer for as long as it lives. What the user typed survives its going.
#include "calendar/MemoEditor.h"
#include "calendar/VORLIXContent.h"

#include "ComponentTestSupport.h"

#include <gtest/gtest.h>

namespace VORLIX
{
namespace
{
using calendartest::deliverPendingMessages;
using calendartest::ScratchFolder;

/** Every framework text editor inside `root`, however deep. */
int textEditorsIn (juce::Component& root)
{
    int count = dynamic_cast<juce::TextEditor*> (&root) != nullptr ? 1 : 0;
    for (auto* child : root.getChildren())
        count += textEditorsIn (*child);
    return count;
}

TEST (MemoEditorLifetime, TheContentHoldsAFrameworkEditorOnlyWhileAMemoIsShown)
{
    ScratchFolder folder;
    VORLIXContent content { folder.file ("memos.json") };
    content.setSize (640, 700);
    const Settings settings;

    struct Step
    {
        const char* what;
        std::function<void()> act;
        int editors;
    };
    const std::vector<Step> steps {
        { "the calendar without a memo", [] {}, 0 },
        { "a memo open", [&] { content.selectDate ({ 2026, 3, 12 }); }, 1 },
        { "the settings panel", [&] { content.setMode (ContentMode::settings, settings); }, 0 },
        { "back to the memo", [&] { content.setMode (ContentMode::application, settings); }, 1 },
        { "a transition frame", [&] { content.showTransition ({}, 1.0f, 0.0f, settings, "Calendar"); }, 0 },
        { "the ghost", [&] { content.showGhost (settings, "Calendar"); }, 0 },
        { "the full window again", [&] { content.setMode (ContentMode::application, settings); }, 1 },
        { "the memo closed", [&] { content.selectDate ({ 2026, 3, 12 }); }, 0 },
    };
    for (const auto& step : steps)
    {
        step.act();
        EXPECT_EQ (textEditorsIn (content), step.editors) << step.what;
        EXPECT_EQ (content.memoEditor.textEditor() != nullptr, step.editors == 1) << step.what;
    }
}

class MemoEditorLifetimeTest : public testing::Test
{
protected:
    MemoEditorLifetimeTest()
    {
        editor.setSize (400, 170);
        editor.onTextChange = [this] { ++notices; };
        editor.setVisible (true);
    }

    MemoEditor editor;
    int notices = 0;
};

TEST_F (MemoEditorLifetimeTest, TextCaretAndReadOnlyOutliveTheFrameworkEditor)
{
    editor.setText ("Dentist at 9\nBring the card", false);
    editor.setCaretPosition (7);
    editor.setVisible (false);
    ASSERT_EQ (editor.textEditor(), nullptr);
    EXPECT_EQ (editor.getText(), "Dentist at 9\nBring the card");
    EXPECT_EQ (editor.getCaretPosition(), 7);

    editor.setVisible (true);
    ASSERT_NE (editor.textEditor(), nullptr);
    EXPECT_EQ (editor.textEditor()->getText(), "Dentist at 9\nBring the card");
    EXPECT_EQ (editor.textEditor()->getCaretPosition(), 7);
    EXPECT_EQ (editor.textEditor()->getBounds(), editor.getLocalBounds());

    editor.setReadOnly (true);
    editor.setVisible (false);
    editor.setVisible (true);
    EXPECT_TRUE (editor.textEditor()->isReadOnly());
    EXPECT_EQ (notices, 0) << "nothing was typed";
}

TEST_F (MemoEditorLifetimeTest, AnEditNotYetReportedIsReportedWhenTheFrameworkEditorGoes)
{
    // The framework reports an edit through the message queue; the editor goes before the report
    // would arrive.
    editor.textEditor()->insertTextAtCaret ("Call the bank");
    EXPECT_EQ (notices, 0);
    editor.setVisible (false);
    EXPECT_EQ (notices, 1);
    EXPECT_EQ (editor.getText(), "Call the bank");

    // The stale report, had it been queued, reaches nobody and reports nothing twice.
    deliverPendingMessages();
    EXPECT_EQ (notices, 1);

    // An edit that was reported is not reported again when the editor goes.
    editor.setVisible (true);
    editor.textEditor()->insertTextAtCaret (" today");
    deliverPendingMessages();
    EXPECT_EQ (notices, 2);
    editor.setVisible (false);
    EXPECT_EQ (notices, 2);
    EXPECT_EQ (editor.getText(), "Call the bank today");
}

TEST_F (MemoEditorLifetimeTest, ColoursGivenAtAnyTimeReachTheFrameworkEditor)
{
    editor.setColour (juce::TextEditor::textColourId, juce::Colours::orange);
    editor.setVisible (false);
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::navy);
    editor.setVisible (true);
    const auto* shown = editor.textEditor();
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (shown->findColour (juce::TextEditor::textColourId), juce::Colours::orange);
    EXPECT_EQ (shown->findColour (juce::TextEditor::backgroundColourId), juce::Colours::navy);
}

} // namespace
} // namespace VORLIX
