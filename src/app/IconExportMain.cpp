// The build's icon tool: writes the application's icon into an hicolor theme folder.
// Usage: vorlix_icon_export <hicolor-folder>

#include "app/IconExport.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <cstdio>

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <hicolor-folder>\n", argv[0]);
        return 2;
    }
    // Drawing creates the framework's shared caches; its shutdown is what releases them.
    juce::ScopedJuceInitialiser_GUI framework;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    if (! VORLIX::IconExport::writeTheme (folder))
    {
        std::fprintf (stderr, "could not write the icons into %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }
    return 0;
}
