#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

typedef struct _XDisplay Display;
namespace Gtk {
class Window;
}

// A connection to the X display, for acting on another program's windows as a window manager
// would.
class X11Client {
public:
    X11Client();
    ~X11Client();
    X11Client(const X11Client&) = delete;
    X11Client& operator=(const X11Client&) = delete;

    bool Connected() const { return display_ != nullptr; }

    // The process's top-level window that is on screen with this title, or 0.
    unsigned long FindShownWindow(pid_t pid, const std::string& title);

    // The process's top-level windows that are on screen, bottom first, and a window's title.
    // Menus and tooltips, which pass by the window manager, are not among them.
    std::vector<unsigned long> ShownWindows(pid_t pid);
    std::string Title(unsigned long window);

    // The smallest and largest size the window asks the window manager for; 0 where it asks
    // for none.
    struct SizeLimits {
        int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
    };
    SizeLimits SizeHints(unsigned long window);

    // The window that has the keyboard focus (0 for none or the root), and taking it away from
    // every window.
    unsigned long FocusedWindow();
    void FocusNothing();

    // Asks the window to close, as pressing its frame's close button does.
    void SendDeleteWindow(unsigned long window);

private:
    Display* display_;
};

// The X window of one of this process's shown GTK windows, for X11Client and XTestInput.
unsigned long XidOf(Gtk::Window& window);
