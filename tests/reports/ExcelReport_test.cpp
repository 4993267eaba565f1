/*
 * Tests the workbook export end to end. Each test builds a Notes.sqlite under a temporary HOME and
 * queues file-dialog answers through ScriptedDialogs. It then runs ExcelReport::Export and reads
 * the saved .xlsx back with ReadXlsx to compare cell types, values, styles, sheet names and column
 * widths. The dialogs object records every message shown and every file request, so tests check
 * both what the user was told and whether a file was asked for. An export that should produce a
 * workbook needs a TessalyHandle obtained first. ExcelSheet::WriteUSDate and CutTextsNotice are
 * also called directly.
 */
#include "components/sheetwriter/SheetWriterWorkbook.h"
#include "platform/system/Text.h"
#include "reports/ExcelReport.h"
#include "reports/ExcelSheet.h"
#include "store/FileTypeGroups1.h"
#include "support/ChildProcess.h"
#include "support/ScriptedDialogs.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"
#include "support/TessalyHandles.h"
#include "support/XlsxReader.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

using Cell = XlsxContents::Cell;
using Strings = std::vector<std::string>;

// The ten columns in the order the sheet's columns A to J show them; ORDER BY Priority gives the
// row order the first test expects.
const std::string AllNotes =
    "SELECT Priority, Category, Title, Details, Stage, Varozora, EntryDate, DueDate, StartedDate, "
    "CompletionDate FROM Note ORDER BY Priority";
// Same columns as AllNotes, keeping only Category 1, which the first test shows as "Task".
const std::string TasksOnly =
    "SELECT Priority, Category, Title, Details, Stage, Varozora, EntryDate, DueDate, StartedDate, "
    "CompletionDate FROM Note WHERE Category = 1 ORDER BY Priority";
// Ends in a semicolon, so INSERT statements can be appended to it directly in one RunSql script.
const std::string CreateNote =
    "CREATE TABLE Note (Priority INTEGER, Category INTEGER, Title TEXT, Details TEXT, "
    "Stage INTEGER, Varozora INTEGER, EntryDate TEXT, DueDate TEXT, StartedDate TEXT, "
    "CompletionDate TEXT);";

// Styles as ReadXlsx describes them, with parts joined by "|". Header is used for row 1, Plain for
// text and numbers, Wrapped for Details, and Dated for date and blank cells.
const std::string Header = "bold|border=thick/thick/thick/thick";
const std::string Plain = "border=thin/thin/thin/thin|h=left|v=top";
const std::string Wrapped = Plain + "|wrap";
const std::string Dated = Plain + "|fmt=mm/dd/yyyy";

// Text cells default to Plain; only header and Details cells pass another style.
Cell Text(const std::string& text, const std::string& style = Plain) {
    return {"text", text, style};
}
Cell Number(const std::string& number) {
    return {"number", number, Plain};
}
Cell Date(const std::string& day) {
    return {"date", day, Dated};
}
// A date that cannot be read still leaves a styled empty cell with the date format, not a missing
// cell.
const Cell Blank{"blank", "", Dated};

// The cells of sheet rows `first` to `last` (counted from 1), keyed like "A2".
std::map<std::string, Cell> Rows(const XlsxContents& book, int first, int last) {
    std::map<std::string, Cell> cells;
    for (const auto& [key, cell] : book.Cells) {
        // Keys look like "Varozora!A2"; the part after '!' is the cell reference.
        const std::string reference = key.substr(key.find('!') + 1);
        // The row is the number from the first digit onward: "L1" gives 1, "J100" gives 100.
        const int row = std::stoi(reference.substr(reference.find_first_of("0123456789")));
        if (row >= first && row <= last)
            cells[reference] = cell;
    }
    return cells;
}

// Gives each test its own HOME and XDG_CONFIG_HOME under a TempFolder, with a Desktop folder
// inside. The export's initial folder and anything it writes there stay in the temporary tree.
// `home` is declared first because the members after it are built from it.
class ExcelReportTest : public ::testing::Test {
protected:
    ExcelReportTest() {
        FileTypeGroups1::_Initialize();
        // The Desktop must exist, because the save dialog is expected to open on it (checked in
        // the first test).
        desktop.CreateAsFolder();
    }

    void Export(const std::string& owner, const std::string& sql = AllNotes) {
        ExcelReport::Export(database, sql, owner);
    }

