#include "platform/drawing/GtkPrinting.h"
#include "platform/drawing/PaperSurface.h"
#include "support/GtkTest.h"
#include "support/PdfReader.h"
#include "support/ScriptedPrinting.h"
#include "support/TempFolder.h"

#include <glibmm/convert.h>
#include <glibmm/main.h>
#include <gtk/gtkunixprint.h>
#include <gtkmm/printsettings.h>
#include <gtkmm/printunixdialog.h>
#include <gtkmm/treeview.h>

namespace {

// GTK's own printer dialog, once it is up.
Gtk::PrintUnixDialog* ShownPrintDialog() {
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
        if (auto* dialog = dynamic_cast<Gtk::PrintUnixDialog*>(window))
            if (dialog->get_mapped())
                return dialog;
    return nullptr;
}

// Acts on the printer dialog from inside its modal loop, as a person would; gives up after a
// while so a faulty test fails instead of hanging.
void WhenPrintDialogShows(std::function<bool(Gtk::PrintUnixDialog&)> act) {
    auto started = std::chrono::steady_clock::now();
    Glib::signal_timeout().connect(
        [act, started] {
            Gtk::PrintUnixDialog* dialog = ShownPrintDialog();
            if (dialog && act(*dialog))
                return false;
            if (std::chrono::steady_clock::now() - started > std::chrono::seconds(20)) {
                if (dialog)
                    dialog->response(Gtk::RESPONSE_CANCEL);
                return false;
            }
            return true;
        },
        50);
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

// Picks GTK's file printer once the dialog lists it, told to write to `output`; answers whether it
// is picked. The printer is known by its backend, not by its name, which is translated, and
// the file is named, as the printer's own default name is translated too.
bool PickFilePrinter(Gtk::PrintUnixDialog& dialog, const FileLocation& output) {
    const auto isFilePrinter = [](GtkPrinter* printer) {
        return printer && g_strcmp0(G_OBJECT_TYPE_NAME(gtk_printer_get_backend(printer)),
                                    "GtkPrintBackendFile") == 0;
    };
    if (auto printer = dialog.get_selected_printer())
        return isFilePrinter(printer->gobj());
    Gtk::TreeView* list = PrinterList(dialog);
    if (!list)
        return false;
    // The settings the dialog starts the printer's options from, before the printer is chosen.
    auto settings = Gtk::PrintSettings::create();
    settings->set(GTK_PRINT_SETTINGS_OUTPUT_URI,
                  Glib::filename_to_uri(output.NativePath()).c_str());
    settings->set(GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    dialog.set_settings(settings);
    GtkTreeModel* model = list->get_model()->gobj();
    GtkTreeIter iter;
    for (bool more = gtk_tree_model_get_iter_first(model, &iter); more;
         more = gtk_tree_model_iter_next(model, &iter))
        for (int column = 0; column < gtk_tree_model_get_n_columns(model); ++column) {
            if (!g_type_is_a(gtk_tree_model_get_column_type(model, column), G_TYPE_OBJECT))
                continue;
            GObject* object = nullptr;
            gtk_tree_model_get(model, &iter, column, &object, -1);
            if (object && GTK_IS_PRINTER(object) && isFilePrinter(GTK_PRINTER(object)))
                gtk_tree_selection_select_iter(list->get_selection()->gobj(), &iter);
            if (object)
                g_object_unref(object);
        }
    return false;
}

class PrintingTest : public GtkTest {};

TEST_F(PrintingTest, TheInstalledPrintingAnswersTheDialog) {
    ScriptedPrinting& printing = ScriptedPrinting::Install();
    EXPECT_EQ(&Printing::Current(), &printing);
    EXPECT_EQ(ChoosePrinter(), nullptr);
    EXPECT_EQ(printing.DialogsShown, 1);
}

TEST_F(PrintingTest, CancellingGtksPrinterDialogGivesNoSurface) {
    GtkPrinting printing;
    bool seen = false;
    WhenPrintDialogShows([&seen](Gtk::PrintUnixDialog& dialog) {
        seen = true;
        dialog.response(Gtk::RESPONSE_CANCEL);
        return true;
    });
    EXPECT_EQ(printing.ChoosePrinter(), nullptr);
    EXPECT_TRUE(seen);
}

TEST_F(PrintingTest, GtksPrintToFilePrinterGetsThePagesOnceTheSurfaceIsReleased) {
    TempFolder folder;
    const FileLocation output = folder.Child("printed.pdf");
    const auto written = [&] {
        return output.Exists() && ReadFileBytes(output).find("%%EOF") != std::string::npos;
    };

    GtkPrinting printing;
    WhenPrintDialogShows([&output](Gtk::PrintUnixDialog& dialog) {
        if (!PickFilePrinter(dialog, output))
            return false;
        dialog.response(Gtk::RESPONSE_OK);
        return true;
    });
    // An abandoned job is never sent.
    std::unique_ptr<PrintJobSurface> page = printing.ChoosePrinter();
    ASSERT_NE(page, nullptr);
    page->PaintText("abandoned sheet", 36, 36);
    page->Abandon();
    page.reset();
    EXPECT_FALSE(WaitUntil(written, std::chrono::seconds(1)));
    if (output.Exists())
        output.Remove(); // else the dialog would ask before replacing it

    WhenPrintDialogShows([&output](Gtk::PrintUnixDialog& dialog) {
        if (!PickFilePrinter(dialog, output))
            return false;
        dialog.response(Gtk::RESPONSE_OK);
        return true;
    });
    page = printing.ChoosePrinter();
    ASSERT_NE(page, nullptr);
    const double width = page->Width();
    const double height = page->Height();
    page->PaintText("first sheet", 36, 36);
    page->NewPage();
    page->PaintText("second sheet", 36, 36);
    EXPECT_FALSE(written());
    page.reset();

    ASSERT_TRUE(WaitUntil(written, std::chrono::seconds(20)));
    const PdfInfo info = ReadPdfInfo(output.NativePath());
    EXPECT_EQ(info.Pages, 2);
    EXPECT_NEAR(info.Width, width, 0.01); // the surface measures the chosen paper in points
    EXPECT_NEAR(info.Height, height, 0.01);
    const std::vector<std::string> sheets = ReadPdfPages(output.NativePath());
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_NE(sheets[1].find("second sheet"), std::string::npos);
}

} // namespace
