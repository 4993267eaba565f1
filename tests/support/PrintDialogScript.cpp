#include "support/PrintDialogScript.h"

#include <chrono>
#include <glibmm/convert.h>
#include <glibmm/main.h>
#include <gtk/gtkunixprint.h>
#include <gtkmm/button.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/printunixdialog.h>
#include <gtkmm/treeview.h>
#include <string>
#include <utility>

namespace {

// GTK's own printer dialog, once it is on screen.
Gtk::PrintUnixDialog* ShownPrintDialog() {
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
        if (auto* dialog = dynamic_cast<Gtk::PrintUnixDialog*>(window))
            if (dialog->get_mapped())
                return dialog;
    return nullptr;
}

// The dialog's list of printers.
Gtk::TreeView* PrinterList(Gtk::Widget& widget) {
    if (auto* tree = dynamic_cast<Gtk::TreeView*>(&widget))
        return tree;
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
        for (Gtk::Widget* child : container->get_children())
            if (Gtk::TreeView* tree = PrinterList(*child))
                return tree;
    return nullptr;
}

// The name of GTK's file printer once the list shows it; empty before that. The printer is
// looked for in every column that holds objects, wherever this GTK keeps it.
std::string FilePrinterName(Gtk::TreeView& list) {
    std::string name;
    GtkTreeModel* model = list.get_model()->gobj();
    GtkTreeIter iter;
    for (bool more = gtk_tree_model_get_iter_first(model, &iter); more && name.empty();
         more = gtk_tree_model_iter_next(model, &iter))
        for (int column = 0; column < gtk_tree_model_get_n_columns(model); ++column) {
            if (!g_type_is_a(gtk_tree_model_get_column_type(model, column), G_TYPE_OBJECT))
                continue;
            GObject* object = nullptr;
            gtk_tree_model_get(model, &iter, column, &object, -1);
            if (!object)
                continue;
            if (GTK_IS_PRINTER(object) &&
                g_strcmp0(G_OBJECT_TYPE_NAME(gtk_printer_get_backend(GTK_PRINTER(object))),
                          "GtkPrintBackendFile") == 0)
                name = gtk_printer_get_name(GTK_PRINTER(object));
            g_object_unref(object);
        }
    return name;
}

// Answers GTK's question whether to replace the file that is there, once it asks, as a person
// presses its Replace button; a file that is not there asks nothing, and the watch ends with the
// printer dialog.
void WhenAskedToReplaceConfirm() {
    Glib::signal_timeout().connect(
        [] {
            if (!ShownPrintDialog())
                return false;
            for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
                auto* question = dynamic_cast<Gtk::MessageDialog*>(window);
                if (!question || !question->get_mapped() ||
                    !dynamic_cast<Gtk::PrintUnixDialog*>(question->get_transient_for()))
                    continue;
                if (auto* replace = dynamic_cast<Gtk::Button*>(
                        question->get_widget_for_response(Gtk::RESPONSE_ACCEPT))) {
                    replace->clicked();
                    return false;
                }
            }
            return true;
        },
        50);
}

} // namespace

void WhenPrintDialogShows(std::function<bool(Gtk::PrintUnixDialog&)> act,
                          std::function<void()> cancelled) {
    const auto started = std::chrono::steady_clock::now();
    Glib::signal_timeout().connect(
        [act, cancelled, started] {
            Gtk::PrintUnixDialog* dialog = ShownPrintDialog();
            if (dialog && act(*dialog))
                return false;
            if (std::chrono::steady_clock::now() - started > std::chrono::seconds(20)) {
                if (dialog) {
                    if (cancelled)
                        cancelled();
                    dialog->response(Gtk::RESPONSE_CANCEL);
                }
                return false;
            }
            return true;
        },
        50);
}

bool ChooseFilePrinter(Gtk::PrintUnixDialog& dialog, const FileLocation& output) {
    Gtk::TreeView* list = PrinterList(dialog);
    if (!list)
        return false;
    const std::string name = FilePrinterName(*list);
    if (name.empty())
        return false;
    // Chosen afresh even when it is chosen already, so that it takes the file from the settings.
    list->get_selection()->unselect_all();
    auto settings = dialog.get_settings();
    settings->set_printer(name);
    settings->set(GTK_PRINT_SETTINGS_OUTPUT_URI, Glib::filename_to_uri(output.NativePath()));
    settings->set(GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    dialog.set_settings(settings);
    auto chosen = dialog.get_selected_printer();
    return chosen && chosen->get_name() == name;
}

void WhenPrintDialogShowsPrintToFile(const FileLocation& output, std::function<void()> cancelled) {
    WhenPrintDialogShows(
        [output](Gtk::PrintUnixDialog& dialog) {
            if (!ChooseFilePrinter(dialog, output))
                return false;
            WhenAskedToReplaceConfirm();
            dialog.response(Gtk::RESPONSE_OK);
            return true;
        },
        std::move(cancelled));
}
