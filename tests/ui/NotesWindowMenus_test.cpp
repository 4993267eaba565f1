/*
 * Checks how NotesWindow uses the shared MainMenuBar: which entries it hides, that each named
 * accessor returns the entry of its own name, that activating entries runs only the four bound
 * commands, and what the Help, Backup, Restore and Ctrl+Q commands do. The fixture points HOME and
 * the XDG folders at a temporary folder and creates a Desktop folder there for file answers. It
 * installs scripted dialogs: FileAnswers answers the file dialogs, and Messages collects what
 * would be shown. CountingNotesWindow overrides the four commands so that each run is counted
 * instead of carried out.
 */
#include "app/App.h"
#include "app/Startup.h"
#include "platform/menus/MenuActions.h"
#include "store/NoteStore.h"
#include "support/GtkTest.h"
#include "support/ScriptedDialogs.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"
#include "ui/MainMenuBar.h"
#include "ui/NotesWindow.h"
#include "ui/winAbout.h"
#include "ui/winLicense.h"

#include <map>

namespace {

using Strings = std::vector<std::string>;
using Accessor = MenuEntry* (NotesWindow::*)();

// Every accessor with the name it must find, in the window's order.
const std::pair<const char*, Accessor> kAccessors[] = {
    {"HelpMenu", &NotesWindow::HelpMenu},
    {"HelpLicenseAgreement", &NotesWindow::HelpLicenseAgreement},
    {"HelpAbout", &NotesWindow::HelpAbout},
    {"EditMenu", &NotesWindow::EditMenu},
    {"EditSelectAll", &NotesWindow::EditSelectAll},
    {"EditSeparator2", &NotesWindow::EditSeparator2},
    {"EditClear", &NotesWindow::EditClear},
    {"EditPaste", &NotesWindow::EditPaste},
    {"EditCopy", &NotesWindow::EditCopy},
    {"EditCut", &NotesWindow::EditCut},
    {"EditSeparator1", &NotesWindow::EditSeparator1},
    {"EditUndo", &NotesWindow::EditUndo},
    {"FileMenu", &NotesWindow::FileMenu},
    {"FileSeparator3", &NotesWindow::FileSeparator3},
    {"FileRestoreData", &NotesWindow::FileRestoreData},
    {"FileBackupData", &NotesWindow::FileBackupData},
    {"FileSeparator2", &NotesWindow::FileSeparator2},
    {"FileExporttoPDF", &NotesWindow::FileExporttoPDF},
    {"ExportReporttoPDFProjectsOnly", &NotesWindow::ExportReporttoPDFProjectsOnly},
    {"ExportReporttoPDFNotesOnly", &NotesWindow::ExportReporttoPDFNotesOnly},
    {"ExporttoPDFRemindersOnly", &NotesWindow::ExporttoPDFRemindersOnly},
    {"ExporttoPDFTasksOnly", &NotesWindow::ExporttoPDFTasksOnly},
    {"ExporttoPDFIdeasOnly", &NotesWindow::ExporttoPDFIdeasOnly},
    {"ExporttoPDFAll", &NotesWindow::ExporttoPDFAll},
    {"FileExporttoHTML", &NotesWindow::FileExporttoHTML},
    {"ExportReporttoHTMLProjectsOnly", &NotesWindow::ExportReporttoHTMLProjectsOnly},
    {"ExportReporttoHTMLNotesOnly", &NotesWindow::ExportReporttoHTMLNotesOnly},
    {"ExporttoHTMLRemindersOnly", &NotesWindow::ExporttoHTMLRemindersOnly},
    {"ExporttoHTMLTasksOnly", &NotesWindow::ExporttoHTMLTasksOnly},
    {"ExporttoHTMLIdeasOnly", &NotesWindow::ExporttoHTMLIdeasOnly},
    {"ExporttoHTMLAll", &NotesWindow::ExporttoHTMLAll},
    {"ExportReporttoExcelProjectsOnly", &NotesWindow::ExportReporttoExcelProjectsOnly},
    {"ExportReporttoExcelNotesOnly", &NotesWindow::ExportReporttoExcelNotesOnly},
    {"ExporttoExcelRemindersOnly", &NotesWindow::ExporttoExcelRemindersOnly},
    {"ExporttoExcelTasksOnly", &NotesWindow::ExporttoExcelTasksOnly},
    {"ExporttoExcelIdeasOnly", &NotesWindow::ExporttoExcelIdeasOnly},
    {"ExporttoExcelAll", &NotesWindow::ExporttoExcelAll},
    {"FileSeparator1", &NotesWindow::FileSeparator1},
    {"FilePrintReport", &NotesWindow::FilePrintReport},
    {"PrintReportProjectsOnly", &NotesWindow::PrintReportProjectsOnly},
    {"PrintReportNotesOnly", &NotesWindow::PrintReportNotesOnly},
    {"PrintReportRemindersOnly", &NotesWindow::PrintReportRemindersOnly},
    {"PrintReportTasksOnly", &NotesWindow::PrintReportTasksOnly},
    {"PrintReportIdeasOnly", &NotesWindow::PrintReportIdeasOnly},
    {"PrintReportAll", &NotesWindow::PrintReportAll},
};

// A main window whose commands only count, to see which entry runs which command.
class CountingNotesWindow : public NotesWindow {
public:
    // How many times each overridden command ran, keyed by its name; a missing key means it never
    // ran.
    std::map<std::string, int> Runs;

