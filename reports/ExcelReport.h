#pragma once

#include "platform/system/FileLocation.h"

#include <cstdint>
#include <optional>
#include <string>

class ReportDataSource;
class SheetWriterFormat;
class SheetWriterWorkbook;
class SheetWriterWorksheet;

// The spreadsheet report: the notes of a report query in a workbook the user names, one
// worksheet "Varozora" with a bold header row, the owner's name beside it, and one row per note
// with numbers as numbers and dates as date cells.
//
// Usage: ExcelReport::Export(App::Instance().SQLiteFile(), window.sql, ownerName). It checks
// the database, runs the query, asks for the file, writes it and tells the user how it went,
// each step with its own message; it opens no viewer. The workbook replaces the chosen file only
// when it is complete, so a failure leaves no partial file.
class ExcelReport {
public:
    static void Export(const FileLocation& database, const std::string& sql,
                       const std::string& ownerName);

    // The report's sheet: widths, formats, the header row with the owner's name, then one row per
    // note as `rows` gives them. Answers the source's "Query failed: ..." when a row cannot be
    // read, and a message of its own when the notes need more rows than a worksheet has.
    static std::optional<std::string> WriteSheet(SheetWriterWorkbook& workbook,
                                                 SheetWriterWorksheet& sheet,
                                                 const std::string& ownerName,
                                                 ReportDataSource& rows);

    // One cell at (column, row) in `format`: the date of a stored "MM/dd/yyyy" text (one-digit
    // month and day too), or a blank cell for an empty text, a text not of three "/"-parts, or a
    // date that does not exist.
    static void WriteUSDate(SheetWriterWorksheet& worksheet, const SheetWriterFormat& format,
                            const std::string& text, std::int64_t column, std::int64_t row);

    static const char* const SuggestedName; // "DeduradeZideda.xlsx"
    static const char* const SheetName;     // "Varozora"
};
