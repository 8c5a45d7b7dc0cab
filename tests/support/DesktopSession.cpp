/*
 * Sets up a private home folder and an X server for end-to-end tests, then drives programs on that
 * display through helper tools. environment() hands every program started here the same HOME, XDG
 * folders, lock runtime root and DISPLAY that TestMain gives the test process, so they share no
 * state with the real session. xdotool, xprop and import run as short ChildProcess::run calls
 * whose printed output is parsed. Direct Xlib connections are opened and closed for each query,
 * and screenshots are compared pixel by pixel to detect that a click had a visible effect.
 */
#include "support/DesktopSession.h"
#include "support/WaitUntil.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <sys/stat.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstring>

namespace VORLIX::test
{

DesktopSession::DesktopSession (juce::StringArray xvfbArguments) : xvfb (std::move (xvfbArguments))
{
    // Nested inside the test process's own temporary home when TestMain has set it, so deleting
    // that home also removes every session.
    const auto base = juce::File (juce::SystemStats::getEnvironmentVariable ("VORLIX_TEST_HOME", "/tmp"));
    home = base.getNonexistentChildFile ("session", "", false);
    home.createDirectory();
    home.getChildFile (".config").createDirectory();
    home.getChildFile ("runtime").createDirectory();
    // The runtime folders are made private (0700), in the same way TestMain prepares its own
    // runtime folders.
    chmod (home.getChildFile ("runtime").getFullPathName().toRawUTF8(), 0700);
    // createDirectory also creates the run-user parent, which keeps the default permissions while
    // only the per-uid folder is made private.
    userRuntimeFolder().createDirectory();
    chmod (userRuntimeFolder().getFullPathName().toRawUTF8(), 0700);
}

DesktopSession::~DesktopSession()
{
    home.deleteRecursively();
}

std::map<juce::String, juce::String> DesktopSession::environment() const
{
    return { { "HOME", home.getFullPathName() },
             { "XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName() },
             { "XDG_RUNTIME_DIR", home.getChildFile ("runtime").getFullPathName() },
             { "VORLIX_TEST_RUNTIME_ROOT", home.getChildFile ("run-user").getFullPathName() },
             { "DISPLAY", xvfb.display() } };
}

std::unique_ptr<ChildProcess> DesktopSession::launch (const juce::String& program, const juce::String& logName,
                                                      const std::map<juce::String, juce::String>& extraEnvironment)
{
    return launch (juce::StringArray { program }, logName, extraEnvironment);
}

std::unique_ptr<ChildProcess> DesktopSession::launch (const juce::StringArray& arguments, const juce::String& logName,
                                                      const std::map<juce::String, juce::String>& extraEnvironment)
{
    // Values in extraEnvironment override the session's own, DISPLAY and HOME among them.
    auto env = environment();
    for (const auto& [key, value] : extraEnvironment)
        env[key] = value;
    auto p = std::make_unique<ChildProcess>();
    if (! p->start (arguments, env, logFile (logName)))
        return nullptr;
    return p;
}

juce::String DesktopSession::xprop (const juce::StringArray& arguments) const
{
    juce::StringArray args { "xprop" };
    args.addArray (arguments);
    return ChildProcess::run (args, environment(), 20000);
}

bool DesktopSession::setResources (const juce::String& resources) const
{
    ::Display* x = XOpenDisplay (xvfb.display().toRawUTF8());
    if (x == nullptr)
        return false;
    const auto* text = resources.toRawUTF8();
    // Replaces the whole RESOURCE_MANAGER property on the root window with the text's bytes,
    // format 8 with the length taken from strlen. Programs started after this read the new
    // resources.
    XChangeProperty (x, DefaultRootWindow (x), XInternAtom (x, "RESOURCE_MANAGER", False), XA_STRING, 8, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (text), (int) std::strlen (text));
    // Flushes the request and waits until the server has handled it, so the property is set before
    // the connection closes.
    XSync (x, False);
    XCloseDisplay (x);
    return true;
}

bool DesktopSession::selectionHasOwner (const juce::String& selection) const
{
    ::Display* x = XOpenDisplay (xvfb.display().toRawUTF8());
    if (x == nullptr)
        return false;
    // XInternAtom with False creates the atom when it is missing, and a new atom has no owner, so
    // the result is simply false.
    const bool owned = XGetSelectionOwner (x, XInternAtom (x, selection.toRawUTF8(), False)) != None;
    XCloseDisplay (x);
    return owned;
}

juce::String DesktopSession::xdotool (const juce::StringArray& arguments) const
{
    juce::StringArray args { "xdotool" };
    args.addArray (arguments);
    return ChildProcess::run (args, environment(), 20000);
}

juce::StringArray DesktopSession::findWindows (const juce::String& name) const
{
    // The name is anchored at both ends so that only an exact title matches. Output lines that are
    // not plain digits, such as messages from xdotool, are skipped.
    const auto out = xdotool ({ "search", "--onlyvisible", "--name", "^" + name + "$" });
    juce::StringArray ids;
    for (const auto& line : juce::StringArray::fromLines (out))
        if (line.trim().isNotEmpty() && line.trim().containsOnly ("0123456789"))
            ids.add (line.trim());
    return ids;
}

std::optional<juce::Rectangle<int>> DesktopSession::windowGeometry (const juce::String& windowId) const
{
    // With --shell, xdotool prints KEY=VALUE lines, for example X=10, Y=20, WIDTH=400 and
    // HEIGHT=300, which give the rectangle (10, 20, 400, 300). Output without a WIDTH line means
    // the query failed.
    const auto out = xdotool ({ "getwindowgeometry", "--shell", windowId });
    juce::StringPairArray values;
    for (const auto& line : juce::StringArray::fromLines (out))
        if (line.contains ("="))
            values.set (line.upToFirstOccurrenceOf ("=", false, false).trim(),
                        line.fromFirstOccurrenceOf ("=", false, false).trim());
    if (! values.containsKey ("WIDTH"))
        return std::nullopt;
    return juce::Rectangle<int> (values["X"].getIntValue(), values["Y"].getIntValue(),
                                 values["WIDTH"].getIntValue(), values["HEIGHT"].getIntValue());
}

void DesktopSession::movePointer (juce::Point<int> p) const
{
    xdotool ({ "mousemove", juce::String (p.x), juce::String (p.y) });
}

void DesktopSession::click (juce::Point<int> p) const
{
    xdotool ({ "mousemove", juce::String (p.x), juce::String (p.y), "click", "1" });
}

bool DesktopSession::waitFor (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    // The conditions here start programs of their own; polling faster would only load the machine.
    return waitUntil (condition, timeoutMilliseconds, 15);
}

juce::File DesktopSession::screenshotFile (const juce::String& name)
{
    return juce::File (VORLIX_TEST_BINARY_DIR).getChildFile ("screenshots").getChildFile (name + ".png");
}

juce::Image DesktopSession::screenshot (const juce::File& png) const
{
    // Without a target, every call overwrites the same screen.png in the session home.
    const auto target = png == juce::File() ? home.getChildFile ("screen.png") : png;
    target.getParentDirectory().createDirectory();
    ChildProcess::run ({ "import", "-window", "root", "png:" + target.getFullPathName() }, environment(), 30000);
    // Gives an invalid image when import failed or wrote nothing readable.
    return juce::ImageFileFormat::loadFrom (target);
}

juce::Image DesktopSession::picture (juce::Rectangle<int> area) const
{
    const auto shot = screenshot();
    // createCopy detaches the clip from the whole screenshot, so the saved picture keeps only the
    // area's pixels.
    return shot.isValid() ? shot.getClippedImage (area).createCopy() : juce::Image();
}

namespace
{
bool samePicture (const juce::Image& a, const juce::Image& b)
{
    // Invalid images or images of different sizes never count as the same.
    if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}
} // namespace

bool DesktopSession::clickAndWaitForChange (juce::Point<int> at, juce::Rectangle<int> area, int timeoutMilliseconds) const
{
    // The reference picture is taken before the click, so a change that shows up quickly is still
    // seen.
    const auto before = picture (area);
    click (at);
    // When no reference picture could be taken, this returns false at once, without waiting,
    // although the click has still been sent.
    return before.isValid() && waitFor ([&] {
        const auto now = picture (area);
        return now.isValid() && ! samePicture (now, before);
    }, timeoutMilliseconds);
}

} // namespace VORLIX::test
