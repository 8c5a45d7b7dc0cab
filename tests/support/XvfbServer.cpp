#include "support/XvfbServer.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace VORLIX::test
{

XvfbServer::XvfbServer (juce::StringArray extraArguments)
{
    if (extraArguments.isEmpty())
        extraArguments = { "-screen", "0", "1920x1080x24" };

    int fds[2];
    if (pipe (fds) != 0)
        return;
    // Only the write end may reach the server.
    fcntl (fds[0], F_SETFD, FD_CLOEXEC);

    // Xvfb writes the display number it chose to this descriptor once it accepts connections.
    juce::StringArray args { "Xvfb", "-displayfd", juce::String (fds[1]), "-nolisten", "tcp", "-noreset" };
    args.addArray (extraArguments);
    const bool started = process.start (args, {}, juce::File ("/dev/null"));
    close (fds[1]);
    if (! started)
    {
        close (fds[0]);
        return;
    }

    juce::String text;
    pollfd p { fds[0], POLLIN, 0 };
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;
    while (! text.containsChar ('\n') && juce::Time::getMillisecondCounter() < deadline)
    {
        if (poll (&p, 1, 200) > 0)
        {
            char buffer[32] = {};
            const auto n = read (fds[0], buffer, sizeof (buffer) - 1);
            if (n <= 0)
                break;
            text += juce::String (buffer, (size_t) n);
        }
    }
    close (fds[0]);

    if (text.trim().containsOnly ("0123456789") && text.trim().isNotEmpty())
        displayName = ":" + text.trim();
}

XvfbServer::~XvfbServer()
{
    // Asked to end, the server removes its socket and lock file, so its display number is free again.
    process.signal (SIGTERM);
    process.waitForExit (20000);
}

bool XvfbServer::arrangeMonitors (const juce::Array<juce::Rectangle<int>>& monitors) const
{
    if (! isRunning() || monitors.isEmpty())
        return false;
    ::Display* x = XOpenDisplay (displayName.toRawUTF8());
    if (x == nullptr)
        return false;
    const auto root = DefaultRootWindow (x);

    // The first monitor takes over the screen's output, which retires the automatic monitor
    // that otherwise covers the whole screen.
    XRRScreenResources* resources = XRRGetScreenResources (x, root);
    const bool hasOutput = resources != nullptr && resources->noutput > 0;
    for (int i = 0; i < monitors.size(); ++i)
    {
        const auto& r = monitors.getReference (i);
        const bool ownsOutput = i == 0 && hasOutput;
        XRRMonitorInfo* info = XRRAllocateMonitor (x, ownsOutput ? 1 : 0);
        if (ownsOutput)
            info->outputs[0] = resources->outputs[0];
        info->name = XInternAtom (x, ("VORLIX-TEST-" + juce::String (i)).toRawUTF8(), False);
        info->primary = i == 0;
        info->automatic = False;
        info->x = r.getX();
        info->y = r.getY();
        info->width = r.getWidth();
        info->height = r.getHeight();
        info->mwidth = r.getWidth() / 4; // about 100 dots per inch
        info->mheight = r.getHeight() / 4;
        XRRSetMonitor (x, root, info);
        XFree (info);
    }
    if (resources != nullptr)
        XRRFreeScreenResources (resources);
    XSync (x, False);

    int count = 0;
    XRRMonitorInfo* reported = XRRGetMonitors (x, root, False, &count);
    bool same = reported != nullptr && count == monitors.size();
    for (int i = 0; same && i < count; ++i)
        same = juce::Rectangle<int> (reported[i].x, reported[i].y, reported[i].width, reported[i].height) == monitors[i];
    if (reported != nullptr)
        XRRFreeMonitors (reported);
    XCloseDisplay (x);
    return same;
}

} // namespace VORLIX::test
