// The main window's menu side: the entries of its menu bar by name, the binding of its commands
// to them, and the commands of the Help menu and of backup and restore.
#include "app/App.h"
#include "platform/menus/MenuActions.h"
#include "platform/menus/MenuBar.h"
#include "platform/system/Text.h"
#include "platform/windows/Dialogs.h"
#include "store/BackupRestore.h"
#include "store/NoteSaving.h"
#include "ui/NotesWindow.h"
#include "ui/winAbout.h"
#include "ui/winLicense.h"

#include <stdexcept>
#include <typeinfo>

// Lookup behind every menu accessor: no menu bar is a logic_error, while a bar without the named
// entry gives whatever FindMenuItem answers for a missing name.
MenuEntry* NotesWindow::MenuItemNamed(const char* name) const {
    ::MenuBar* bar = MenuBar();
    if (!bar)
        throw std::logic_error(std::string("The window has no menu bar to find ") + name + " in");
    return FindMenuItem(*bar, name);
}

// Stringizing makes each accessor look up the entry named exactly like the method, so renaming
// either the method or the menu entry alone breaks the match for that entry.
#define BREVANT_MENU_ACCESSOR(entry)                                                               \
    MenuEntry* NotesWindow::entry() {                                                              \
        return MenuItemNamed(#entry);                                                              \
    }

BREVANT_MENU_ACCESSOR(HelpMenu)
BREVANT_MENU_ACCESSOR(HelpLicenseAgreement)
BREVANT_MENU_ACCESSOR(HelpAbout)
BREVANT_MENU_ACCESSOR(EditMenu)
BREVANT_MENU_ACCESSOR(EditSelectAll)
BREVANT_MENU_ACCESSOR(EditSeparator2)
BREVANT_MENU_ACCESSOR(EditClear)
BREVANT_MENU_ACCESSOR(EditPaste)
BREVANT_MENU_ACCESSOR(EditCopy)
BREVANT_MENU_ACCESSOR(EditCut)
BREVANT_MENU_ACCESSOR(EditSeparator1)
BREVANT_MENU_ACCESSOR(EditUndo)
BREVANT_MENU_ACCESSOR(FileMenu)
BREVANT_MENU_ACCESSOR(FileSeparator3)
BREVANT_MENU_ACCESSOR(FileRestoreData)
BREVANT_MENU_ACCESSOR(FileBackupData)
BREVANT_MENU_ACCESSOR(FileSeparator2)
BREVANT_MENU_ACCESSOR(FileExporttoPDF)
BREVANT_MENU_ACCESSOR(ExportReporttoPDFProjectsOnly)
BREVANT_MENU_ACCESSOR(ExportReporttoPDFNotesOnly)
BREVANT_MENU_ACCESSOR(ExporttoPDFRemindersOnly)
BREVANT_MENU_ACCESSOR(ExporttoPDFTasksOnly)
BREVANT_MENU_ACCESSOR(ExporttoPDFIdeasOnly)
BREVANT_MENU_ACCESSOR(ExporttoPDFAll)
BREVANT_MENU_ACCESSOR(FileExporttoHTML)
BREVANT_MENU_ACCESSOR(ExportReporttoHTMLProjectsOnly)
BREVANT_MENU_ACCESSOR(ExportReporttoHTMLNotesOnly)
BREVANT_MENU_ACCESSOR(ExporttoHTMLRemindersOnly)
BREVANT_MENU_ACCESSOR(ExporttoHTMLTasksOnly)
BREVANT_MENU_ACCESSOR(ExporttoHTMLIdeasOnly)
BREVANT_MENU_ACCESSOR(ExporttoHTMLAll)
BREVANT_MENU_ACCESSOR(ExportReporttoExcelProjectsOnly)
BREVANT_MENU_ACCESSOR(ExportReporttoExcelNotesOnly)
BREVANT_MENU_ACCESSOR(ExporttoExcelRemindersOnly)
BREVANT_MENU_ACCESSOR(ExporttoExcelTasksOnly)
BREVANT_MENU_ACCESSOR(ExporttoExcelIdeasOnly)
BREVANT_MENU_ACCESSOR(ExporttoExcelAll)
BREVANT_MENU_ACCESSOR(FileSeparator1)
BREVANT_MENU_ACCESSOR(FilePrintReport)
BREVANT_MENU_ACCESSOR(PrintReportProjectsOnly)
BREVANT_MENU_ACCESSOR(PrintReportNotesOnly)
BREVANT_MENU_ACCESSOR(PrintReportRemindersOnly)
BREVANT_MENU_ACCESSOR(PrintReportTasksOnly)
BREVANT_MENU_ACCESSOR(PrintReportIdeasOnly)
BREVANT_MENU_ACCESSOR(PrintReportAll)

#undef BREVANT_MENU_ACCESSOR

QuitMenuItem* NotesWindow::FileQuit() {
    // A missing entry is null, as for the other accessors; an entry of that name that is not a
    // QuitMenuItem raises std::bad_cast, so a caller can tell absence from a wrong kind.
    MenuEntry* entry = MenuItemNamed("FileQuit");
    if (!entry)
        return nullptr;
    auto* quit = dynamic_cast<QuitMenuItem*>(entry);
    if (!quit)
        throw std::bad_cast();
    return quit;
}

// Kept out of the macro because it takes an index, which goes on to FindMenuItem unchanged; the
// same logic_error rule applies without a bar.
MenuEntry* NotesWindow::FileExportToExcel(int index) {
    ::MenuBar* bar = MenuBar();
    if (!bar)
        throw std::logic_error("The window has no menu bar to find FileExportToExcel in");
    return FindMenuItem(*bar, "FileExportToExcel", index);
}

void NotesWindow::AddMenuHandlers(Window& target) {
    // The cast runs before the loop, so a target of another class stops the call before any entry
    // is bound.
    auto& window = dynamic_cast<NotesWindow&>(target); // std::bad_cast binds nothing
    using Action = bool (NotesWindow::*)();
    struct Row {
        const char* name;
        Action action;
    };
    // 28 rows, each an entry name and the command it runs; an entry whose name has no row here
    // gets no command, and a name must match the bar's entry exactly.
    const Row rows[] = {
        {"HelpLicenseAgreement", &NotesWindow::_HelpLicenseAgreement_Action},
        {"HelpAbout", &NotesWindow::_HelpAbout_Action},
        {"ExporttoPDFAll", &NotesWindow::_ExporttoPDFAll_Action},
        {"ExporttoPDFIdeasOnly", &NotesWindow::_ExporttoPDFIdeasOnly_Action},
        {"ExporttoPDFTasksOnly", &NotesWindow::_ExporttoPDFTasksOnly_Action},
        {"ExporttoPDFRemindersOnly", &NotesWindow::_ExporttoPDFRemindersOnly_Action},
        {"ExporttoExcelAll", &NotesWindow::_ExporttoExcelAll_Action},
        {"ExporttoExcelIdeasOnly", &NotesWindow::_ExporttoExcelIdeasOnly_Action},
        {"ExporttoExcelTasksOnly", &NotesWindow::_ExporttoExcelTasksOnly_Action},
        {"ExporttoExcelRemindersOnly", &NotesWindow::_ExporttoExcelRemindersOnly_Action},
        {"ExporttoHTMLAll", &NotesWindow::_ExporttoHTMLAll_Action},
        {"ExporttoHTMLIdeasOnly", &NotesWindow::_ExporttoHTMLIdeasOnly_Action},
        {"ExporttoHTMLTasksOnly", &NotesWindow::_ExporttoHTMLTasksOnly_Action},
        {"ExporttoHTMLRemindersOnly", &NotesWindow::_ExporttoHTMLRemindersOnly_Action},
        {"PrintReportAll", &NotesWindow::_PrintReportAll_Action},
        {"PrintReportIdeasOnly", &NotesWindow::_PrintReportIdeasOnly_Action},
        {"PrintReportTasksOnly", &NotesWindow::_PrintReportTasksOnly_Action},
        {"PrintReportRemindersOnly", &NotesWindow::_PrintReportRemindersOnly_Action},
        {"ExportReporttoExcelNotesOnly", &NotesWindow::_ExportReporttoExcelNotesOnly_Action},
        {"ExportReporttoHTMLNotesOnly", &NotesWindow::_ExportReporttoHTMLNotesOnly_Action},
        {"ExportReporttoPDFNotesOnly", &NotesWindow::_ExportReporttoPDFNotesOnly_Action},
        {"PrintReportNotesOnly", &NotesWindow::_PrintReportNotesOnly_Action},
        {"FileBackupData", &NotesWindow::_FileBackupData_Action},
        {"FileRestoreData", &NotesWindow::_FileRestoreData_Action},
        {"PrintReportProjectsOnly", &NotesWindow::_PrintReportProjectsOnly_Action},
        {"ExportReporttoExcelProjectsOnly", &NotesWindow::_ExportReporttoExcelProjectsOnly_Action},
        {"ExportReporttoHTMLProjectsOnly", &NotesWindow::_ExportReporttoHTMLProjectsOnly_Action},
        {"ExportReporttoPDFProjectsOnly", &NotesWindow::_ExportReporttoPDFProjectsOnly_Action},
    };
    for (const Row& row : rows) {
        // The action is copied into a local so that the lambda keeps it by value after the loop
        // moves on.
        const Action action = row.action;
        // Binding is made on this window, but each call runs the member on window, the checked
        // target, and hands back its bool as the handled answer.
        BindMenuAction(*this, row.name, [&window, action] { return (window.*action)(); });
    }
}

bool NotesWindow::_HelpLicenseAgreement_Action() {
    // Shows the one license window each time and reports the command as handled.
    ShowWindow(winLicense::Instance());
    return true;
}

bool NotesWindow::_HelpAbout_Action() {
    ShowWindow(winAbout::Instance());
    return true;
}

// Backup gets two callbacks: where the database file is, and a step that saves the notes first and
// answers a text when the file still lacks the listed notes, or none when it holds them.
bool NotesWindow::_FileBackupData_Action() {
    // An edit made by a double press lives only in memory until the next rewrite; the backup
    // must hold what the list shows, so the table is written first, as the Edit button does.
    return BackupRestore::Backup(
        [] { return std::optional<FileLocation>(App::Instance().SQLiteFile()); },
        [this]() -> std::optional<std::string> {
            // False because the window is not closing, so saving takes its ordinary path.
            const auto message = SaveNotes(false);
            // A copy of a file that lacks the notes listed is no backup of them.
            if (!NoteSaving::InFile())
                return message.value_or(
                    QuotedText(App::Instance().SQLiteFile().NativePath()) +
                    " is in use by another program and does not hold the notes listed yet");
            // A save message that still left the notes in the file is only shown; the step then
            // answers none.
            if (message)
                ShowMessage(*message);
            return std::nullopt;
        });
}

bool NotesWindow::_FileRestoreData_Action() {
    // After a restore, the second callback brings the window back in line with the restored file.
    return BackupRestore::Restore(
        [] { return std::optional<FileLocation>(App::Instance().SQLiteFile()); },
        [this] {
            // The file is read into the application's note list first, because LoadNotes builds
            // its rows from that list; reversed, the list would show the notes from before the
            // restore.
            LoadNotesFromSQLite();
            LoadNotes();
        });
}
