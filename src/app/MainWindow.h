#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace VORLIX
{

/** The single top-level window: borderless, transparent where nothing is drawn, always on top. */
class MainWindow : public juce::DocumentWindow
{
public:
    MainWindow();
    ~MainWindow() override;

    void closeButtonPressed() override;
};

} // namespace VORLIX
