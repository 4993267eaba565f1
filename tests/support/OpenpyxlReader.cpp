/*
 * Turns the report reader's records into an OpenpyxlBook. For example, fields cell, Sheet, A1,
 * int, 3 set Cells["Sheet!A1"] to "int:3". Any other kind or field count answers false.
 */
#include "support/OpenpyxlReader.h"

#include "support/ReportReader.h"

OpenpyxlBook ReadWithOpenpyxl(const std::string& path) {
    OpenpyxlBook book;
    // Escapes stay as the script wrote them, except a tab's.
    book.Error = ReadReportRecords("openpyxl", path, [&book](const std::vector<std::string>& f) {
        if (f[0] == "sheet" && f.size() == 3)
            book.Dimensions[f[1]] = f[2];
        else if (f[0] == "cell" && f.size() == 5)
            book.Cells[f[1] + "!" + f[2]] = f[3] + ":" + f[4];
        else
            return false;
        return true;
    });
    return book;
}
