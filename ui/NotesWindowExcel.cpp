// The main window's spreadsheet report commands.
#include "app/App.h"
#include "platform/Dialogs.h"
#include "platform/IoError.h"
#include "reports/ExcelReport.h"
#include "ui/NotesWindow.h"

bool NotesWindow::_ExporttoExcelAll_Action() {
    SqlStatement(5);
    ExportReportToExcel();
    return true;
}

bool NotesWindow::_ExporttoExcelIdeasOnly_Action() {
    SqlStatement(0);
    ExportReportToExcel();
    return true;
}

bool NotesWindow::_ExporttoExcelTasksOnly_Action() {
    SqlStatement(1);
    ExportReportToExcel();
    return true;
}

bool NotesWindow::_ExporttoExcelRemindersOnly_Action() {
    SqlStatement(2);
    ExportReportToExcel();
    return true;
}

bool NotesWindow::_ExportReporttoExcelNotesOnly_Action() {
    SqlStatement(3);
    ExportReportToExcel();
    return true;
}

bool NotesWindow::_ExportReporttoExcelProjectsOnly_Action() {
    SqlStatement(4);
    ExportReportToExcel();
    return true;
}

void NotesWindow::ExportReportToExcel() {
    std::optional<FileLocation> database;
    try {
        database = App::Instance().SQLiteFile();
    } catch (const IoError& error) {
        // The data folder could not be made, so there is no database to report on.
        ShowMessage("Could not open database  " + std::string(error.what()));
        return;
    }
    ExcelReport::Export(*database, sql, txtName().get_text());
}

void NotesWindow::WriteUSDate(SheetWriterWorksheet& worksheet, const SheetWriterFormat& format,
                              const std::string& text, std::int64_t column, std::int64_t row) {
    ExcelReport::WriteUSDate(worksheet, format, text, column, row);
}