    bool _HelpLicenseAgreement_Action() override { return Count("_HelpLicenseAgreement_Action"); }
    bool _HelpAbout_Action() override { return Count("_HelpAbout_Action"); }
    bool _FileBackupData_Action() override { return Count("_FileBackupData_Action"); }
    bool _FileRestoreData_Action() override { return Count("_FileRestoreData_Action"); }

private:
    // Returns true, so each counted command reports success to its caller.
    bool Count(const std::string& action) {
        ++Runs[action];
        return true;
    }
};

// The captions a user sees in a menu, separators as "-".
Strings ShownLabels(Gtk::MenuShell& shell) {
    Strings labels;
    for (Gtk::Widget* widget : shell.get_children()) {
        if (!widget->get_visible())
            continue;
        // get_label gives the caption with its mnemonic underscore; separators give an empty
        // label.
        const std::string label = static_cast<Gtk::MenuItem*>(widget)->get_label();
        labels.push_back(label.empty() ? "-" : label);
    }
    return labels;
}

class NotesWindowMenusTest : public GtkTest {
protected:
    // The body runs after every member is built, so the environment variables already point at the
    // temporary folder when the app instance is created. The dialogs are installed by then too.
    // Desktop is created so file answers can point into it.
    NotesWindowMenusTest() {
        _InitFileTypes();
        _NewAppInstance();
        desktop.CreateAsFolder();
    }

    static Strings ListedTitles(NotesWindow& window) {
        Strings titles;
        for (int row = 0; row < window.NotesList().RowCount(); ++row)
            titles.push_back(window.NotesList().CellText(row, 1));
        return titles;
    }

    // Declared first, because the variables and `desktop` below are built from its path.
    TempFolder home;
    ScopedEnvironment homeVariable{"HOME", home.Location().NativePath()};
    ScopedEnvironment configVariable{"XDG_CONFIG_HOME", home.Child("config").NativePath()};
    ScopedEnvironment dataVariable{"XDG_DATA_HOME", home.Child("data").NativePath()};
    FileLocation desktop = home.Child("Desktop");
    ScriptedDialogs& dialogs = ScriptedDialogs::Install();
};

} // namespace

TEST_F(NotesWindowMenusTest, TheMainWindowShowsTheSharedBarWithoutEditMenuAndPrintSubmenu) {
    NotesWindow& window = NotesWindow::Instance();
    // The window and App hand out the same bar object.
    EXPECT_EQ(window.MenuBar(), &MainMenuBar::Instance());
    EXPECT_EQ(App::Instance().MenuBar(), &MainMenuBar::Instance());

    EXPECT_EQ(ShownLabels(MainMenuBar::Instance().BarWidget()), (Strings{"_File", "_Help"}));
    EXPECT_EQ(ShownLabels(*window.FileMenu()->Widget().get_submenu()),
              (Strings{"Export Report to Excel", "Export Report to HTML", "Export Report to PDF",
                       "-", "Backup Data", "Restore Data", "-", "_Quit"}));
    EXPECT_EQ(ShownLabels(*window.HelpMenu()->Widget().get_submenu()),
              (Strings{"About", "License Agreement"}));
    // These entries are hidden, not removed: they still exist and report Visible as false.
    EXPECT_FALSE(window.FilePrintReport()->Visible());
    EXPECT_FALSE(window.FileSeparator1()->Visible());
    EXPECT_FALSE(window.EditMenu()->Visible());
    EXPECT_EQ(window.FileQuit()->Shortcut(), "Ctrl+Q");
}

