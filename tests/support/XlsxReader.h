#pragma once

#include <map>
#include <string>
#include <vector>

// What an independent reader (Python's zipfile and XML parser, tests/support/ReadReport.py) finds
// in an .xlsx file, to prove the writer's files are workbooks a spreadsheet program can open.
struct XlsxContents {
    struct Cell {
        std::string Kind;  // "text", "number", "date" (Value as yyyy-mm-dd) or "blank"
        std::string Value; // as written; numbers in the file's own notation
        std::string Style; // non-default settings joined by "|", e.g. "bold|border=thick/..."
        bool operator==(const Cell& other) const {
            return Kind == other.Kind && Value == other.Value && Style == other.Style;
        }
    };

    // Empty when the file is a valid workbook; otherwise the reader's reason.
    std::string Error;
    // "name compression" for every part, in the zip file's order (8 is deflate).
    std::vector<std::string> Parts;
    std::vector<std::string> Sheets;
    // Keyed "Sheet!A1"; widths keyed "Sheet!<column from 0>", as stored in the file.
    std::map<std::string, Cell> Cells;
    std::map<std::string, std::string> Widths;
};

XlsxContents ReadXlsx(const std::string& path);

void PrintTo(const XlsxContents::Cell& cell, std::ostream* out);
