// The main window's report side: the report query by category and the HTML report commands.
#include "platform/system/Locations.h"
#include "platform/system/Shell.h"
#include "platform/windows/Dialogs.h"
#include "reports/HtmlReport.h"
#include "reports/ReportDataSource.h"
#include "store/FileTypeGroups1.h"
#include "ui/NotesWindow.h"

#include <iterator>
#include <optional>
#include <string>

namespace {

// Indexed by report code: codes 0 to 4 pick the notes whose Category equals the code, and 5 picks
// every note. All six return the same ten columns ordered by Priority, so any writer can read any
// of them alike.
const char* const ReportQueries[] = {
    "SELECT Priority, Category, Title, Details, Stage, Varozora, EntryDate, DueDate, StartedDate, "
    "CompletionDate FROM Note WHERE Category = 0 ORDER BY Priority",
    "SELECT Priority, Category, Title, Details, Stage, Varozora, EntryDate, DueDate, StartedDate, "
    "CompletionDate FROM Note WHERE Category = 1 ORDER BY Priority",
    "SELECT Priority, Category, Title, Details, Stage, Varozora, EntryDate, DueDate, StartedDate, "
    "CompletionDate FROM Note WHERE Category = 2 ORDER BY Priority",
    "SELECT Priority, Category, Title, Details, Stage, Varozora, EntryDate, DueDate, StartedDate, "
    "CompletionDate FROM Note WHERE Category = 3 ORDER BY Priority",
    "SELECT Priority, Category, Title, Details, Stage, Varozora, EntryDate, DueDate, StartedDate, "
    "CompletionDate FROM Note WHERE Category = 4 ORDER BY Priority",
    "SELECT Priority, Category, Title, Details, Stage, Varozora, EntryDate, DueDate, StartedDate, "
    "CompletionDate FROM Note ORDER BY Priority",
};

} // namespace

// Like the print and PDF commands, each HTML command pairs a report code with its writer.
bool NotesWindow::_ExporttoHTMLAll_Action() {
    return RunReport(5, &NotesWindow::ExportReportHTML);
}

bool NotesWindow::_ExporttoHTMLIdeasOnly_Action() {
    return RunReport(0, &NotesWindow::ExportReportHTML);
}

bool NotesWindow::_ExporttoHTMLTasksOnly_Action() {
    return RunReport(1, &NotesWindow::ExportReportHTML);
}

bool NotesWindow::_ExporttoHTMLRemindersOnly_Action() {
    return RunReport(2, &NotesWindow::ExportReportHTML);
}

bool NotesWindow::_ExportReporttoHTMLNotesOnly_Action() {
    return RunReport(3, &NotesWindow::ExportReportHTML);
}

bool NotesWindow::_ExportReporttoHTMLProjectsOnly_Action() {
    return RunReport(4, &NotesWindow::ExportReportHTML);
}

// Every report command: the notes of its code, then its writer; the command counts as handled
// whatever the writer's outcome (done, cancelled or ended with a message).
bool NotesWindow::RunReport(std::int64_t code, void (NotesWindow::*writer)()) {
    // sql must be set before the writer runs, because every writer opens its source from it.
    SqlStatement(code);
    (this->*writer)();
    return true;
}

// Codes outside 0 to 5 leave sql unchanged, so the report repeats the last query set; for example,
// code 6 after code 2 gives the Category 2 notes again.
void NotesWindow::SqlStatement(std::int64_t code) {
    if (code >= 0 && code < static_cast<std::int64_t>(std::size(ReportQueries)))
        sql = ReportQueries[code];
}

// Follows the same order as the PDF export: the file is chosen before any data is opened, the name
// field's text goes to the writer with the source, and only a fully written file is opened with
// xdg-open.
void NotesWindow::ExportReportHTML() {
    const auto file =
        ChooseSaveFile(UserDesktopFolder(), "DeduradeZideda.html", *FileTypeGroups1::Html());
    if (!file)
        return;

    ReportDataSource source;
    std::optional<std::string> error = source.Open(sql);
    if (!error)
        error = HtmlReport::Write(*file, txtName().get_text(), source);
    if (error) {
        ShowMessage(*error);
        return;
    }
    RunShellCommand({"xdg-open", file->NativePath()});
}

// Returns HtmlReport's encoding as it is, so callers on the window need not use HtmlReport
// themselves.
std::string NotesWindow::EncodeHTML(const std::string& text) {
    return HtmlReport::EncodeHTML(text);
}
