#include "reports/HtmlReport.h"

#include "platform/system/IoError.h"
#include "platform/system/ReplacingTextWriter.h"
#include "platform/system/Text.h"
#include "platform/system/TextWriter.h"
#include "reports/ReportDataSource.h"
#include "store/NoteLabels.h"

const char* const HtmlReport::ExportFailedPrefix = "Export failed: ";

std::string HtmlReport::EncodeHTML(const std::string& text) {
    std::string encoded = ReplaceAllText(text, "&", "&amp;");
    encoded = ReplaceAllText(encoded, "<", "&lt;");
    encoded = ReplaceAllText(encoded, ">", "&gt;");
    return ReplaceAllText(encoded, "\"", "&quot;");
}

std::string HtmlReport::CategoryText(std::int64_t code) {
    return CategoryLabel(code);
}

std::string HtmlReport::StageText(std::int64_t code) {
    const std::string label = StageLabel(code);
    return label.empty() ? "Unknown" : label;
}

std::vector<std::string> HtmlReport::HeadLines(const std::string& ownerName) {
    const std::string name = EncodeHTML(ownerName);
    return {
        "<!DOCTYPE html>",
        "<html lang=\"en\">",
        "<head>",
        "  <meta charset=\"UTF-8\">",
        "  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">",
        "  <title>" + name + " Varozora Report</title>",
        "  <style>",
        "    body { font-family: sans-serif; margin: 20px; }",
        "    .card { border-bottom: 1px solid #ccc; padding: 10px 0; }",
        "    .card-header { font-weight: bold; }",
        "    .card-details { margin: 5px 0; }",
        "    .card-footer { font-size: 0.9em; color: #555; }",
        "  </style>",
        "</head>",
        "<body>",
        "  <h1>" + name + " Varozora Report</h1>",
        "  <hr>",
    };
}

std::vector<std::string> HtmlReport::CardLines(const ReportRow& row) {
    // The line breaks a note's details hold become breaks of the page, after the escaping so
    // that they stay markup.
    const std::string details = ReplaceAllText(EncodeHTML(row.Details), LineEnd(), "<br>");
    // Dates are stored as "MM/dd/yyyy", but a database written elsewhere may hold any text.
    return {
        "  <div class=\"card\">",
        "    <div class=\"card-header\">Pri: " + IntegerText(row.Priority) + " | Cat: " +
            CategoryText(row.Category) + " | Title: " + EncodeHTML(row.Title) + "</div>",
        "    <div class=\"card-details\">" + details + "</div>",
        "    <div class=\"card-footer\">Stage: " + StageText(row.Stage) +
            " | Varozora: " + IntegerText(row.Varozora) +
            "% | Entry: " + EncodeHTML(row.EntryDate) + " | Due: " + EncodeHTML(row.DueDate) +
            "<br>" + "Started: " + EncodeHTML(row.StartedDate) +
            " | Completed: " + EncodeHTML(row.CompletionDate) + "</div>",
        "  </div>",
    };
}

std::vector<std::string> HtmlReport::ClosingLines() {
    return {"</body>", "</html>"};
}

std::optional<std::string> HtmlReport::Write(const FileLocation& file, const std::string& ownerName,
                                             ReportDataSource& rows) {
    try {
        ReplacingTextWriter writer(file);
        for (const std::string& line : HeadLines(ownerName))
            writer.WriteLine(line);
        auto error = rows.EachRow([&writer](const ReportRow& row) {
            for (const std::string& line : CardLines(row))
                writer.WriteLine(line);
        });
        if (error)
            return error; // the writer goes uncommitted and takes its file along
        for (const std::string& line : ClosingLines())
            writer.WriteLine(line);
        writer.Commit();
    } catch (const IoError& error) {
        return ExportFailedPrefix + std::string(error.what());
    }
    return std::nullopt;
}
