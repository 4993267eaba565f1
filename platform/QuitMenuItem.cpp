#include "platform/QuitMenuItem.h"

#include <gtkmm/window.h>

void QuitMenuItem::Activated() {
    // Asking each open window to close runs its closing event; the main window's ends the run.
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
        if (window->get_window_type() == Gtk::WINDOW_TOPLEVEL && window->get_visible())
            window->close();
    }
}