    TempFolder home;
    ScopedEnvironment homeVariable{"HOME", home.Location().NativePath()};
    ScopedEnvironment configVariable{"XDG_CONFIG_HOME", home.Child("config").NativePath()};
    FileLocation desktop = home.Child("Desktop");
    FileLocation database = home.Child("Notes.sqlite");
    FileLocation chosen = desktop.Child("Report.xlsx");
    // Each export takes its answer from FileAnswers; with none queued, the dialog acts as
    // cancelled.
    ScriptedDialogs& dialogs = ScriptedDialogs::Install();
};

} // namespace

TEST_F(ExcelReportTest, TheWorkbookHoldsTheHeaderTheNameAndOneRowPerNoteInPriorityOrder) {
    // Rows are inserted out of priority order, with awkward dates: padded, ISO form, two parts,
    // four parts, month 13, 30 February, blanks only, a leap day, and one-digit month and day.
    RunSql(database.NativePath(),
           CreateNote +
               "INSERT INTO Note VALUES (2, 1, 'Task & <two>', 'line 1\nline 2', 1, 50, "
               "'03/07/2024', '3/7/2024', '', '12/31/1999');"
               "INSERT INTO Note VALUES (9, 0, 'Last', 'x', 2, -5, ' 03/07/2024 ', '01/02', "
               "'1/2/3/4', '02/29/2024');"
               "INSERT INTO Note VALUES (0, 7, 'Odd codes', '', 5, 100, '2024-03-07', "
               "'13/01/2024', '02/30/2023', '   ');");
    // The same expectations must hold for both record versions, so the workbook reads back
    // identically either way.
    for (int32_t version : {1, 2}) {
        SCOPED_TRACE(version);
        ASSERT_TRUE(TessalyHandle(version)); // loads the library; the export obtains its own
        // The default is set back right after the export, before any ASSERT below can end the test
        // with version 2 still in force.
        ZipEngineHandle::SetRecordVersion(version);
        dialogs.Messages.clear();
        // The second pass writes over the same file; the last check shows that only one file
        // exists.
        dialogs.FileAnswers.push_back(chosen);
        Export("Ada & Co");
        ZipEngineHandle::SetRecordVersion(ZipEngineHandle::DefaultRecordVersion);

        EXPECT_EQ(dialogs.Messages, Strings{"Export complete  " + chosen.NativePath()});
        const XlsxContents book = ReadXlsx(chosen.NativePath());
        ASSERT_EQ(book.Error, "");
        EXPECT_EQ(book.Sheets, Strings{"Varozora"});
        // Ten column titles fill A to J, K1 stays empty, and the owner's name goes in L1 with its
        // "&" kept as plain text.
        const std::map<std::string, Cell> header = {
            {"A1", Text("Priority", Header)},        {"B1", Text("Category", Header)},
            {"C1", Text("Title", Header)},           {"D1", Text("Details", Header)},
            {"E1", Text("Stage", Header)},           {"F1", Text("Varozora", Header)},
            {"G1", Text("Entry Date", Header)},      {"H1", Text("Due Date", Header)},
            {"I1", Text("Started Date", Header)},    {"J1", Text("Completion Date", Header)},
            {"L1", Text("Name = Ada & Co", Header)},
        };
        EXPECT_EQ(Rows(book, 1, 1), header);
        // Codes outside the known lists (category 7, stage 5) become empty text. Titles keep "&"
        // and "<" unchanged. Details use the wrapped style. Dates that cannot be read become
        // Blank.
        const std::map<std::string, Cell> notes = {
            {"A2", Number("0")},
            {"B2", Text("")}, // category 7
            {"C2", Text("Odd codes")},
            {"D2", Text("", Wrapped)},
            {"E2", Text("")}, // stage 5
            {"F2", Number("100")},
            {"G2", Blank}, // another form
            {"H2", Blank}, // month 13
            {"I2", Blank}, // 30 February
            {"J2", Blank}, // blanks only
            {"A3", Number("2")},
            {"B3", Text("Task")},
            {"C3", Text("Task & <two>")},
            {"D3", Text("line 1\nline 2", Wrapped)},
            {"E3", Text("In Varozora")},
            {"F3", Number("50")},
            {"G3", Date("2024-03-07")},
            {"H3", Date("2024-03-07")},
            {"I3", Blank},
            {"J3", Date("1999-12-31")},
            {"A4", Number("9")},
            {"B4", Text("Idea")},
            {"C4", Text("Last")},
            {"D4", Text("x", Wrapped)},
            {"E4", Text("Done")},
            {"F4", Number("-5")},
            {"G4", Date("2024-03-07")}, // blanks around the parts
            {"H4", Blank},              // two parts
            {"I4", Blank},              // four parts
            {"J4", Date("2024-02-29")},
        };
        EXPECT_EQ(Rows(book, 2, 100), notes);
        // Keyed by sheet and zero-based column index, so "Varozora!10" is column K, the narrow gap
        // before the name column.
        const std::map<std::string, std::string> widths = {
            {"Varozora!0", "8.7109375"},   {"Varozora!1", "11.140625"},
            {"Varozora!2", "30.140625"},   {"Varozora!3", "61.28515625"},
            {"Varozora!4", "12.140625"},   {"Varozora!5", "8.85546875"},
            {"Varozora!6", "13.85546875"}, {"Varozora!7", "13.140625"},
            {"Varozora!8", "12.5703125"},  {"Varozora!9", "17.5703125"},
            {"Varozora!10", "2.7109375"},  {"Varozora!11", "61.28515625"},
        };
        EXPECT_EQ(book.Widths, widths);
    }
    // One save request per pass. The first is checked for the Desktop folder, the suggested name
    // and the filter.
    ASSERT_EQ(dialogs.FileRequests.size(), 2u);
    EXPECT_TRUE(dialogs.FileRequests[0].Save);
    EXPECT_EQ(dialogs.FileRequests[0].InitialFolder, desktop.NativePath());
    EXPECT_EQ(dialogs.FileRequests[0].SuggestedName, "DeduradeZideda.xlsx");
    EXPECT_EQ(dialogs.FileRequests[0].FilterName, "Spreadsheet/Excel");
    EXPECT_EQ(FolderEntries(desktop), Strings{"Report.xlsx"});
}

