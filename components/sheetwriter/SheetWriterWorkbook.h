#pragma once

#include "components/ZipEngineHandle.h"
#include "components/sheetwriter/SheetWriterDeflater.h"
#include "components/sheetwriter/SheetWriterFormat.h"
#include "components/sheetwriter/SheetWriterStyles.h"
#include "components/sheetwriter/SheetWriterWorksheet.h"
#include "platform/system/FileLocation.h"

#include <memory>
#include <string>
#include <vector>

// An XLSX workbook that is written to its destination file when it is closed.
//
// Usage:
//   auto workbook = SheetWriterWorkbook::Create(file, ZipEngineHandle::Obtain());
//   SheetWriterWorksheet* sheet = workbook->AddWorksheet("Data");
//   SheetWriterFormat* bold = workbook->AddFormat(); bold->SetBold();
//   sheet->WriteText(0, 0, bold, "Title");
//   if (!workbook->Close()) report(workbook->Error());
//
// The writer cannot compress by itself: it deflates the parts with the functions of the
// zip-engine handle it is given, and holds that handle as long as it lives. Worksheets are
// deflated as they are filled (see SheetWriterWorksheet), so memory stays the same however many
// rows they get. The file is made as every report file is (ReplacingTextWriter): written beside
// the destination and put in its place only when complete, keeping the access of the file it
// replaces and following a destination that is a symbolic link; a failed close (or a workbook
// dropped without closing) leaves the destination as it was and no partial file behind.
class ReplacingTextWriter;

class SheetWriterWorkbook {
public:
    // None when the handle lacks the compressor's functions or no file can be made beside the
    // destination (or beside the file a link there names); `error`, when given, then tells why.
    static std::unique_ptr<SheetWriterWorkbook>
    Create(const FileLocation& destination, ZipEngineHandle engine, std::string* error = nullptr);
    ~SheetWriterWorkbook();
    SheetWriterWorkbook(const SheetWriterWorkbook&) = delete;
    SheetWriterWorkbook& operator=(const SheetWriterWorkbook&) = delete;

    // A new worksheet at the end, or none for a name the spreadsheet refuses (empty, longer than
    // 31 characters, with one of []:*?/\ or a control character, beginning or ending with an
    // apostrophe, or the name of another sheet of the workbook, ignoring case) or after Close().
    SheetWriterWorksheet* AddWorksheet(const std::string& name);
    // A new format with the spreadsheet's defaults, owned by the workbook.
    SheetWriterFormat* AddFormat();

    // Writes the file (a workbook without worksheets gets an empty "Sheet1", since a spreadsheet
    // needs one) and puts it in the destination's place. False with Error() when that failed;
    // the destination is then untouched. Only the first call writes.
    bool Close();
    const std::string& Error() const { return error_; }

    static bool ValidSheetName(const std::string& name);

private:
    SheetWriterWorkbook(std::unique_ptr<ReplacingTextWriter> file, ZipEngineHandle engine);
    bool WriteParts();

    std::unique_ptr<ReplacingTextWriter> file_; // none once closed
    SheetWriterDeflater deflater_;
    SheetWriterStyles styles_;
    std::vector<std::unique_ptr<SheetWriterWorksheet>> sheets_;
    std::vector<std::unique_ptr<SheetWriterFormat>> formats_;
    bool closed_ = false;
    std::string error_;
};
