#include "reports/ExcelReport.h"

#include "components/ZipEngineHandle.h"
#include "components/sheetwriter/SheetWriterWorkbook.h"
#include "platform/system/Locations.h"
#include "platform/windows/Dialogs.h"
#include "reports/ExcelSheet.h"
#include "reports/ReportDataSource.h"
#include "store/FileTypeGroups1.h"

#include <cstring>

const char* const ExcelReport::SuggestedName = "DeduradeZideda.xlsx";

void ExcelReport::Export(const FileLocation& database, const std::string& sql,
                         const std::string& ownerName) {
    if (!database.Exists()) {
        ShowMessage("Database file was not found  " + database.NativePath());
        return;
    }
    ReportDataSource source;
    if (auto error = source.Connect(database)) {
        // The same failure as the other reports meet, told in this report's own words.
        ShowMessage("Could not open database  " +
                    error->substr(std::strlen(ReportDataSource::ConnectErrorPrefix)));
        return;
    }
    if (auto error = source.Query(sql)) {
        ShowMessage(*error);
        return;
    }

    const std::optional<FileLocation> file =
        ChooseSaveFile(UserDesktopFolder(), SuggestedName, *FileTypeGroups1::Excel());
    if (!file)
        return;

    ZipEngineHandle engine = ZipEngineHandle::Obtain();
    std::string why;
    std::unique_ptr<SheetWriterWorkbook> workbook =
        SheetWriterWorkbook::Create(*file, engine, &why);
    engine = ZipEngineHandle(); // the workbook holds the handle as long as it needs it
    if (!workbook) {
        ShowMessage("Excel workbook could not be created: " + why);
        return;
    }
    SheetWriterWorksheet* sheet = workbook->AddWorksheet(ExcelSheet::SheetName);
    if (!sheet) {
        ShowMessage("Worksheet could not be created");
        workbook->Close();
        return;
    }

    if (auto error = ExcelSheet::Write(*workbook, *sheet, ownerName, source)) {
        // A report cut short by an unreadable row is not written at all.
        ShowMessage(*error);
        return;
    }
    // Texts longer than a cell holds are cut by the writer; the user hears how many.
    const std::string cutNotice = ExcelSheet::CutTextsNotice(sheet->CutTexts());
    if (!workbook->Close()) {
        ShowMessage("Excel workbook could not be written: " + workbook->Error());
        return;
    }
    ShowMessage("Export complete  " + file->NativePath() + cutNotice);
}
