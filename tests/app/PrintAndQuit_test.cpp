#include "app/App.h"
#include "app/Startup.h"
#include "platform/menus/MenuActions.h"
#include "platform/windows/HandOver.h"
#include "platform/windows/SessionEnd.h"
#include "store/NoteStore.h"
#include "support/DataHomeTest.h"
#include "support/PdfReader.h"
#include "support/SqlFile.h"
#include "ui/NotesWindow.h"

#include <csignal>
#include <gdk/gdkkeysyms.h>
#include <glibmm/convert.h>
#include <glibmm/main.h>
#include <gtk/gtkunixprint.h>
#include <gtkmm/printunixdialog.h>
#include <gtkmm/treeview.h>

namespace {

// GTK's own printer dialog, once it is on screen.
Gtk::PrintUnixDialog* ShownPrintDialog() {
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
        if (auto* dialog = dynamic_cast<Gtk::PrintUnixDialog*>(window))
            if (dialog->get_mapped())
                return dialog;
    return nullptr;
}

Gtk::TreeView* PrinterList(Gtk::Widget& widget) {
    if (auto* tree = dynamic_cast<Gtk::TreeView*>(&widget))
        return tree;
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
        for (Gtk::Widget* child : container->get_children())
            if (Gtk::TreeView* tree = PrinterList(*child))
                return tree;
    return nullptr;
}

// The name of GTK's file printer once the dialog lists it, found by its back end, since its
// name is in the user's language; empty before that.
std::string FilePrinterName(Gtk::PrintUnixDialog& dialog) {
    Gtk::TreeView* list = PrinterList(dialog);
    if (!list)
        return {};
    const int printerColumn = 5; // the printer object, after icon, name, state, jobs and location
    std::string name;
    GtkTreeModel* model = list->get_model()->gobj();
    GtkTreeIter iter;
    for (bool more = gtk_tree_model_get_iter_first(model, &iter); more && name.empty();
         more = gtk_tree_model_iter_next(model, &iter)) {
        GtkPrinter* printer = nullptr;
        gtk_tree_model_get(model, &iter, printerColumn, &printer, -1);
        if (!printer)
            continue;
        if (std::string(G_OBJECT_TYPE_NAME(gtk_printer_get_backend(printer))) ==
            "GtkPrintBackendFile")
            name = gtk_printer_get_name(printer);
        g_object_unref(printer);
    }
    return name;
}

// Chooses GTK's file printer with `file` as its output, as a person picks "Print to File" and
// types a file name. Answers whether it is chosen.
bool ChooseFilePrinter(Gtk::PrintUnixDialog& dialog, const FileLocation& file) {
    const std::string name = FilePrinterName(dialog);
    if (name.empty())
        return false;
    PrinterList(dialog)->get_selection()->unselect_all();
    auto settings = dialog.get_settings();
    settings->set_printer(name);
    settings->set(GTK_PRINT_SETTINGS_OUTPUT_URI, Glib::filename_to_uri(file.NativePath()));
    dialog.set_settings(settings);
    auto chosen = dialog.get_selected_printer();
    return chosen && chosen->get_name() == name;
}

class PrintAndQuitTest : public DataHomeTest {
protected:
    // Notes enough for hundreds of pages; the one with the highest priority is printed last.
    void PrepareNotes(int count) {
        Folder().Parent().CreateAsFolder();
        Folder().CreateAsFolder();
        RunSql(database,
               std::string(NoteTableSql) +
                   ";WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                   std::to_string(count - 1) +
                   ") INSERT INTO Note (Priority, Category, Title, Details, Stage, Varozora) "
                   "SELECT 0, 1, 'Note ' || i, 'Some details of note ' || i, 0, 0 FROM n;"
                   "INSERT INTO Note (Priority, Category, Title, Details, Stage, Varozora) "
                   "VALUES (9, 1, 'The last note', '', 0, 0);");
    }

    // Start-up as the program runs it, up to its event loop, watching for the session's end.
    NotesWindow& Start() {
        _EarlyStartup();
        SessionEnd::Watch(&_EndSession);
        App::Instance().Open(&_LateStartup);
        return *Window::Find<NotesWindow>();
    }

    // Acts on the printer dialog from inside its modal loop once it is up, until `act` answers
    // true. Should nothing else end it, it is cancelled after a while, which `cancelledByTest`
    // tells, so that a faulty program fails the test instead of hanging it.
    void WhenPrintDialogShows(std::function<bool(Gtk::PrintUnixDialog&)> act) {
        const auto started = std::chrono::steady_clock::now();
        Glib::signal_timeout().connect(
            [this, act, started] {
                Gtk::PrintUnixDialog* dialog = ShownPrintDialog();
                if (dialog && act(*dialog))
                    return false;
                if (std::chrono::steady_clock::now() - started > std::chrono::seconds(20)) {
                    if (dialog) {
                        cancelledByTest = true;
                        dialog->response(Gtk::RESPONSE_CANCEL);
                    }
                    return false;
                }
                return true;
            },
            50);
    }

