/*
 * Talks to the X server over its own Xlib connection to inspect and steer the windows of the
 * program under test. ShownWindows walks the root's children and keeps those whose _NET_WM_PID is
 * the process's and that are viewable and not override-redirect. FindShownWindow then picks one of
 * them by its WM_NAME. The other methods read size hints and the focus, clear the focus or send a
 * close request, and XidOf links a GTK window to these calls.
 */
#include "support/X11Client.h"

// gtkmm before Xlib, whose macros would rename its declarations.
// clang-format off
#include <gtkmm/window.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
// clang-format on

namespace {

// Other tests make and drop windows on the same display all the time, so a window listed by
// XQueryTree may be gone by the next request; Xlib's default handler would end the test for it.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

// With no name, XOpenDisplay uses DISPLAY; a null result makes Connected false.
X11Client::X11Client() : display_(XOpenDisplay(nullptr)) {
    // XSetErrorHandler is process-wide, so errors on every Xlib connection in the test are ignored
    // from here on.
    XSetErrorHandler(&IgnoreXError);
}

X11Client::~X11Client() {
    if (display_)
        XCloseDisplay(display_);
}

unsigned long X11Client::FindShownWindow(pid_t pid, const std::string& title) {
    for (unsigned long window : ShownWindows(pid))
        if (Title(window) == title)
            return window;
    return 0;
}

std::vector<unsigned long> X11Client::ShownWindows(pid_t pid) {
    Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
    ::Window root, parent, *children = nullptr;
    unsigned count = 0;
    std::vector<unsigned long> found;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
        return found;
    for (unsigned i = 0; i < count; ++i) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                               &format, &items, &after, &data) != Success ||
            !data)
            continue;
        // With format 32, Xlib returns the property as an array of long, so the single long holds
        // the pid.
        bool ours = items == 1 && *reinterpret_cast<unsigned long*>(data) == unsigned(pid);
        XFree(data);
        XWindowAttributes attributes;
        // Unmapped windows are left out, and so are override-redirect ones such as menus and
        // tooltips.
        if (ours && XGetWindowAttributes(display_, children[i], &attributes) &&
            attributes.map_state == IsViewable && !attributes.override_redirect)
            found.push_back(children[i]);
    }
    if (children)
        XFree(children);
    return found;
}

std::string X11Client::Title(unsigned long window) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(display_, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

X11Client::SizeLimits X11Client::SizeHints(unsigned long window) {
    SizeLimits limits;
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(display_, window, &hints, &supplied))
        return limits;
    if (hints.flags & PMinSize) {
        limits.MinWidth = hints.min_width;
        limits.MinHeight = hints.min_height;
    }
    if (hints.flags & PMaxSize) {
        limits.MaxWidth = hints.max_width;
        limits.MaxHeight = hints.max_height;
    }
    return limits;
}

void X11Client::SendDeleteWindow(unsigned long window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // A WM_PROTOCOLS message carrying WM_DELETE_WINDOW is the request a window manager sends when
    // its close button is pressed.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, the event goes to the client that created the window; XFlush sends
    // it at once.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
}

unsigned long X11Client::FocusedWindow() {
    ::Window focused = 0;
    int revert = 0;
    XGetInputFocus(display_, &focused, &revert);
    return focused == PointerRoot || focused == DefaultRootWindow(display_) ? 0 : focused;
}

void X11Client::FocusNothing() {
    XSetInputFocus(display_, PointerRoot, RevertToPointerRoot, CurrentTime);
    // XSync waits until the server has acted, so a following FocusedWindow already sees no focus.
    XSync(display_, False);
}

unsigned long XidOf(Gtk::Window& window) {
    // get_window is dereferenced, so the GTK window must already be realized.
    return gdk_x11_window_get_xid(window.get_window()->gobj());
}
