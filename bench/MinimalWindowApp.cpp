// The framework's floor: the smallest JUCE application that shows one borderless, always-on-top
// window. The application benchmark compares the calendar against it.
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class MinimalWindowApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Minimal Window"; }
    const juce::String getApplicationVersion() override { return "1.0.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        window = std::make_unique<juce::DocumentWindow> ("Minimal Window", juce::Colours::black,
                                                         juce::DocumentWindow::allButtons, true);
        window->setUsingNativeTitleBar (false);
        window->setTitleBarHeight (0);
        window->setAlwaysOnTop (true);
        window->setBounds (100, 100, 320, 350);
        window->setVisible (true);
    }

    void shutdown() override { window.reset(); }

private:
    std::unique_ptr<juce::DocumentWindow> window;
};
} // namespace

START_JUCE_APPLICATION (MinimalWindowApplication)
