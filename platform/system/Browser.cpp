/*
 * Keeps one process-wide Browser in a function-local static, which is created as the desktop
 * launcher on first use. Current hands that instance out, Install swaps in a replacement and
 * returns the previous one, and OpenInBrowser goes through whichever is installed.
 */
#include "platform/system/Browser.h"

#include <gtkmm/window.h>

namespace {

// GTK's URI launcher, over the window in front so the desktop can place the browser sensibly.
class DesktopBrowser : public Browser {
public:
    void Open(const std::string& address) override {
        GtkWindow* parent = nullptr;
        for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
            // The first visible, active toplevel becomes the parent. When no window is active, the
            // parent stays null.
            if (window->get_visible() && window->is_active()) {
                parent = window->gobj();
                break;
            }
        }
        GError* error = nullptr;
        // A failed launch is dropped after its GError is freed, so Open never reports it to the
        // caller.
        if (!gtk_show_uri_on_window(parent, address.c_str(), GDK_CURRENT_TIME, &error))
            g_clear_error(&error);
    }
};

std::unique_ptr<Browser>& Installed() {
    static std::unique_ptr<Browser> browser = std::make_unique<DesktopBrowser>();
    return browser;
}

} // namespace

Browser& Browser::Current() {
    return *Installed();
}

std::unique_ptr<Browser> Browser::Install(std::unique_ptr<Browser> browser) {
    std::swap(Installed(), browser);
    return browser;
}

void OpenInBrowser(const std::string& address) {
    Browser::Current().Open(address);
}
