#include "support/OpenpyxlReader.h"

#include "support/ReportReader.h"

#include <sstream>

OpenpyxlBook ReadWithOpenpyxl(const std::string& path) {
    OpenpyxlBook book;
    const CommandOutput output = RunReportReader("openpyxl", path);
    if (!output.Started) {
        book.Error = "python3 could not be run";
        return book;
    }
    std::istringstream lines(output.Text);
    for (std::string line; std::getline(lines, line);) {
        // Escapes stay as the script wrote them, except a tab's.
        const std::vector<std::string> f = RecordFields(line);
        if (f[0] == "sheet" && f.size() == 3)
            book.Dimensions[f[1]] = f[2];
        else if (f[0] == "cell" && f.size() == 5)
            book.Cells[f[1] + "!" + f[2]] = f[3] + ":" + f[4];
        else if (f[0] == "error" && f.size() == 2)
            book.Error = f[1];
        else if (book.Error.empty())
            book.Error = "reader: " + output.Text.substr(0, 2000);
    }
    if (output.Status != 0 && book.Error.empty())
        book.Error = "reader exited with " + std::to_string(output.Status);
    return book;
}