// TasksOnly over a single category-0 note returns no rows, so only the owner name changes the
// header.
TEST_F(ExcelReportTest, TheNameCellIsLeftOutOnlyForAnEmptyName) {
    RunSql(database.NativePath(),
           CreateNote + "INSERT INTO Note VALUES (1, 0, 'Idea', '', 0, 0, '', '', '', '');");
    // The handle is discarded; calling it loads the compression library for the exports that
    // follow.
    TessalyHandle();
    const std::pair<std::string, std::optional<std::string>> owners[] = {
        {"", std::nullopt}, {"   ", "Name =    "}, {"Zoë", "Name = Zoë"}};
    for (const auto& [owner, cell] : owners) {
        dialogs.FileAnswers.push_back(chosen);
        Export(owner, TasksOnly); // no tasks: the header row only
        const XlsxContents book = ReadXlsx(chosen.NativePath());
        ASSERT_EQ(book.Error, "");
        EXPECT_EQ(Rows(book, 2, 100).size(), 0u);
        EXPECT_EQ(Rows(book, 1, 1).size(), cell ? 11u : 10u) << owner;
        if (cell) {
            EXPECT_EQ(book.Cells.at("Varozora!L1").Value, *cell);
        }
    }
    // Each of the three exports, including the one with an empty name, reports completion.
    EXPECT_EQ(dialogs.Messages, Strings(3, "Export complete  " + chosen.NativePath()));
}

TEST_F(ExcelReportTest, FailuresBeforeTheDialogShowTheirMessageAndAskForNoFile) {
    const struct {
        std::string script; // empty: no database file
        bool folder;        // a folder where the database file should be
        std::string message;
    } cases[] = {
        {"", false, "Database file was not found  " + database.NativePath()},
        {"", true, "Could not open database  disk I/O error"},
        {"CREATE TABLE Other (x);", false, "Query failed: no such table: Note"},
        {"CREATE TABLE Note (Priority, Category, Title, Details, Stage, EntryDate, DueDate, "
         "StartedDate, CompletionDate);",
         false, "Query failed: no such column: Varozora"},
    };
    TessalyHandle();
    for (const auto& c : cases) {
        // Clears the previous case's file or folder so that each case starts from its own state.
        std::filesystem::remove_all(database.NativePath());
        if (c.folder)
            database.CreateAsFolder();
        if (!c.script.empty())
            RunSql(database.NativePath(), c.script);
        dialogs.Messages.clear();
        Export("Ada");
        EXPECT_EQ(dialogs.Messages, Strings{c.message});
    }
    // No case reached the save dialog, so nothing was written to the Desktop.
    EXPECT_TRUE(dialogs.FileRequests.empty());
    EXPECT_TRUE(FolderEntries(desktop).empty());
}

