// Costs of the calendar window's drawing and of the work done per animation frame and per keystroke.
#include "calendar/MonthGrid.h"
#include "calendar/VORLIXContent.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
using namespace VORLIX;

juce::File scratchMemoFile()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory)
        .getChildFile ("vorlix-content-bench")
        .getChildFile ("memos.json");
}

juce::String memoOfSize (int bytes)
{
    juce::MemoryOutputStream out;
    for (int i = 0; static_cast<int> (out.getDataSize()) < bytes; ++i)
        out << "line " << i << " of a memo that someone pasted\n";
    return out.toString();
}

/** The scratch memo file holding one memo of the given size for `date`. */
juce::File memoFileWith (CalendarDate date, int bytes)
{
    const auto file = scratchMemoFile();
    MemoStore writer (file);
    writer.setText (date, memoOfSize (bytes));
    writer.save();
    return file;
}

void paintInto (juce::Component& c, juce::Image& image)
{
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
}

/** One frame of the shrink animation: the window has a new size, the content is presented again
    and painted. The memo area is open with a memo of the given size. */
void transitionFrame (benchmark::State& state)
{
    VORLIXContent content (scratchMemoFile());
    content.setSize (640, 700);
    content.selectDate ({ 2026, 3, 7 });
    content.memoEditor->setText (memoOfSize (static_cast<int> (state.range (0))), false);
    juce::Image snapshot (juce::Image::ARGB, 640, 700, true);
    paintInto (content, snapshot);
    juce::Image frame (juce::Image::ARGB, 640, 700, true);
    int step = 0;

    for (auto _ : state)
    {
        const int w = 640 - (step % 30) * 10;
        const int h = 700 - (step % 30) * 11;
        ++step;
        content.setSize (w, h);
        content.showTransition (snapshot, 0.5f, 0.5f, Settings {}, "Calendar");
        paintInto (content, frame);
    }
}
BENCHMARK (transitionFrame)->Arg (0)->Arg (1024)->Arg (1024 * 1024)->Unit (benchmark::kMillisecond);

/** A ghost tick's repaint: the content is presented as a ghost again and painted. */
void ghostFrame (benchmark::State& state)
{
    VORLIXContent content (scratchMemoFile());
    content.setSize (320, 350);
    juce::Image frame (juce::Image::ARGB, 320, 350, true);

    for (auto _ : state)
    {
        content.showGhost (Settings {}, "Calendar");
        paintInto (content, frame);
    }
}
BENCHMARK (ghostFrame)->Unit (benchmark::kMillisecond);

/** The whole calendar view painted, as after a click on a day. */
void calendarPaint (benchmark::State& state)
{
    VORLIXContent content (scratchMemoFile());
    content.setSize (640, 700);
    content.selectDate ({ 2026, 3, 7 });
    juce::Image frame (juce::Image::ARGB, 640, 700, true);

    for (auto _ : state)
        paintInto (content, frame);
}
BENCHMARK (calendarPaint)->Unit (benchmark::kMillisecond);

void monthGridPaint (benchmark::State& state)
{
    MonthGrid grid;
    grid.setSize (290, 275);
    grid.year = 2026;
    grid.month = 3;
    grid.hasMemo = [] (CalendarDate d) { return d.day % 5 == 0; };
    juce::Image frame (juce::Image::ARGB, 290, 275, true);

    for (auto _ : state)
        paintInto (grid, frame);
}
BENCHMARK (monthGridPaint)->Unit (benchmark::kMillisecond);

/** One keystroke in a memo of the given size: the editor's text goes into the store and the timer
    is restarted (the save itself follows later). */
void keystroke (benchmark::State& state)
{
    VORLIXContent content (scratchMemoFile());
    content.setSize (640, 700);
    content.selectDate ({ 2026, 3, 7 });
    content.memoEditor->setText (memoOfSize (static_cast<int> (state.range (0))), false);
    content.memoEditor->moveCaretToEnd();

    for (auto _ : state)
    {
        content.memoEditor->insertTextAtCaret ("x");
        content.memoEditor->onTextChange();
    }
}
BENCHMARK (keystroke)->Arg (1024)->Arg (1024 * 1024)->Unit (benchmark::kMillisecond);

