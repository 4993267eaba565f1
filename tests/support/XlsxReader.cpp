#include "support/XlsxReader.h"

#include "support/ReportReader.h"

#include <ostream>
#include <sstream>

XlsxContents ReadXlsx(const std::string& path) {
    XlsxContents contents;
    const CommandOutput output = RunReportReader("xlsx", path);
    if (!output.Started) {
        contents.Error = "python3 could not be run";
        return contents;
    }
    std::istringstream lines(output.Text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> f = RecordFields(line);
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
        else if (f[0] == "error" && f.size() == 2)
            contents.Error = f[1];
        else
            contents.Error += "reader: " + line + "\n";
    }
    if (output.Status != 0 && contents.Error.empty())
        contents.Error = "the reader failed: " + output.Text;
    return contents;
}

void PrintTo(const XlsxContents::Cell& cell, std::ostream* out) {
    *out << "{" << cell.Kind << ", \"" << cell.Value << "\", " << cell.Style << "}";
}
