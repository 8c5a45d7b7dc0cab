// The framework's floors: the smallest JUCE application that shows one borderless, always-on-top
// window, and (built with VORLIX_POINTER_TICK) the same window plus a 33 ms timer that asks for the
// pointer position once per tick, which is what a ghost must do at the least. The application
// benchmark compares the calendar against both.
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
#if VORLIX_POINTER_TICK
// Asks the X server where the pointer is, as a ghost's tick does.
class PointerTick : private juce::Timer
{
public:
    PointerTick() { startTimer (33); }
    ~PointerTick() override { stopTimer(); }
    juce::Point<float> lastPosition() const noexcept { return last; }

private:
    void timerCallback() override { last = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition(); }
    juce::Point<float> last;
};
#endif

class MinimalWindowApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override
    {
#if VORLIX_POINTER_TICK
        return "Floor Window";
#else
        return "Minimal Window";
#endif
    }
    const juce::String getApplicationVersion() override { return "1.0.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        window = std::make_unique<juce::DocumentWindow> (getApplicationName(), juce::Colours::black,
                                                         juce::DocumentWindow::allButtons, true);
        window->setUsingNativeTitleBar (false);
        window->setTitleBarHeight (0);
        window->setAlwaysOnTop (true);
        window->setBounds (juce::Rectangle<int> (100, 100, 320, 350).withSize (requestedWidth(), requestedHeight()));
        window->setVisible (true);
#if VORLIX_POINTER_TICK
        tick = std::make_unique<PointerTick>();
#endif
    }

    void shutdown() override
    {
#if VORLIX_POINTER_TICK
        tick.reset();
#endif
        window.reset();
    }

private:
    // The benchmark also shows the window at the calendar's full size, whose pixels take four
    // times the memory: VORLIX_BENCH_WINDOW_SIZE=640x700.
    static juce::String requestedSize() { return juce::SystemStats::getEnvironmentVariable ("VORLIX_BENCH_WINDOW_SIZE", "320x350"); }
    static int requestedWidth() { return juce::jlimit (1, 4096, requestedSize().upToFirstOccurrenceOf ("x", false, false).getIntValue()); }
    static int requestedHeight() { return juce::jlimit (1, 4096, requestedSize().fromFirstOccurrenceOf ("x", false, false).getIntValue()); }

    std::unique_ptr<juce::DocumentWindow> window;
#if VORLIX_POINTER_TICK
    std::unique_ptr<PointerTick> tick;
#endif
};
} // namespace

START_JUCE_APPLICATION (MinimalWindowApplication)
