#include "platform/windows/SessionEnd.h"

#include "platform/windows/Application.h"
#include "platform/windows/HandOver.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <gdk/gdk.h>
#include <glib-unix.h>
#include <unistd.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#endif

namespace {

std::function<void()>& Closing() {
    static auto* closing = new std::function<void()>();
    return *closing;
}

bool displayLost = false;
bool signalled = false;

void RunClosing() {
    try {
        if (Closing())
            Closing()();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
}

gboolean OnSignal(gpointer) {
    signalled = true;
    RunClosing();
    return G_SOURCE_CONTINUE;
}

#ifdef GDK_WINDOWING_X11
// Xlib calls this once the connection to the display is broken; it must not return, or Xlib
// ends the process itself with nothing saved. Requests made from here on are dropped by Xlib.
int OnDisplayLost(Display*) {
    if (!displayLost) {
        displayLost = true;
        RunClosing();
    }
    // No event can be handled any more, so a print on its way cannot finish: what it began goes.
    HandOver::AbandonAll();
    std::fflush(nullptr);
    const Application* application = Application::Current();
    ::_exit(application ? application->ExitCode() : 0);
}
#endif

} // namespace

void SessionEnd::Watch(std::function<void()> closing) {
    Closing() = std::move(closing);
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        g_unix_signal_add(signal, &OnSignal, nullptr);
#ifdef GDK_WINDOWING_X11
    // Replaces GDK's own handler, which ends the process at once.
    if (GDK_IS_X11_DISPLAY(gdk_display_get_default()))
        XSetIOErrorHandler(&OnDisplayLost);
#endif
}

bool SessionEnd::DisplayLost() {
    return displayLost;
}

bool SessionEnd::Ending() {
    return signalled || displayLost;
}
