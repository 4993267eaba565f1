/*
 * Tests the HTML export and its parts. Export here chains ReportDataSource::Connect, Query and
 * HtmlReport::Write in that order, returning the first message or nullopt on success. Expected
 * files are compared byte for byte. Head (17 lines) and Closing frame zero or more five-line
 * cards, while HeadLines, CardLines and EncodeHTML are also checked one at a time. The last tests
 * cover writing through a symlink and keeping the old file when a report cannot be finished.
 */
#include "reports/HtmlReport.h"
#include "reports/ReportDataSource.h"
#include "support/ChildProcess.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Strings = std::vector<std::string>;

const std::string AllNotes =
    "SELECT Priority, Category, Title, Details, Stage, Varozora, EntryDate, DueDate, StartedDate, "
    "CompletionDate FROM Note ORDER BY Priority";

// The head expected for owner "Ada & Co": the "&" is escaped in both the title and the h1, and the
// 17 lines are counted by HeadLines.
const std::string Head = "<!DOCTYPE html>\n"
                         "<html lang=\"en\">\n"
                         "<head>\n"
                         "  <meta charset=\"UTF-8\">\n"
                         "  <meta name=\"viewport\" content=\"width=device-width, "
                         "initial-scale=1.0\">\n"
                         "  <title>Ada &amp; Co Varozora Report</title>\n"
                         "  <style>\n"
                         "    body { font-family: sans-serif; margin: 20px; }\n"
                         "    .card { border-bottom: 1px solid #ccc; padding: 10px 0; }\n"
                         "    .card-header { font-weight: bold; }\n"
                         "    .card-details { margin: 5px 0; }\n"
                         "    .card-footer { font-size: 0.9em; color: #555; }\n"
                         "  </style>\n"
                         "</head>\n"
                         "<body>\n"
                         "  <h1>Ada &amp; Co Varozora Report</h1>\n"
                         "  <hr>\n";

// Head plus these two lines are the nineteen lines of a report with no cards.
const std::string Closing = "</body>\n</html>\n";

// The remaining ReportRow fields keep their defaults, which the cards show as 0, 0% and empty
// dates.
ReportRow Row(std::int64_t category, std::int64_t stage, std::string title = "T",
              std::string details = "") {
    ReportRow row;
    row.Category = category;
    row.Stage = stage;
    row.Title = std::move(title);
    row.Details = std::move(details);
    return row;
}

class HtmlReportTest : public ::testing::Test {
protected:
    HtmlReportTest() {
        // Every test starts with an empty Note table; rows are added per test.
        RunSql(database.NativePath(),
               "CREATE TABLE Note (Priority INTEGER, Category INTEGER, Title TEXT, Details TEXT, "
               "Stage INTEGER, Varozora INTEGER, EntryDate TEXT, DueDate TEXT, StartedDate TEXT, "
               "CompletionDate TEXT);");
    }

    // The report of the query written to `file`; the message when it failed.
    std::optional<std::string> Export(const FileLocation& file, const std::string& owner,
                                      const std::string& sql = AllNotes) {
        ReportDataSource source;
        // A message from Connect or Query is returned as is, and Write is never reached.
        if (auto error = source.Connect(database))
            return error;
        if (auto error = source.Query(sql))
            return error;
        return HtmlReport::Write(file, owner, source);
    }

    TempFolder folder;
    FileLocation database = folder.Child("Notes.sqlite");
    // Kept in its own folder so FolderEntries lists only report files and not the database.
    FileLocation output = folder.Child("out").Child("DeduradeZideda.html");
    void SetUp() override { folder.Child("out").CreateAsFolder(); }
};