    const std::string database = Folder().Child("Notes.sqlite").NativePath();
    const FileLocation output = data.Child("Report.pdf");
    bool cancelledByTest = false;
};

struct QuitCase {
    const char* name;
    void (*quit)(NotesWindow& window);
};

void PrintTo(const QuitCase& c, std::ostream* out) {
    *out << c.name;
}

class QuitRightAfterPrintTest : public PrintAndQuitTest,
                                public ::testing::WithParamInterface<QuitCase> {};

// The job reaches its file on the event loop after the print command has returned; a quit at
// once must leave the whole document there, or no file at all, never a cut or empty one.
TEST_P(QuitRightAfterPrintTest, LeavesTheWholeDocumentOrNone) {
    PrepareNotes(3000);
    NotesWindow& window = Start();
    WhenPrintDialogShows([this](Gtk::PrintUnixDialog& dialog) {
        if (!ChooseFilePrinter(dialog, output))
            return false;
        dialog.response(Gtk::RESPONSE_OK);
        return true;
    });
    EXPECT_TRUE(RunMenuAction(window, "PrintReportAll"));
    ASSERT_FALSE(cancelledByTest) << "the file printer was not offered";
    ASSERT_TRUE(output.Exists()) << "the job makes its file as it starts";

    GetParam().quit(window);
    EXPECT_EQ(App::Instance().RunEventLoop(), 0);

    if (!output.Exists())
        return; // nothing left behind is one of the two sound outcomes
    const PdfInfo info = ReadPdfInfo(output.NativePath());
    ASSERT_GT(info.Pages, 100) << "not the whole report";
    const std::vector<std::string> pages = ReadPdfPages(output.NativePath());
    ASSERT_EQ(pages.size(), static_cast<size_t>(info.Pages));
    EXPECT_NE(pages.back().find("The last note"), std::string::npos) << pages.back();
    EXPECT_NE(pages.back().find("Page " + std::to_string(info.Pages)), std::string::npos)
        << pages.back();
}

INSTANTIATE_TEST_SUITE_P(
    Quits, QuitRightAfterPrintTest,
    ::testing::Values(QuitCase{"CtrlQ",
                               [](NotesWindow& window) {
                                   PressKey(window, GDK_KEY_q, GDK_CONTROL_MASK);
                               }},
                      QuitCase{"CloseButton", [](NotesWindow& window) { window.close(); }},
                      QuitCase{"Terminate", [](NotesWindow&) { std::raise(SIGTERM); }}),
    [](const auto& info) { return std::string(info.param.name); });

// When the process must end before the job is through (the display is gone, or the wait ran
// out), the file the job had begun goes rather than stay cut.
TEST_F(PrintAndQuitTest, AJobThatCannotFinishTakesAwayTheFileItBegan) {
    PrepareNotes(3000);
    NotesWindow& window = Start();
    WhenPrintDialogShows([this](Gtk::PrintUnixDialog& dialog) {
        if (!ChooseFilePrinter(dialog, output))
            return false;
        dialog.response(Gtk::RESPONSE_OK);
        return true;
    });
    EXPECT_TRUE(RunMenuAction(window, "PrintReportAll"));
    ASSERT_FALSE(cancelledByTest) << "the file printer was not offered";
    ASSERT_TRUE(output.Exists()) << "the job makes its file as it starts";
    ASSERT_TRUE(HandOver::AnyPending());

    HandOver::AbandonAll();
    EXPECT_FALSE(output.Exists());
}

// The printer dialog runs in a loop of GTK's own. A logout while it is open saves what lives in
// memory, answers the dialog as Cancel, so nothing is printed, and ends the run with 0.
TEST_F(PrintAndQuitTest, TheEndOfTheSessionCancelsAnOpenPrinterDialog) {
    PrepareNotes(3);
    NotesWindow& window = Start();
    window.txtName().set_text("Ada Lovelace");
    auto note = std::make_shared<Note>();
    note->Title = "Typed just now";
    App::Instance().Notes.Append(note);

    bool signalled = false;
    WhenPrintDialogShows([&signalled](Gtk::PrintUnixDialog&) {
        if (!signalled)
            std::raise(SIGTERM);
        signalled = true;
        return false; // the dialog is left for the program to end
    });
    EXPECT_TRUE(RunMenuAction(window, "PrintReportAll"));
    EXPECT_TRUE(signalled);
    EXPECT_FALSE(cancelledByTest) << "the printer dialog stayed open after the session ended";
    EXPECT_EQ(App::Instance().RunEventLoop(), 0);

    EXPECT_EQ(QuerySql(database, "SELECT Title FROM Note"),
              (std::vector<std::string>{"Note 1", "Note 2", "The last note", "Typed just now"}));
    EXPECT_EQ(ReadFileBytes(Folder().Child("DidorazaVodivivo.txt")), "Ada Lovelace\n");
    EXPECT_TRUE(dialogs->Messages.empty());
}

} // namespace