TEST_F(ExcelReportTest, CancelWritesNothingAndAWorkbookThatCannotBeMadeIsSaid) {
    RunSql(database.NativePath(),
           CreateNote + "INSERT INTO Note VALUES (1, 1, 'Task', '', 0, 0, '', '', '', '');");
    // FileAnswers is empty, so the dialog is cancelled: a request is recorded but no message is
    // shown.
    Export("Ada"); // no answer: the user cancels
    EXPECT_EQ(dialogs.FileRequests.size(), 1u);
    EXPECT_TRUE(dialogs.Messages.empty());

    // The compression library has not been loaded: no compressor, no workbook, no file.
    dialogs.FileAnswers.push_back(chosen);
    // No TessalyHandle has been obtained in this test yet, so the workbook cannot be created.
    Export("Ada");
    EXPECT_EQ(dialogs.Messages, Strings{"Excel workbook could not be created: no compressor: the "
                                        "compression library is not available"});

    // The system's reason follows, as the other exports give it.
    TessalyHandle();
    dialogs.Messages.clear();
    // The parent folder "gone" does not exist, so creating the file fails with ENOENT.
    const FileLocation gone = home.Child("gone").Child("Report.xlsx");
    dialogs.FileAnswers.push_back(gone);
    Export("Ada");
    // The message quotes the path with QuotedText and then appends the system's strerror text.
    EXPECT_EQ(dialogs.Messages,
              Strings{"Excel workbook could not be created: cannot create " +
                      QuotedText(gone.NativePath()) + ": " + std::strerror(ENOENT)});
    EXPECT_TRUE(FolderEntries(desktop).empty());
    // The export does not create a missing parent folder.
    EXPECT_FALSE(home.Child("gone").Exists());
}