TEST_F(NotesWindowMenusTest, EachAccessorFindsTheEntryOfItsOwnName) {
    NotesWindow& window = NotesWindow::Instance();
    for (const auto& [name, accessor] : kAccessors) {
        MenuEntry* entry = (window.*accessor)();
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->Name(), name);
    }
    ASSERT_NE(window.FileQuit(), nullptr);
    EXPECT_EQ(window.FileQuit()->Name(), "FileQuit");
    // FileExportToExcel takes an index: 1 finds the entry, and 0 finds none.
    ASSERT_NE(window.FileExportToExcel(1), nullptr);
    EXPECT_EQ(window.FileExportToExcel(1)->Name(), "FileExportToExcel");
    EXPECT_EQ(window.FileExportToExcel(0), nullptr);
}

TEST_F(NotesWindowMenusTest, EveryBoundEntryRunsItsOwnCommandOnceAndNoOtherEntryRunsAny) {
    // The window is obtained as a CountingNotesWindow, so activations reach the counting
    // overrides.
    auto& window = Window::Instance<CountingNotesWindow>();
    // Activates every listed entry once, plus the indexed Excel entry. The expected map shows that
    // only the four overridden commands ran, each exactly once, so no entry runs another entry's
    // command.
    for (const auto& [name, accessor] : kAccessors)
        (window.*accessor)()->Widget().activate();
    window.FileExportToExcel(1)->Widget().activate();
    EXPECT_EQ(window.Runs, (std::map<std::string, int>{{"_HelpLicenseAgreement_Action", 1},
                                                       {"_HelpAbout_Action", 1},
                                                       {"_FileBackupData_Action", 1},
                                                       {"_FileRestoreData_Action", 1}}));

    // Names match exactly, letter case included.
    window.Runs.clear();
    // RunMenuAction returns false when no entry of that exact name exists. These near-miss names
    // differ from real ones only by letter case.
    for (const char* name : {"helpabout", "HELPABOUT", "Helpabout", "fileBackupData",
                             "FileRestoredata", "FileExportToHTML", "HelpLicenseagreement"})
        EXPECT_FALSE(RunMenuAction(window, name)) << name;
    EXPECT_TRUE(window.Runs.empty());
}

TEST_F(NotesWindowMenusTest, HelpCommandsShowTheOneAboutAndTheOneLicenceWindow) {
    NotesWindow& window = NotesWindow::Instance();
    // Activating each Help entry twice must still leave one About window and one License window.
    for (int choice = 0; choice < 2; ++choice) {
        window.HelpAbout()->Widget().activate();
        window.HelpLicenseAgreement()->Widget().activate();
    }
    ASSERT_NE(Window::Find<winAbout>(), nullptr);
    ASSERT_NE(Window::Find<winLicense>(), nullptr);
    EXPECT_TRUE(Window::Find<winAbout>()->get_visible());
    EXPECT_TRUE(Window::Find<winLicense>()->get_visible());
    int abouts = 0;
    int licences = 0;
    // Counts each kind among all open windows, so a second copy would show even though Find
    // returns only one.
    for (Window* open : Window::OpenWindows()) {
        abouts += dynamic_cast<winAbout*>(open) != nullptr;
        licences += dynamic_cast<winLicense*>(open) != nullptr;
    }
    EXPECT_EQ(abouts, 1);
    EXPECT_EQ(licences, 1);
}

