/*
 * Shows a message in GTK's modal dialog over the window in front, or writes it to standard error
 * when the platform is not ready.
 */
#include "platform/GtkDialogs.h"

#include "platform/Platform.h"

#include <cstdio>
#include <gtkmm/messagedialog.h>
#include <gtkmm/window.h>

Gtk::Window* GtkDialogs::FrontWindow() {
    Gtk::Window* modal = nullptr;
    Gtk::Window* visible = nullptr;
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
        // Hidden windows and tooltips never own a dialog.
        if (!window->get_visible() || window->get_type_hint() == Gdk::WINDOW_TYPE_HINT_TOOLTIP)
            continue;
        // An active window wins at once; otherwise the first modal window found outranks the first
        // visible one.
        if (window->is_active())
            return window;
        if (!modal && window->get_modal())
            modal = window;
        if (!visible)
            visible = window;
    }
    return modal ? modal : visible;
}

void GtkDialogs::ShowMessage(const std::string& text) {
    if (!PlatformReady()) {
        // Without a display the text still reaches the user's terminal.
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    Gtk::MessageDialog dialog(text, false, Gtk::MESSAGE_INFO, Gtk::BUTTONS_OK, true);
    if (Gtk::Window* owner = FrontWindow())
        dialog.set_transient_for(*owner);
    dialog.set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    // Blocks in the dialog's own loop until the user presses OK or closes it.
    dialog.run();
}
