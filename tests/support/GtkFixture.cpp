#include "support/GtkFixture.h"

#include <gtkmm/main.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// With many tests starting at once, the virtual X server's queue of waiting connections fills
// up and it turns some away for a moment; a refused test would fail for no fault of its own.
bool OpenDisplay() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (gtk_init_check(nullptr, nullptr))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 10 * (attempt % 8)));
    }
    return false;
}

} // namespace

GtkFixture::GtkFixture() {
    static bool started = false;
    if (!started) {
        if (!OpenDisplay()) {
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
