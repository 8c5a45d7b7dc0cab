#pragma once

#include "support/ChildProcess.h"
#include "support/XvfbServer.h"

#include <juce_graphics/juce_graphics.h>
#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>

namespace VORLIX::test
{

/** The calendar's window name, as the end-to-end tests find its window. */
inline const juce::String calendarTitle { "VORLIX Calendar 1.0.0" };

/** A private X server with a fresh home folder, in which tests start real programs and drive them
    with xdotool as a user would. */
class DesktopSession
{
public:
    explicit DesktopSession (juce::StringArray xvfbArguments = {});
    ~DesktopSession();

    bool isReady() const noexcept { return xvfb.isRunning() && home.isDirectory(); }
    const juce::File& homeFolder() const noexcept { return home; }
    juce::File dataRoot() const { return home.getChildFile (".config/VORLIX"); }
    juce::File logFile (const juce::String& name) const { return home.getChildFile (name + ".log"); }
    /** Where the programs started here keep their locks: their runtime root stands in for /run/user. */
    juce::File userRuntimeFolder() const { return home.getChildFile ("run-user").getChildFile (juce::String ((int) getuid())); }
    juce::File lockFolder() const { return userRuntimeFolder().getChildFile ("VORLIX-locks"); }
    std::map<juce::String, juce::String> environment() const;

    std::unique_ptr<ChildProcess> launch (const juce::String& program, const juce::String& logName,
                                          const std::map<juce::String, juce::String>& extraEnvironment = {});
    /** Starts `arguments[0]` with the rest as its arguments on this display. */
    std::unique_ptr<ChildProcess> launch (const juce::StringArray& arguments, const juce::String& logName,
                                          const std::map<juce::String, juce::String>& extraEnvironment = {});

    /** Runs xprop with these arguments on this display and returns what it printed. */
    juce::String xprop (const juce::StringArray& arguments) const;

    /** Sets the X resources every application reads at its start (as xrdb does), e.g. "Xft.dpi:\t192\n". */
    bool setResources (const juce::String& resources) const;

    /** Whether some client owns the X selection of this name (a compositor owns _NET_WM_CM_S0). */
    bool selectionHasOwner (const juce::String& selection) const;

    /** Runs xdotool with these arguments on this display and returns what it printed. */
    juce::String xdotool (const juce::StringArray& arguments) const;

    /** Visible top-level windows whose name matches exactly. */
    juce::StringArray findWindows (const juce::String& name) const;
    std::optional<juce::Rectangle<int>> windowGeometry (const juce::String& windowId) const;

    void movePointer (juce::Point<int> p) const;
    void click (juce::Point<int> p) const;

    /** Polls `condition` every few milliseconds; true as soon as it holds, false after the timeout. */
    static bool waitFor (const std::function<bool()>& condition, int timeoutMilliseconds);

    /** Where the end-to-end tests keep their screenshots: `<name>.png` among the test build's files. */
    static juce::File screenshotFile (const juce::String& name);

    /** The whole screen as an image (ImageMagick's import), saved to `png` as well when given. */
    juce::Image screenshot (const juce::File& png = {}) const;

    /** The screen inside `area`, or an invalid image when no screenshot could be taken. */
    juce::Image picture (juce::Rectangle<int> area) const;

    /** Clicks at `at` and waits until the screen inside `area` shows something else than before. */
    bool clickAndWaitForChange (juce::Point<int> at, juce::Rectangle<int> area, int timeoutMilliseconds = 30000) const;

private:
    XvfbServer xvfb;
    juce::File home;
};

} // namespace VORLIX::test
