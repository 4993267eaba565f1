// The main window's paper reports: the printed report and the PDF export, which lay out the same
// pages, and their twelve menu commands.
#include "platform/drawing/Printing.h"
#include "platform/system/Locations.h"
#include "platform/system/Shell.h"
#include "platform/windows/Dialogs.h"
#include "reports/PdfReport.h"
#include "reports/ReportDataSource.h"
#include "reports/ReportPages.h"
#include "store/FileTypeGroups1.h"
#include "ui/NotesWindow.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// Put before the exception's own message when laying out the printed pages throws, so the message
// shows where the failure arose.
const char* const kPrintingFailed = "Printing failed: ";

} // namespace

// Each of the twelve commands here only pairs a report code with a writer: codes 0 to 4 select the
// notes of one category, 5 selects all notes, and RunReport returns true for every one.
bool NotesWindow::_ExporttoPDFAll_Action() {
    return RunReport(5, &NotesWindow::ExportReportPDF);
}

bool NotesWindow::_ExporttoPDFIdeasOnly_Action() {
    return RunReport(0, &NotesWindow::ExportReportPDF);
}

bool NotesWindow::_ExporttoPDFTasksOnly_Action() {
    return RunReport(1, &NotesWindow::ExportReportPDF);
}

bool NotesWindow::_ExporttoPDFRemindersOnly_Action() {
    return RunReport(2, &NotesWindow::ExportReportPDF);
}

bool NotesWindow::_ExportReporttoPDFNotesOnly_Action() {
    return RunReport(3, &NotesWindow::ExportReportPDF);
}

bool NotesWindow::_ExportReporttoPDFProjectsOnly_Action() {
    return RunReport(4, &NotesWindow::ExportReportPDF);
}

bool NotesWindow::_PrintReportAll_Action() {
    return RunReport(5, &NotesWindow::PrintReports);
}

bool NotesWindow::_PrintReportIdeasOnly_Action() {
    return RunReport(0, &NotesWindow::PrintReports);
}

bool NotesWindow::_PrintReportTasksOnly_Action() {
    return RunReport(1, &NotesWindow::PrintReports);
}

bool NotesWindow::_PrintReportRemindersOnly_Action() {
    return RunReport(2, &NotesWindow::PrintReports);
}

bool NotesWindow::_PrintReportNotesOnly_Action() {
    return RunReport(3, &NotesWindow::PrintReports);
}

bool NotesWindow::_PrintReportProjectsOnly_Action() {
    return RunReport(4, &NotesWindow::PrintReports);
}

// Gathers the rows of the query that RunReport left in sql, then asks for a printer and lays them
// out page by page. A cancelled printer choice ends the command quietly, and a failure in reading
// or printing ends it with one message.
void NotesWindow::PrintReports() {
    ReportDataSource source;
    std::optional<std::string> error = source.Open(sql);
    // Every row is read before the printer is asked for, so a row that cannot be read ends the
    // command while nothing has been printed; the texts need no check, they are mended.
    std::vector<ReportRow> rows;
    if (!error)
        error = source.EachRow([&rows](const ReportRow& row) { rows.push_back(row); });
    if (error) {
        ShowMessage(*error);
        return;
    }
    std::unique_ptr<PrintJobSurface> page;
    try {
        page = ChoosePrinter();
        // An empty result ends the command with no message, because error is still empty at this
        // point.
        if (!page)
            return;
        // The same job fills both surface arguments, and the callback paints each page's header
        // from the current name field.
        ReportPages pages(
            *page, *page,
            [this](DrawingSurface& surface, std::int64_t number, double margin) {
                PrintHeader(surface, number, margin);
            },
            ReportPages::DateColumns::Fixed);
        for (const ReportRow& row : rows)
            pages.AddNote(row);
    } catch (const std::exception& failure) {
        // Only exceptions get the prefix; errors from the data source are shown just as they came.
        error = kPrintingFailed + std::string(failure.what());
    }
    if (error) {
        // A report that stopped half-way prints nothing rather than its first pages.
        if (page)
            page->Abandon();
        // The job is released before the message is shown, whether or not a printer was chosen.
        page.reset();
        ShowMessage(*error);
    }
}

// Asks where to save before opening any data, so a cancelled save dialog touches nothing. The open
// source then goes whole to PdfReport::Write, where printing gathers the rows first, and a written
// file is opened with xdg-open.
void NotesWindow::ExportReportPDF() {
    const auto file =
        ChooseSaveFile(UserDesktopFolder(), "DeduradeZideda.pdf", *FileTypeGroups1::Pdf());
    if (!file)
        return;
    ReportDataSource source;
    if (auto error = source.Open(sql)) {
        ShowMessage(*error);
        return;
    }
    const auto error = PdfReport::Write(
        *file,
        [this](DrawingSurface& surface, std::int64_t number, double margin) {
            PrintHeaderPDF(surface, number, margin);
        },
        source);
    // A failed write shows its message, and the file is not opened.
    if (error) {
        ShowMessage(*error);
        return;
    }
    RunShellCommand({"xdg-open", file->NativePath()});
}

// Reads the name field at each call, so every page header shows its current text. PrintHeaderPDF
// does exactly the same for the PDF writer.
void NotesWindow::PrintHeader(DrawingSurface& surface, std::int64_t page, double margin) {
    ReportPages::PaintHeader(surface, txtName().get_text(), page, margin);
}

void NotesWindow::PrintHeaderPDF(DrawingSurface& surface, std::int64_t page, double margin) {
    ReportPages::PaintHeader(surface, txtName().get_text(), page, margin);
}
