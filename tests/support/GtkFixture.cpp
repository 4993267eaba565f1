#include "support/GtkFixture.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtkmm/main.h>
#include <string>
#include <thread>

namespace {

// With many tests starting at once, the virtual X server's queue of waiting connections fills
// up and it turns some away for a moment; a refused test would fail for no fault of its own.
bool OpenDisplayOnce() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (gtk_init_check(nullptr, nullptr))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 10 * (attempt % 8)));
    }
    return false;
}

// The test process itself never brings an accessibility bridge: GTK would bind this process's
// libatspi to whatever accessibility bus the session has, and a ScreenReader made later could no
// longer reach a bus of its own. Programs the tests start decide for themselves.
bool OpenDisplay() {
    const char* const bridge = std::getenv("NO_AT_BRIDGE");
    const std::string kept = bridge ? bridge : "";
    setenv("NO_AT_BRIDGE", "1", 1);
    const bool opened = OpenDisplayOnce();
    if (bridge)
        setenv("NO_AT_BRIDGE", kept.c_str(), 1);
    else
        unsetenv("NO_AT_BRIDGE");
    return opened;
}

} // namespace

GtkFixture::GtkFixture() {
    static bool started = false;
    if (!started) {
        if (!OpenDisplay()) {
            std::fputs("no display: run the tests through tools/test or tools/test-world\n",
                       stderr);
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

namespace {

GdkEvent* NewWindowEvent(Gtk::Window& window, GdkEventType type) {
    GdkEvent* event = gdk_event_new(type);
    event->any.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
    event->any.send_event = TRUE;
    gdk_event_set_device(
        event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    return event;
}

void Deliver(GdkEvent* event) {
    gtk_main_do_event(event);
    gdk_event_free(event);
}

} // namespace

void PressKey(Gtk::Window& window, guint keyval, guint state) {
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()), keyval,
                                      &keys, &count);
    ASSERT_GT(count, 0);

    GdkEvent* focus = NewWindowEvent(window, GDK_FOCUS_CHANGE);
    focus->focus_change.in = TRUE;
    Deliver(focus);
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = NewWindowEvent(window, type);
        event->key.time = GDK_CURRENT_TIME;
        event->key.keyval = keyval;
        event->key.state = state;
        event->key.hardware_keycode = keys[0].keycode;
        event->key.group = keys[0].group;
        Deliver(event);
    }
    g_free(keys);
}

bool PressMouse(Gtk::Widget& control) {
    GdkEvent* event = gdk_event_new(GDK_BUTTON_PRESS);
    event->button.window = GDK_WINDOW(g_object_ref(control.get_window()->gobj()));
    event->button.button = 1;
    event->button.x = 5;
    event->button.y = 5;
    gdk_event_set_device(
        event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    const bool claimed = control.event(event);
    gdk_event_free(event);
    return claimed;
}
