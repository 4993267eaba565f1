/*
 * Turns the records that ReadReportRecords gets from the independent xlsx reader into an
 * XlsxContents. Each record's fields are unescaped, then the first field picks where the rest go:
 * a part, a sheet, a column width or a cell. A record of any other kind or field count makes the
 * callback return false.
 */
#include "support/XlsxReader.h"

#include "support/ReportReader.h"

#include <ostream>

XlsxContents ReadXlsx(const std::string& path) {
    XlsxContents contents;
    contents.Error = ReadReportRecords("xlsx", path, [&contents](std::vector<std::string> f) {
        for (std::string& field : f)
            field = Unescaped(field);
        if (f[0] == "part" && f.size() == 3)
            contents.Parts.push_back(f[1] + " " + f[2]);
        else if (f[0] == "sheet" && f.size() == 2)
            contents.Sheets.push_back(f[1]);
        else if (f[0] == "col" && f.size() == 4)
            contents.Widths[f[1] + "!" + f[2]] = f[3];
        else if (f[0] == "cell" && f.size() == 6)
            contents.Cells[f[1] + "!" + f[2]] = {f[3], f[4], f[5]};
        else
            return false;
        return true;
    });
    return contents;
}

// googletest finds this overload, so a failed comparison of cells prints them as {Kind, "Value",
// Style}.
void PrintTo(const XlsxContents::Cell& cell, std::ostream* out) {
    *out << "{" << cell.Kind << ", \"" << cell.Value << "\", " << cell.Style << "}";
}
