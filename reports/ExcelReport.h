#pragma once

#include "platform/system/FileLocation.h"

#include <string>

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

    static const char* const SuggestedName; // "DeduradeZideda.xlsx"
};