/** The save of the whole store with one memo of the given size. */
void memoSave (benchmark::State& state)
{
    VORLIXContent content (scratchMemoFile());
    content.selectDate ({ 2026, 3, 7 });
    content.memoEditor->setText (memoOfSize (static_cast<int> (state.range (0))), false);
    content.memoEditor->onTextChange();

    // Every round changes the memo, since an edit that leaves the store as it was writes nothing.
    for (auto _ : state)
    {
        content.memoEditor->insertTextAtCaret ("x");
        content.memoEditor->onTextChange();
        content.flushPendingSave();
    }
}
BENCHMARK (memoSave)->Arg (1024)->Arg (1024 * 1024)->Unit (benchmark::kMillisecond);

/** The save after a keystroke in a short memo while another day holds a memo of the given size:
    every save writes the whole store. */
void saveBesideLongMemo (benchmark::State& state)
{
    const auto file = memoFileWith ({ 2026, 3, 8 }, static_cast<int> (state.range (0)));
    VORLIXContent content (file);
    content.selectDate ({ 2026, 3, 7 });

    for (auto _ : state)
    {
        content.memoEditor->insertTextAtCaret ("x");
        content.memoEditor->onTextChange();
        content.flushPendingSave();
    }
    file.deleteFile();
}
BENCHMARK (saveBesideLongMemo)->Arg (40 * 1000 * 1000)->Unit (benchmark::kMillisecond);

/** Opening a day whose memo has the given size: the store is read from the file when the content
    is built, then the day is clicked and the window painted once, as the user sees it. */
void openLargeMemo (benchmark::State& state)
{
    const auto file = memoFileWith ({ 2026, 3, 7 }, static_cast<int> (state.range (0)));
    juce::Image frame (juce::Image::ARGB, 640, 700, true);

    for (auto _ : state)
    {
        VORLIXContent content (file);
        content.setSize (640, 700);
        content.selectDate ({ 2026, 3, 7 });
        paintInto (content, frame);
    }
    file.deleteFile();
}
/** A click on a day whose memo has the given size, the store already loaded: the day's memo goes
    into the editor and the window is painted once. */
void selectDayWithMemo (benchmark::State& state)
{
    const auto file = memoFileWith ({ 2026, 3, 7 }, static_cast<int> (state.range (0)));
    VORLIXContent content (file);
    content.setSize (640, 700);
    juce::Image frame (juce::Image::ARGB, 640, 700, true);

    for (auto _ : state)
    {
        content.selectDate ({ 2026, 3, 7 });
        paintInto (content, frame);
        state.PauseTiming();
        content.selectDate ({ 2026, 3, 8 });
        state.ResumeTiming();
    }
    file.deleteFile();
}
BENCHMARK (selectDayWithMemo)->Arg (64 * 1024)->Arg (1024 * 1024)->Arg (2 * 1024 * 1024)->Arg (40 * 1000 * 1000)->Iterations (3)->Unit (benchmark::kMillisecond);

/** The framework's editor given the whole memo text and painted once, as the day was opened before
    long memos were shown in part: the figure that a long memo would cost without that. */
void editorWithWholeMemo (benchmark::State& state)
{
    const auto text = memoOfSize (static_cast<int> (state.range (0)));
    juce::Image frame (juce::Image::ARGB, 640, 700, true);

    for (auto _ : state)
    {
        juce::TextEditor editor;
        editor.setMultiLine (true, true);
        editor.setScrollbarsShown (true);
        editor.setFont (juce::Font (18.0f, juce::Font::plain));
        editor.setSize (600, 130);
        editor.setText (text, false);
        paintInto (editor, frame);
    }
}
BENCHMARK (editorWithWholeMemo)->Arg (1024 * 1024)->Arg (2 * 1024 * 1024)->Arg (4 * 1024 * 1024)->Arg (40 * 1000 * 1000)->Iterations (1)->Unit (benchmark::kMillisecond);

BENCHMARK (openLargeMemo)->Arg (1024 * 1024)->Arg (4 * 1024 * 1024)->Arg (40 * 1000 * 1000)->Iterations (1)->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    scratchMemoFile().getParentDirectory().deleteRecursively();
    return 0;
}