TEST_F(NotesWindowMenusTest, RestoreListsTheChosenRowsInStoredOrderAndRefusesNonDatabases) {
    const FileLocation live = App::Instance().SQLiteFile();
    WriteNoteTitles(live.NativePath(), {"before"});
    App::Instance().LoadNotesFromSQLite();
    NotesWindow& window = NotesWindow::Instance();
    EXPECT_EQ(ListedTitles(window), (Strings{"before"}));

    const FileLocation words = desktop.Child("words.sqlite");
    // A file of plain words must fail as a database. The message carries the reason, and the list
    // keeps "before".
    WriteFileBytes(words, "Not a database at all, only words that fill a page or so.");
    dialogs.FileAnswers.push_back(words);
    EXPECT_FALSE(window._FileRestoreData_Action());
    EXPECT_EQ(dialogs.Messages, (Strings{"Restore failed: file is not a database"}));
    EXPECT_EQ(ListedTitles(window), (Strings{"before"}));

    const FileLocation saved = desktop.Child("Saved.sqlite");
    // The rows come back in stored order (third, first, second), not sorted.
    WriteNoteTitles(saved.NativePath(), {"third", "first", "second"});
    dialogs.Messages.clear();
    dialogs.FileAnswers.push_back(saved);
    window.FileRestoreData()->Widget().activate();
    EXPECT_EQ(dialogs.Messages, (Strings{"Your data has been restored."}));
    EXPECT_EQ(ListedTitles(window), (Strings{"third", "first", "second"}));
    EXPECT_EQ(App::Instance().Notes.Count(), 3u);

    // A backup holds what the list shows: an edit made by a double press (in memory only) too.
    App::Instance().Notes.At(1)->Title = "first, edited";
    dialogs.Messages.clear();
    dialogs.FileAnswers.push_back(desktop.Child("Backup.sqlite"));
    window.FileBackupData()->Widget().activate();
    EXPECT_EQ(dialogs.Messages, (Strings{"Your data has been copied."}));
    NoteList copied;
    // An empty result means the backup loaded without error.
    ASSERT_FALSE(NoteStore::Load(desktop.Child("Backup.sqlite"), copied));
    ASSERT_EQ(copied.Count(), 3u);
    EXPECT_EQ(copied.At(1)->Title, "first, edited");
}

TEST_F(NotesWindowMenusTest, CtrlQQuitsThroughTheMainWindowsClosingEvent) {
    NotesWindow& window = NotesWindow::Instance();
    // Key presses are sent to the window, so it must be mapped first.
    ASSERT_TRUE(WaitUntil([&] { return window.get_mapped(); }));
    const FileLocation live = App::Instance().SQLiteFile();
    // The live database does not exist yet, so its existence afterwards shows that the closing
    // event wrote it.
    ASSERT_FALSE(live.Exists());

    // Ctrl+Q reaches the quit entry through the bar's accelerator. The app must then be quitting
    // with exit code 0, and the main window must be closed.
    PressKey(window, GDK_KEY_q, GDK_CONTROL_MASK);
    EXPECT_TRUE(App::Instance().Quitting());
    EXPECT_EQ(App::Instance().ExitCode(), 0);
    EXPECT_TRUE(live.Exists()); // the closing event rewrote the notes
    EXPECT_EQ(Window::Find<NotesWindow>(), nullptr);
}

// With the Edit menu hidden, its Ctrl+A must not take the key. The entry's own select-all then
// selects all 12 characters of "Ada Lovelace".
TEST_F(NotesWindowMenusTest, TheHiddenEditMenuLeavesItsShortcutsToTheNameField) {
    NotesWindow& window = NotesWindow::Instance();
    ASSERT_TRUE(WaitUntil([&] { return window.get_mapped(); }));
    Gtk::Entry& name = window.txtName();
    name.set_text("Ada Lovelace");
    name.grab_focus();
    // Clears any selection left by set_text or the focus grab, so a selection afterwards comes
    // only from the key press.
    name.select_region(0, 0);

    PressKey(window, GDK_KEY_a, GDK_CONTROL_MASK); // the entry's own select-all
    int start = 0;
    int end = 0;
    EXPECT_TRUE(name.get_selection_bounds(start, end));
    EXPECT_EQ(end - start, 12);
}