TEST_F(HtmlReportTest, TheDocumentHoldsTheHeadOneCardPerNoteInQueryOrderAndTheClosingLines) {
    // Inserted with priority 2 first, yet the priority-0 card is expected first. The SQL ''
    // becomes a single quote. In Details each \n becomes <br> and the \r stays. Category 4 shows
    // as Project, stage 2 as Done, and an empty Due date prints nothing.
    RunSql(database.NativePath(),
           "INSERT INTO Note VALUES (2, 1, 'Plan', 'one\ntwo', 1, 40, '03/01/2025', '', "
           "'03/02/2025', '');"
           "INSERT INTO Note VALUES (0, 4, 'Fix <b> & \"go\"', 'it''s\r\nall\n', 2, 100, "
           "'01/02/2024', '02/03/2024', '01/05/2024', '02/04/2024');");
    ASSERT_EQ(Export(output, "Ada & Co"), std::nullopt);
    EXPECT_EQ(ReadFileBytes(output),
              Head +
                  "  <div class=\"card\">\n"
                  "    <div class=\"card-header\">Pri: 0 | Cat: Project | Title: Fix &lt;b&gt; "
                  "&amp; &quot;go&quot;</div>\n"
                  "    <div class=\"card-details\">it's\r<br>all<br></div>\n"
                  "    <div class=\"card-footer\">Stage: Done | Varozora: 100% | Entry: "
                  "01/02/2024 | Due: 02/03/2024<br>Started: 01/05/2024 | Completed: "
                  "02/04/2024</div>\n"
                  "  </div>\n"
                  "  <div class=\"card\">\n"
                  "    <div class=\"card-header\">Pri: 2 | Cat: Task | Title: Plan</div>\n"
                  "    <div class=\"card-details\">one<br>two</div>\n"
                  "    <div class=\"card-footer\">Stage: In Varozora | Varozora: 40% | Entry: "
                  "03/01/2025 | Due: <br>Started: 03/02/2025 | Completed: </div>\n"
                  "  </div>\n" +
                  Closing);
}

TEST_F(HtmlReportTest, AQueryWithoutRowsGivesTheNineteenLinesOfAnEmptyReport) {
    ASSERT_EQ(Export(output, "Ada & Co"), std::nullopt);
    EXPECT_EQ(ReadFileBytes(output), Head + Closing);
}

TEST_F(HtmlReportTest, TheOwnersNameIsEscapedButNeitherTrimmedNorFilledIn) {
    const std::pair<std::string, std::string> names[] = {
        {"", " Varozora Report"},
        {"  Ada  ", "  Ada   Varozora Report"},
        {"<script>\"x\"</script>", "&lt;script&gt;&quot;x&quot;&lt;/script&gt; Varozora Report"},
    };
    for (const auto& [name, shown] : names) {
        const Strings head = HtmlReport::HeadLines(name);
        ASSERT_EQ(head.size(), 17u);
        EXPECT_EQ(head[5], "  <title>" + shown + "</title>") << name;
        EXPECT_EQ(head[15], "  <h1>" + shown + "</h1>") << name;
    }
}

