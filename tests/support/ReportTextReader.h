#pragma once

#include <map>
#include <string>
#include <vector>

// The texts of a written report as a real reader finds them (tests/support/ReadReport.py):
// Python's html.parser for an HTML report, openpyxl for a workbook.
struct ReportTexts {
    // Empty when the reader took the file; otherwise its reason.
    std::string Error;
    // HTML: (where, text) in document order; where is "title", "h1", "card-header",
    // "card-details" or "card-footer", and a <br> reads as a line feed.
    std::vector<std::pair<std::string, std::string>> Html;
    // Workbook: the text cells of the first sheet by reference ("C2").
    std::map<std::string, std::string> Cells;
};

ReportTexts ReadHtmlTexts(const std::string& path);
ReportTexts ReadWorkbookTexts(const std::string& path);
