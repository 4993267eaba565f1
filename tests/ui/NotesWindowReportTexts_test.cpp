// Texts as other tools may store them, through all four report writers and read back by the
// readers people use: pdftotext for the PDF and the printed pages, html.parser, openpyxl.
#include "platform/menus/MenuActions.h"
#include "support/PdfReader.h"
#include "support/ReportTextReader.h"
#include "support/ReportWindowTest.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPrinting.h"
#include "support/TessalyHandles.h"
#include "ui/NotesWindow.h"

namespace {

using Strings = std::vector<std::string>;

const std::string kLongDetails = [] {
    std::string text;
    for (int i = 0; i < 7999; ++i)
        text += "word ";
    return text + "END!!"; // 40,000 characters
}();

struct EdgeText {
    std::string Name;
    std::string Column; // "Title" or "Details"
    std::string Stored; // an SQL expression
    std::string Html;   // what html.parser reads
    std::string Pdf;    // a part pdftotext reads, on the PDF and the printed pages
    std::string Xlsx;   // what openpyxl reads
};

// One note each, in this order (the priority is the index); the first, with details of many
// pages, stands at the top of page 1.
const std::vector<EdgeText> kEdgeTexts = {
    {"line break in a title", "Title", "'first line' || char(10) || 'second line'",
     "first line\nsecond line", "first line second line", "first line\nsecond line"},
    {"40,000-character details", "Details", "'" + kLongDetails + "'", kLongDetails, "END!!",
     kLongDetails.substr(0, 32767)},
    {"invalid UTF-8", "Title", "CAST(X'626164FF2062797465' AS TEXT)", "bad\uFFFD byte",
     "bad\uFFFD byte", "bad\uFFFD byte"},
    // The workbook keeps such characters in the format's own escape, which spreadsheet programs
    // read as the character and openpyxl leaves as it stands.
    {"NUL", "Details", "CAST(X'6E756C0068657265' AS TEXT)", "nul\uFFFDhere", "nul\uFFFDhere",
     "nul_x0000_here"},
    {"control characters", "Details", "'a' || char(1) || 'b' || char(11) || 'c'", "a\uFFFDb\uFFFDc",
     "a\uFFFDb\uFFFDc", "a_x0001_b_x000B_c"},
    {"markup", "Title", "'<b>&\"''</b>'", "<b>&\"'</b>", "<b>&\"'</b>", "<b>&\"'</b>"},
    // No font on the test machine draws the emoji, so the PDF shows what comes before it.
    {"emoji", "Title", "'smile \U0001F600'", "smile \U0001F600", "smile", "smile \U0001F600"},
    // Unicode's own line and paragraph separators break a drawn line as a line feed does.
    {"line separators in a title", "Title", "'one' || char(8232) || 'two' || char(8233) || 'three'",
     "one\u2028two\u2029three", "one two three", "one\u2028two\u2029three"},
};

class NotesWindowReportTextsTest : public ReportWindowTest {
protected:
    NotesWindowReportTextsTest() {
        std::string inserts;
        for (std::size_t i = 0; i < kEdgeTexts.size(); ++i) {
            const EdgeText& edge = kEdgeTexts[i];
            const std::string title = edge.Column == "Title" ? edge.Stored : "'note'";
            const std::string details = edge.Column == "Details" ? edge.Stored : "''";
            inserts += "INSERT INTO Note VALUES (" + std::to_string(i) + ", 1, " + title + ", " +
                       details + ", 0, 1, '01/15/2024', '', '01/16/2024', '');";
        }
        WriteNotes(inserts);
        NotesWindow::Instance().txtName().set_text("Ada");
    }

    // Runs a report command whose file the user names `name` on the desktop.
    FileLocation Export(const std::string& command, const std::string& name) {
        const FileLocation file = desktop.Child(name);
        dialogs.FileAnswers.push_back(file);
        EXPECT_TRUE(RunMenuAction(NotesWindow::Instance(), command));
        return file;
    }

