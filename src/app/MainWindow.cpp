#include "app/MainWindow.h"

namespace VORLIX
{

MainWindow::MainWindow()
    : juce::DocumentWindow ("VORLIX Calendar 1.0.0", juce::Colour (0x00000000), juce::DocumentWindow::allButtons, true)
{
    setUsingNativeTitleBar (false);
    setTitleBarHeight (0);
    setOpaque (false);
    setAlwaysOnTop (true);
    setDropShadowEnabled (true);
    setContentOwned (new juce::Component(), false);
    setBounds (100, 100, 640, 700);
    setVisible (true);
}

MainWindow::~MainWindow() = default;

void MainWindow::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplication::getInstance())
        app->systemRequestedQuit();
}

} // namespace VORLIX
