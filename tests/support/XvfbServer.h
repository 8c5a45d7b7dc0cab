#pragma once

#include "support/ChildProcess.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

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

    bool isRunning() const noexcept { return process.pid() > 0 && displayName.isNotEmpty(); }
    /** ":N", ready for DISPLAY. */
    const juce::String& display() const noexcept { return displayName; }

    /** Divides the server's one screen into these monitors (RandR monitors, which the server's
        Xinerama then reports, in this order). Xvfb's own multi-screen Xinerama stacks every
        screen at the origin, so side-by-side displays have to be made this way. True when the
        server then reports exactly these monitors. */
    bool arrangeMonitors (const juce::Array<juce::Rectangle<int>>& monitors) const;

private:
    ChildProcess process;
    juce::String displayName;
};

} // namespace VORLIX::test
