// An ordinary application window for the desktop tests: plain white, named as asked, placed where
// asked. It reports every button press it receives and every time it gains the keyboard focus,
// one line each on standard output, so a test can tell whether a click passed through a ghost.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main (int argc, char** argv)
{
    if (argc < 6)
    {
        std::fprintf (stderr, "usage: %s name x y width height\n", argv[0]);
        return 2;
    }
    Display* dpy = XOpenDisplay (nullptr);
    if (dpy == nullptr)
        return 1;

    const int x = std::atoi (argv[2]), y = std::atoi (argv[3]);
    const auto w = (unsigned) std::atoi (argv[4]), h = (unsigned) std::atoi (argv[5]);
    const int screen = DefaultScreen (dpy);
    const Window window = XCreateSimpleWindow (dpy, RootWindow (dpy, screen), x, y, w, h, 0,
                                               BlackPixel (dpy, screen), WhitePixel (dpy, screen));
    XStoreName (dpy, window, argv[1]);
    // Ask the window manager to keep the position and size given here.
    XSizeHints hints {};
    hints.flags = USPosition | USSize | PPosition | PSize;
    hints.x = x;
    hints.y = y;
    hints.width = (int) w;
    hints.height = (int) h;
    XSetWMNormalHints (dpy, window, &hints);
    XSelectInput (dpy, window, ButtonPressMask | FocusChangeMask | ExposureMask);
    XMapWindow (dpy, window);
    XFlush (dpy);

    for (;;)
    {
        XEvent event;
        XNextEvent (dpy, &event);
        if (event.type == ButtonPress)
            std::printf ("press %d %d\n", event.xbutton.x_root, event.xbutton.y_root);
        else if (event.type == FocusIn)
            std::printf ("focus\n");
        std::fflush (stdout);
    }
}
