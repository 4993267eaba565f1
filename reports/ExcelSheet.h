#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class ReportDataSource;
class SheetWriterFormat;
class SheetWriterWorkbook;
class SheetWriterWorksheet;

// The spreadsheet report's cells, apart from the dialogs and messages of its command, so that
// everything that fills a workbook stays free of the GUI toolkit.
class ExcelSheet {
public:
    // The report's sheet: widths, formats, the header row with the owner's name, then one row per
    // note as `rows` gives them. Answers the source's "Query failed: ..." when a row cannot be
    // read, and a message of its own when the notes need more rows than a worksheet has.
    static std::optional<std::string> Write(SheetWriterWorkbook& workbook,
                                            SheetWriterWorksheet& sheet,
                                            const std::string& ownerName, ReportDataSource& rows);

    // One cell at (column, row) in `format`: the date of a stored "MM/dd/yyyy" text (one-digit
    // month and day too), or a blank cell for an empty text, a text not of three "/"-parts, or a
    // date that does not exist.
    static void WriteUSDate(SheetWriterWorksheet& worksheet, const SheetWriterFormat& format,
                            const std::string& text, std::int64_t column, std::int64_t row);

    // What follows "Export complete" when `cut` texts were longer than a cell holds and were cut
    // ("\n\n2 texts were cut to 32,767 characters, ..."); empty when none were. The digits are
    // grouped the same way in any language the program runs in.
    static std::string CutTextsNotice(std::size_t cut);

    static const char* const SheetName; // "Varozora"
};
