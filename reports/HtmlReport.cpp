/*
 * Builds the HTML report as text: a head naming the owner, one card per note, then the closing
 * tags, with every note text and the owner's name passed through AppendEncoded. Write streams
 * HeadLines through a ReplacingTextWriter, gathers cards from the source's rows into a chunk
 * buffer, adds ClosingLines, and commits only after all of that succeeded. CardLines and
 * AppendCard give the same five card lines, one as a list and one into a buffer, so a change to a
 * card's markup belongs in the shared Append helpers.
 */
#include "reports/HtmlReport.h"

#include "platform/system/IoError.h"
#include "platform/system/ReplacingTextWriter.h"
#include "platform/system/Text.h"
#include "platform/system/TextWriter.h"
#include "reports/ReportDataSource.h"
#include "store/NoteLabels.h"

const char* const HtmlReport::ExportFailedPrefix = "Export failed: ";

namespace {

// Appends the text mended (as MendedText) and escaped; with `breaks`, each line feed (the line
// end on this platform) as "<br>", after the escaping so that it stays markup. One pass over the
// text, since a long report spends most of its time here.
void AppendEncoded(std::string& out, const std::string& text, bool breaks = false) {
    // from marks the start of the run of bytes not yet copied; that run goes out in one append
    // when an entity is needed, or at the end.
    std::size_t from = 0;
    for (std::size_t at = 0; at < text.size();) {
        const char* entity;
        std::size_t length = 1;
        switch (text[at]) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '"':
            entity = "&quot;";
            break;
        // Without breaks a line feed stays as it is, part of the unchanged run.
        case '\n':
            if (!breaks) {
                ++at;
                continue;
            }
            entity = "<br>";
            break;
        default:
            // Bytes 0x20 to 0x7E pass; the subtraction is unsigned, so 0x1F wraps to a huge value
            // and 0x7F gives 0x5F, and both fall through to CharacterAt.
            if (static_cast<unsigned char>(text[at]) - 0x20u < 0x5Fu) { // printable ASCII
                ++at;
                continue;
            }
            bool allowed;
            // CharacterAt gives the length of the character starting here; one it does not allow
            // is replaced whole by U+FFFD, so at skips all of its bytes.
            length = CharacterAt(text, at, allowed);
            if (allowed) {
                at += length;
                continue;
            }
            entity = "\uFFFD";
        }
        // Flush the pending run, add the replacement, then start the next run after the replaced
        // bytes.
        out.append(text, from, at - from);
        out += entity;
        at += length;
        from = at;
    }
    // The tail of unchanged bytes; a text that needs no escaping is appended in this single call.
    out.append(text, from, std::string::npos);
}

void AppendHeaderLine(std::string& out, const ReportRow& row) {
    out += "    <div class=\"card-header\">Pri: ";
    out += IntegerText(row.Priority);
    out += " | Cat: ";
    // The priority and the category label are appended as they are; the title is escaped.
    out += HtmlReport::CategoryText(row.Category);
    out += " | Title: ";
    AppendEncoded(out, row.Title);
    out += "</div>";
}

void AppendDetailsLine(std::string& out, const ReportRow& row) {
    out += "    <div class=\"card-details\">";
    AppendEncoded(out, row.Details, true);
    out += "</div>";
}

// Dates are stored as "MM/dd/yyyy", but a database written elsewhere may hold any text.
void AppendFooterLine(std::string& out, const ReportRow& row) {
    out += "    <div class=\"card-footer\">Stage: ";
    out += HtmlReport::StageText(row.Stage);
    out += " | Varozora: ";
    out += IntegerText(row.Varozora);
    out += "% | Entry: ";
    AppendEncoded(out, row.EntryDate);
    out += " | Due: ";
    AppendEncoded(out, row.DueDate);
    out += "<br>Started: ";
    AppendEncoded(out, row.StartedDate);
    out += " | Completed: ";
    AppendEncoded(out, row.CompletionDate);
    out += "</div>";
}

} // namespace

std::string HtmlReport::EncodeHTML(const std::string& text) {
    std::string encoded;
    AppendEncoded(encoded, text);
    return encoded;
}

std::string HtmlReport::CategoryText(std::int64_t code) {
    return CategoryLabel(code);
}

std::string HtmlReport::StageText(std::int64_t code) {
    const std::string label = StageLabel(code);
    // An empty label becomes "Unknown", whereas CategoryText leaves an empty category empty.
    return label.empty() ? "Unknown" : label;
}

std::vector<std::string> HtmlReport::HeadLines(const std::string& ownerName) {
    // Escaped once, then used in both the title and the heading.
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
    // The middle three entries are filled in place between the card's opening and closing tags.
    std::vector<std::string> lines{"  <div class=\"card\">", "", "", "", "  </div>"};
    AppendHeaderLine(lines[1], row);
    AppendDetailsLine(lines[2], row);
    AppendFooterLine(lines[3], row);
    return lines;
}

void HtmlReport::AppendCard(std::string& out, const ReportRow& row) {
    const std::string& end = LineEnd();
    out += "  <div class=\"card\">";
    out += end;
    AppendHeaderLine(out, row);
    out += end;
    AppendDetailsLine(out, row);
    out += end;
    AppendFooterLine(out, row);
    out += end;
    out += "  </div>";
    out += end;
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
        // The cards go out in chunks of about a megabyte; a chunk is built in place, so a card
        // costs no allocation once the chunk has grown.
        std::string chunk;
        auto error = rows.EachRow([&writer, &chunk](const ReportRow& row) {
            AppendCard(chunk, row);
            // The chunk goes out once it reaches 1,048,576 bytes, after the card that took it
            // there, so a chunk can exceed that size by one card.
            if (chunk.size() >= (1 << 20)) {
                writer.Write(chunk);
                chunk.clear();
            }
        });
        if (error)
            return error; // the writer goes uncommitted and takes its file along
        // The last, shorter chunk, possibly empty, goes before the closing lines.
        writer.Write(chunk);
        for (const std::string& line : ClosingLines())
            writer.WriteLine(line);
        writer.Commit();
    } catch (const IoError& error) {
        return ExportFailedPrefix + std::string(error.what());
    }
    return std::nullopt;
}
