#include "support/GtkFixture.h"

#include <cstdio>
#include <cstdlib>
#include <gtkmm/main.h>

GtkFixture::GtkFixture() {
    static bool started = false;
    if (!started) {
        if (!gtk_init_check(nullptr, nullptr)) {
            std::fputs("no display: run the GUI tests under xvfb-run\n", stderr);
            std::exit(1);
        }
        Gtk::Main::init_gtkmm_internals();
        started = true;
    }
}

void GtkFixture::RunPending() {
    while (g_main_context_pending(nullptr))
        g_main_context_iteration(nullptr, false);
}