TEST_F(HtmlReportTest, EncodeHTMLEscapesTheFourSpecialCharactersOnceEachAndMendsTheText) {
    const std::pair<std::string, std::string> cases[] = {
        {"a & b", "a &amp; b"},
        {"<i>\"q\"</i>", "&lt;i&gt;&quot;q&quot;&lt;/i&gt;"},
        {"&lt;", "&amp;lt;"},
        {"it's ünïcode", "it's ünïcode"},
        {"", ""},
        // What HTML cannot hold: a broken byte, control characters; line ends stay.
        {"bad \xFF<\x01\x0B>\r\n", "bad \uFFFD&lt;\uFFFD\uFFFD&gt;\r\n"},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(HtmlReport::EncodeHTML(text), encoded) << text;
}

TEST_F(HtmlReportTest, CardsShowCodesOutsideTheListsAndKeepEveryNoteTextOutOfTheMarkup) {
    ReportRow dated = Row(0, 0);
    dated.EntryDate = "<b>";
    dated.DueDate = "a&b";
    dated.StartedDate = "\"";
    dated.CompletionDate = "<br>";
    dated.Priority = -3;
    dated.Varozora = -40;
    // Categories 5 and -1 show an empty name, while stages 3 and -1 show Unknown. Titles keep a
    // newline without <br>, and only details change \n to <br>. Negative priority and percentage
    // print as they are, and every date is escaped.
    const struct {
        ReportRow row;
        std::size_t line;
        std::string text;
    } cases[] = {
        {Row(5, 0), 1, "    <div class=\"card-header\">Pri: 0 | Cat:  | Title: T</div>"},
        {Row(-1, 0), 1, "    <div class=\"card-header\">Pri: 0 | Cat:  | Title: T</div>"},
        {Row(3, 3), 3,
         "    <div class=\"card-footer\">Stage: Unknown | Varozora: 0% | Entry:  | Due: "
         "<br>Started:  | Completed: </div>"},
        {Row(0, -1), 3,
         "    <div class=\"card-footer\">Stage: Unknown | Varozora: 0% | Entry:  | Due: "
         "<br>Started:  | Completed: </div>"},
        {Row(0, 0, "a\nb"), 1,
         "    <div class=\"card-header\">Pri: 0 | Cat: Idea | Title: a\nb</div>"},
        {Row(0, 0, "T", "</div><script>"), 2,
         "    <div class=\"card-details\">&lt;/div&gt;&lt;script&gt;</div>"},
        {Row(0, 0, "T", "\n\n"), 2, "    <div class=\"card-details\"><br><br></div>"},
        {dated, 1, "    <div class=\"card-header\">Pri: -3 | Cat: Idea | Title: T</div>"},
        {dated, 3,
         "    <div class=\"card-footer\">Stage: Waiting | Varozora: -40% | Entry: &lt;b&gt; | "
         "Due: a&amp;b<br>Started: &quot; | Completed: &lt;br&gt;</div>"},
    };
    for (const auto& c : cases) {
        const Strings card = HtmlReport::CardLines(c.row);
        // Every card is five lines: the open tag, then header, details and footer, then the
        // closing tag.
        ASSERT_EQ(card.size(), 5u);
        EXPECT_EQ(card[0], "  <div class=\"card\">");
        EXPECT_EQ(card[c.line], c.text);
        EXPECT_EQ(card[4], "  </div>");
    }
}

TEST_F(HtmlReportTest, AnExistingFileIsReplacedWholeKeepingItsAccessAndTheLinkThatNamesIt) {
    const FileLocation real = folder.Child("out").Child("real.html");
    // 100000 bytes, far more than the new report, so any old bytes left behind would show.
    WriteFileBytes(real, std::string(100000, 'x'));
    ASSERT_EQ(::chmod(real.NativePath().c_str(), 0640), 0);
    // The output path is a relative symlink to real.html in the same folder.
    ASSERT_EQ(::symlink("real.html", output.NativePath().c_str()), 0);

    ASSERT_EQ(Export(output, "Ada & Co"), std::nullopt);
    // The link's target receives the whole new report; the link itself is still a link afterwards,
    // and the target keeps mode 0640.
    EXPECT_EQ(ReadFileBytes(real), Head + Closing);
    struct stat status;
    ASSERT_EQ(::lstat(output.NativePath().c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    ASSERT_EQ(::stat(real.NativePath().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    // No temporary or extra file is left next to the report.
    EXPECT_EQ(FolderEntries(folder.Child("out")), (Strings{"DeduradeZideda.html", "real.html"}));
}

TEST_F(HtmlReportTest, AReportThatCannotBeFinishedLeavesTheChosenFileAsItWas) {
    WriteFileBytes(output, "the old report");
    // The second row holds the smallest 64-bit integer, so abs() overflows when that row is read,
    // after the first row has been read.
    RunSql(database.NativePath(),
           "INSERT INTO Note VALUES (1, 0, 'fine', 'long', 0, 0, '', '', '', '');"
           "INSERT INTO Note VALUES (-9223372036854775808, 0, 'bad', '', 0, 0, '', '', '', '');");
    // A row that cannot be read half-way.
    const std::string overflowing =
        "SELECT abs(Priority) AS Priority, Category, Title, Details, Stage, Varozora, EntryDate, "
        "DueDate, StartedDate, CompletionDate FROM Note ORDER BY rowid";
    // The message reaches the caller from the middle of the walk, and the old file stays as it
    // was.
    EXPECT_EQ(Export(output, "Ada", overflowing), "Query failed: integer overflow");
    EXPECT_EQ(ReadFileBytes(output), "the old report");
    EXPECT_EQ(FolderEntries(folder.Child("out")), Strings{"DeduradeZideda.html"});

    // A disk that fills up half-way, played by a file-size limit in a child process.
    RunSql(database.NativePath(),
           "UPDATE Note SET Priority = 1, Details = '" + std::string(70000, 'd') + "';");
    const std::string answer = InChild([&] {
        LimitFileSize(20000);
        // "written" makes a success visible as its own answer.
        return Export(output, "Ada").value_or("written");
    });
    // The path is quoted with curly quotes, followed by the system's strerror text.
    EXPECT_EQ(answer, "Export failed: cannot write \u201C" + output.NativePath() +
                          "\u201D: " + std::strerror(EFBIG));
    EXPECT_EQ(ReadFileBytes(output), "the old report");
    EXPECT_EQ(FolderEntries(folder.Child("out")), Strings{"DeduradeZideda.html"});
}

} // namespace
