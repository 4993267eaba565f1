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
    // The program draws with cairo alone. On X11 GTK probes OpenGL to choose its visuals, which
    // loads the display's GL driver (with a software renderer, the whole of LLVM: some 50 MB
    // resident) for nothing. GTK reads the setting only while it starts, so the programs this
    // one starts do not inherit it; a GDK_GL the user set stays as set.
    const bool glUnset = g_getenv("GDK_GL") == nullptr;
    if (glUnset)
        g_setenv("GDK_GL", "disable", TRUE);
    const bool opened = gtk_init_check(nullptr, nullptr);
    if (glUnset)
        g_unsetenv("GDK_GL");
    if (!opened)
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
