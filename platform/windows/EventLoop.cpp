#include "platform/windows/EventLoop.h"

#include <glibmm/main.h>
#include <gtk/gtk.h>
#include <vector>

namespace {
std::vector<Glib::RefPtr<Glib::MainLoop>>& Running() {
    static auto* loops = new std::vector<Glib::RefPtr<Glib::MainLoop>>();
    return *loops;
}
bool quitting = false;

// GTK runs some questions in loops of its own (the file chooser's "Replace?", the printer
// dialog): answering each open dialog with Cancel ends those loops as well.
void CancelOpenDialogs() {
    GList* toplevels = gtk_window_list_toplevels();
    // Held: an answer may destroy a dialog further down the list.
    for (GList* item = toplevels; item; item = item->next)
        g_object_ref(item->data);
    for (GList* item = toplevels; item; item = item->next) {
        auto* widget = static_cast<GtkWidget*>(item->data);
        if (GTK_IS_DIALOG(widget) && gtk_widget_get_visible(widget))
            gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
    }
    g_list_free_full(toplevels, g_object_unref);
}
} // namespace

namespace EventLoop {

void Run(const Glib::RefPtr<Glib::MainLoop>& loop) {
    if (quitting)
        return;
    Running().push_back(loop);
    loop->run();
    Running().pop_back();
}

void QuitAll() {
    quitting = true;
    for (auto& loop : Running())
        loop->quit();
    CancelOpenDialogs();
}

bool Quitting() {
    return quitting;
}

void Flush() {
    auto context = Glib::MainContext::get_default();
    while (context->pending())
        context->iteration(false);
}

} // namespace EventLoop
