#include "platform/menus/QuitMenuItem.h"

#include "platform/windows/Application.h"

#include <gtkmm/window.h>

void QuitMenuItem::Activated() {
    if (Application* app = Application::Current()) {
        // Closes every window, each through its closing event, then ends the run.
        app->QuitApplication(0);
        return;
    }
    // Without an application object, asking each open window to close still runs its closing
    // event.
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
        if (window->get_window_type() == Gtk::WINDOW_TOPLEVEL && window->get_visible())
            window->close();
    }
}