    // The pages' text with each run of blanks as one, since the reader spaces out columns.
    static std::string Words(const Strings& pages) {
        std::string all;
        for (const std::string& page : pages)
            for (char c : page)
                if (c != ' ' || all.empty() || all.back() != ' ')
                    all += c;
        return all;
    }

    ScriptedPrinting& printing = ScriptedPrinting::Install();
};

TEST_F(NotesWindowReportTextsTest, PdfAndPrintedPagesShowEveryTextAndKeepLabelsApartFromValues) {
    const FileLocation pdf = Export("ExporttoPDFAll", "report.pdf");
    printing.PrintTo = desktop.Child("printed.pdf");
    EXPECT_TRUE(RunMenuAction(NotesWindow::Instance(), "PrintReportAll"));
    EXPECT_EQ(dialogs.Messages, Strings{});
    EXPECT_EQ(printing.JobsEnded, 1);

    for (const FileLocation& file : {pdf, *printing.PrintTo}) {
        const Strings pages = ReadPdfPages(file.NativePath());
        ASSERT_GT(pages.size(), 5u) << file.Name(); // the long details run over pages
        // The first note, taller than a page, starts on page 1 under the header.
        EXPECT_NE(pages[0].find("first line second line"), std::string::npos) << pages[0];
        EXPECT_NE(pages[0].find("word word"), std::string::npos) << file.Name();
        const std::string all = Words(pages);
        for (const EdgeText& edge : kEdgeTexts)
            EXPECT_NE(all.find(edge.Pdf), std::string::npos) << edge.Name << " in " << file.Name();
        // Each value stands apart from its bold label, so the reader sees two words.
        for (const char* words : {"Entry: 01/15/2024", "Varozora: 1%", "Started: 01/16/2024"})
            EXPECT_NE(all.find(words), std::string::npos) << words << " in " << file.Name();
    }
}

TEST_F(NotesWindowReportTextsTest, HtmlHoldsEveryTextAsValidUtf8ThatHtmlParserReadsBack) {
    const FileLocation html = Export("ExporttoHTMLAll", "report.html");
    EXPECT_EQ(dialogs.Messages, Strings{});
    const ReportTexts texts = ReadHtmlTexts(html.NativePath());
    ASSERT_EQ(texts.Error, "");
    ASSERT_EQ(texts.Html.size(), 2 + 3 * kEdgeTexts.size());
    for (std::size_t i = 0; i < kEdgeTexts.size(); ++i) {
        const EdgeText& edge = kEdgeTexts[i];
        const auto& header = texts.Html[2 + 3 * i];
        const auto& details = texts.Html[3 + 3 * i];
        if (edge.Column == "Title") {
            EXPECT_EQ(header.second,
                      "Pri: " + std::to_string(i) + " | Cat: Task | Title: " + edge.Html)
                << edge.Name;
        } else {
            EXPECT_EQ(details.first, "card-details");
            EXPECT_EQ(details.second, edge.Html) << edge.Name;
        }
    }
}

TEST_F(NotesWindowReportTextsTest, TheWorkbookHoldsEveryTextThatOpenpyxlReadsBack) {
    ASSERT_TRUE(TessalyHandle());
    const FileLocation xlsx = Export("ExporttoExcelAll", "report.xlsx");
    EXPECT_EQ(dialogs.Messages,
              Strings{"Export complete  " + xlsx.NativePath() +
                      "\n\n1 text was cut to 32,767 characters, the most a workbook cell holds."});
    const ReportTexts texts = ReadWorkbookTexts(xlsx.NativePath());
    ASSERT_EQ(texts.Error, "");
    for (std::size_t i = 0; i < kEdgeTexts.size(); ++i) {
        const EdgeText& edge = kEdgeTexts[i];
        const std::string cell = (edge.Column == "Title" ? "C" : "D") + std::to_string(i + 2);
        EXPECT_EQ(texts.Cells.count(cell) ? texts.Cells.at(cell) : "(no text)", edge.Xlsx)
            << edge.Name;
    }
}

} // namespace