TEST_F(ExcelReportTest, AFailedWriteIsReportedAndLeavesTheChosenFileAsItWas) {
    RunSql(database.NativePath(),
           CreateNote + "INSERT INTO Note VALUES (1, 1, 'Task', '', 0, 0, '', '', '', '');");
    // These bytes must survive the failed write unchanged.
    WriteFileBytes(chosen, "last week's report");
    TessalyHandle();
    dialogs.FileAnswers.push_back(chosen);
    // Files of this process may not grow past 100 bytes from here on: the workbook cannot be
    // written. In a child process, so the limit ends with it.
    EXPECT_EXIT(
        {
            LimitFileSize(100);
            Export("Ada");
            const std::string said = dialogs.Messages.size() == 1 ? dialogs.Messages[0] : "";
            std::exit(said.rfind("Excel workbook could not be written: ", 0) == 0 &&
                              said.find(std::strerror(EFBIG)) != std::string::npos
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Checked in the parent after the child ends: the failed write did not touch the chosen file.
    EXPECT_EQ(ReadFileBytes(chosen), "last week's report");
    EXPECT_EQ(FolderEntries(desktop), Strings{"Report.xlsx"});
}

TEST_F(ExcelReportTest, WriteUSDateWritesADateOrABlankCellInTheGivenFormat) {
    // Each input text with the cell it should give. Examples: one-digit month and day, year 9999,
    // 29 February in a non-leap year, month 00, empty and whitespace-only text, two parts, four
    // parts, and ISO form.
    const std::pair<std::string, Cell> texts[] = {
        {"03/07/2024", Date("2024-03-07")},
        {"3/7/2024", Date("2024-03-07")},
        {"12/31/9999", Date("9999-12-31")},
        {"02/29/2023", Blank},
        {"00/10/2024", Blank},
        {"", Blank},
        {" \t ", Blank},
        {"2024/03", Blank},
        {"a/b/c/d", Blank},
        {"2024-03-07", Blank},
    };
    // The workbook is built directly, with no report around it; it needs a TessalyHandle like the
    // export does.
    auto workbook = SheetWriterWorkbook::Create(chosen, TessalyHandle());
    ASSERT_TRUE(workbook);
    SheetWriterWorksheet* sheet = workbook->AddWorksheet("Dates");
    SheetWriterFormat* date = workbook->AddFormat();
    // Set up to match the Dated style string, so the expected cells compare equal.
    date->SetBorder(15, 1);
    date->SetHorizontalAlignment(1);
    date->SetVerticalAlignment(1);
    date->SetNumberFormat("mm/dd/yyyy");
    for (std::size_t row = 0; row < std::size(texts); ++row)
        ExcelSheet::WriteUSDate(*sheet, *date, texts[row].first, 2, row);
    // Column -1 yields no cell; the count at the next check shows nothing extra was written.
    ExcelSheet::WriteUSDate(*sheet, *date, "01/01/2024", -1, 0); // no such cell
    // Close must succeed before the file can be read back.
    ASSERT_TRUE(workbook->Close());
    const XlsxContents book = ReadXlsx(chosen.NativePath());
    ASSERT_EQ(book.Error, "");
    EXPECT_EQ(book.Cells.size(), std::size(texts));
    for (std::size_t row = 0; row < std::size(texts); ++row)
        EXPECT_EQ(book.Cells.at("Dates!C" + std::to_string(row + 1)), texts[row].second)
            << '"' << texts[row].first << '"';
}

TEST(ExcelSheetTest, TheCutTextsNoticeCountsInEnglishWithItsOwnGrouping) {
    const std::string limit = " cut to 32,767 characters, the most a workbook cell holds.";
    // A count of zero gives an empty string, so appending the notice then adds nothing.
    EXPECT_EQ(ExcelSheet::CutTextsNotice(0), "");
    EXPECT_EQ(ExcelSheet::CutTextsNotice(1), "\n\n1 text was" + limit);
    EXPECT_EQ(ExcelSheet::CutTextsNotice(2), "\n\n2 texts were" + limit);
    EXPECT_EQ(ExcelSheet::CutTextsNotice(999), "\n\n999 texts were" + limit);
    // Groups of three digits are split by commas whatever the locale: 1000 gives "1,000", and
    // 1234567 gives "1,234,567".
    EXPECT_EQ(ExcelSheet::CutTextsNotice(1000), "\n\n1,000 texts were" + limit);
    EXPECT_EQ(ExcelSheet::CutTextsNotice(1234567), "\n\n1,234,567 texts were" + limit);
}

TEST_F(ExcelReportTest, NotesBeyondTheLastRowOfAWorksheetFailTheExportInsteadOfGoingMissing) {
    // 1,048,575 tasks fill a worksheet under its header row; one idea more overfills it.
    RunSql(database.NativePath(),
           CreateNote +
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1048575) "
               "INSERT INTO Note SELECT 1, 1, 'task ' || i, '', 0, 0, '', '', '', '' FROM n;"
               "INSERT INTO Note VALUES (9, 0, 'one too many', '', 0, 0, '', '', '', '');");
    TessalyHandle();
    const FileLocation tasks = desktop.Child("Tasks.xlsx");
    WriteFileBytes(chosen, "last week's report");
    // The first answer goes to the all-notes export, which fails; the second goes to the
    // tasks-only export, which fits.
    dialogs.FileAnswers = {chosen, tasks};

    Export("Ada");
    Export("Ada", TasksOnly);

    EXPECT_EQ(dialogs.Messages,
              (Strings{"Excel workbook could not be written: more notes than a worksheet has rows",
                       "Export complete  " + tasks.NativePath()}));
    // The failed export leaves the old report untouched instead of writing a workbook that is
    // missing notes.
    EXPECT_TRUE(ReadFileBytes(chosen) == "last week's report");
    EXPECT_EQ(FolderEntries(desktop), (Strings{"Report.xlsx", "Tasks.xlsx"}));
    // The full sheet is whole, down to its last row.
    const std::string sheet = "unzip -p '" + tasks.NativePath() + "' xl/worksheets/sheet1.xml";
    // Needs unzip on PATH. Tests that the archive is intact, that the sheet's dimension runs to
    // row 1048576, and that the last task closes the sheet's data.
    EXPECT_EQ(std::system(("unzip -tq '" + tasks.NativePath() + "' >/dev/null").c_str()), 0);
    EXPECT_EQ(std::system((sheet + " | head -c 1000 | grep -q 'ref=\"A1:L1048576\"'").c_str()), 0);
    EXPECT_EQ(std::system((sheet + " | tail -c 1000 | grep -q 'task 1048575</t>'").c_str()), 0);
}
