#pragma once

#include "platform/system/FileLocation.h"
#include "reports/ReportRow.h"

#include <optional>
#include <string>
#include <vector>

class ReportDataSource;

// The HTML report: one self-contained page headed by the report owner's name, one card per note.
//
// Usage: after ReportDataSource::Query has succeeded,
//     if (auto error = HtmlReport::Write(file, ownerName, source)) ShowMessage(*error);
// Write streams the cards as the rows come and replaces `file` only with a complete report; it
// answers "Export failed: ..." when the file cannot be made or written, or the source's
// "Query failed: ..." when a row cannot be read, and then leaves `file` as it was.
// Every text taken from a note or from the owner's name is escaped, so none can add markup.
class HtmlReport {
public:
    static std::optional<std::string> Write(const FileLocation& file, const std::string& ownerName,
                                            ReportDataSource& rows);

    // The text mended (MendedText: valid UTF-8, nothing HTML forbids) with "&", "<", ">" and the
    // double quote as "&amp;", "&lt;", "&gt;", "&quot;"; the entities made are not escaped again.
    static std::string EncodeHTML(const std::string& text);

    // The document's lines, each to be followed by a line end: the head up to the rule under
    // the heading, the five lines of one card, and the two closing lines.
    static std::vector<std::string> HeadLines(const std::string& ownerName);
    static std::vector<std::string> CardLines(const ReportRow& row);
    // The card's lines, each followed by the line end, appended to `out`.
    static void AppendCard(std::string& out, const ReportRow& row);
    static std::vector<std::string> ClosingLines();

    // The words a card shows for a code outside the label lists.
    static std::string CategoryText(std::int64_t code); // the empty text
    static std::string StageText(std::int64_t code);    // "Unknown"

    static const char* const ExportFailedPrefix; // "Export failed: "
};
