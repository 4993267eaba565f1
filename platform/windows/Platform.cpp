#include "platform/windows/Platform.h"

#include "platform/windows/Dialogs.h"

#include <glibmm/exceptionhandler.h>
#include <gtk/gtk.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/main.h>
#include <gtkmm/stylecontext.h>
#include <stdexcept>

namespace {

bool ready = false;

// Window designs give exact pixel heights for one-line fields and buttons; the default theme's
// minimum heights and paddings would push their text out of those boxes.
const char* const GlobalStyle = R"css(
entry { min-height: 0; padding-top: 1px; padding-bottom: 1px; }
button { min-height: 0; }
)css";

void HandleEscapedException() {
    try {
        throw;
    } catch (const std::exception& error) {
        ReportUnhandledError(error);
    } catch (const Glib::Exception& error) {
        ReportUnhandledError(std::runtime_error(error.what()));
    }
}

} // namespace

void InitPlatform() {
    if (ready)
        return;
    if (!gtk_init_check(nullptr, nullptr))
        throw std::runtime_error("Cannot open the display");
    Gtk::Main::init_gtkmm_internals();

    auto provider = Gtk::CssProvider::create();
    provider->load_from_data(GlobalStyle);
    Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), provider,
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    Glib::add_exception_handler(&HandleEscapedException);
    ready = true;
}

bool PlatformReady() {
    return ready;
}

void ReportUnhandledError(const std::exception& error) {
    try {
        ShowMessage(std::string("An unexpected error occurred: ") + error.what());
    } catch (...) {
        // Nothing is left to tell the user with; the program goes on.
    }
}
