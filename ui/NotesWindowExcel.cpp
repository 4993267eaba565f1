// The main window's spreadsheet report commands.
#include "app/App.h"
#include "platform/system/IoError.h"
#include "platform/windows/Dialogs.h"
#include "reports/ExcelReport.h"
#include "reports/ExcelSheet.h"
#include "ui/NotesWindow.h"

// Each command passes RunReport a code for SqlStatement: 5 sets the query for all notes, and 0 to
// 4 for one category each. Here 5 is paired with the Excel writer.
bool NotesWindow::_ExporttoExcelAll_Action() {
    return RunReport(5, &NotesWindow::ExportReportToExcel);
}

bool NotesWindow::_ExporttoExcelIdeasOnly_Action() {
    return RunReport(0, &NotesWindow::ExportReportToExcel);
}

bool NotesWindow::_ExporttoExcelTasksOnly_Action() {
    return RunReport(1, &NotesWindow::ExportReportToExcel);
}

bool NotesWindow::_ExporttoExcelRemindersOnly_Action() {
    return RunReport(2, &NotesWindow::ExportReportToExcel);
}

bool NotesWindow::_ExportReporttoExcelNotesOnly_Action() {
    return RunReport(3, &NotesWindow::ExportReportToExcel);
}

bool NotesWindow::_ExportReporttoExcelProjectsOnly_Action() {
    return RunReport(4, &NotesWindow::ExportReportToExcel);
}

void NotesWindow::ExportReportToExcel() {
    // Optional so that it can be set inside the try and still be used after it; it is only read
    // once SQLiteFile has returned.
    std::optional<FileLocation> database;
    try {
        // Only IoError is caught here and ends the command with a message; any other exception
        // goes on to the caller.
        database = App::Instance().SQLiteFile();
    } catch (const IoError& error) {
        // The data folder could not be made, so there is no database to report on.
        ShowMessage("Could not open database  " + std::string(error.what()));
        return;
    }
    // The owner's name comes from the text txtName shows now, not from SettingsName, so an unsaved
    // edit of the field reaches the report.
    ExcelReport::Export(*database, sql, txtName().get_text());
}

void NotesWindow::WriteUSDate(SheetWriterWorksheet& worksheet, const SheetWriterFormat& format,
                              const std::string& text, std::int64_t column, std::int64_t row) {
    // Forwards unchanged to ExcelSheet::WriteUSDate.
    ExcelSheet::WriteUSDate(worksheet, format, text, column, row);
}
