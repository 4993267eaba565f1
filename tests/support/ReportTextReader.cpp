/*
 * Turns the reader script's records into ReportTexts: "text" records from an HTML report become
 * (where, text) pairs, and "cell" records from a workbook become a map from reference to text.
 * Each callback answers true only for the record shapes it knows, so ReadReportRecords counts any
 * other line as the reason the file was not read.
 */
#include "support/ReportTextReader.h"

#include "support/ReportReader.h"

ReportTexts ReadHtmlTexts(const std::string& path) {
    ReportTexts texts;
    texts.Error = ReadReportRecords("html", path, [&texts](const std::vector<std::string>& f) {
        if (f[0] != "text" || f.size() != 3)
            return false;
        texts.Html.emplace_back(f[1], Unescaped(f[2]));
        return true;
    });
    return texts;
}

ReportTexts ReadWorkbookTexts(const std::string& path) {
    ReportTexts texts;
    // openpyxl lists every sheet; the report's texts are the text cells of the first one.
    std::string first;
    texts.Error =
        ReadReportRecords("openpyxl", path, [&texts, &first](const std::vector<std::string>& f) {
            if (f[0] == "sheet" && f.size() == 3) {
                // The first "sheet" record names the first sheet; later sheet records are still
                // taken, but they change nothing.
                if (first.empty())
                    first = f[1];
                return true;
            }
            if (f[0] != "cell" || f.size() != 5)
                return false;
            // Cells of other sheets, and cells that are not strings, are taken but dropped. A
            // reference that repeats keeps its last text.
            if (f[1] == first && f[3] == "str")
                texts.Cells[f[2]] = Unescaped(f[4]);
            return true;
        });
    return texts;
}
