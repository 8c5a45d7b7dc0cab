#pragma once

#include <juce_core/juce_core.h>

namespace VORLIX::test
{

/** A private X server for one test or one test process. Picks a free display number itself. */
class XvfbServer
{
public:
    /** Extra arguments for Xvfb, for example {"+xinerama", "-screen", "0", "800x600x24", ...}.
        Without arguments one 1920x1080 screen is used. */
    explicit XvfbServer (juce::StringArray extraArguments = {});
    ~XvfbServer();

    XvfbServer (const XvfbServer&) = delete;
    XvfbServer& operator= (const XvfbServer&) = delete;

    bool isRunning() const noexcept { return pid > 0 && displayName.isNotEmpty(); }
    /** ":N", ready for DISPLAY. */
    const juce::String& display() const noexcept { return displayName; }

private:
    int pid = -1;
    juce::String displayName;
};

} // namespace VORLIX::test
