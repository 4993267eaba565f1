/*
 * Exports notes to an xlsx workbook through the main window's menu actions, then reads the file
 * back to check its cells and the completion message. WriteNotes from the ReportWindowTest fixture
 * fills the Note table, dialogs.FileAnswers answers the save dialog, and RunMenuAction runs an
 * export by entry name. The parameterised test checks that texts longer than a cell allows are
 * cut, and that the message counts them.
 */
#include "app/App.h"
#include "app/Startup.h"
#include "platform/menus/MenuActions.h"
#include "platform/menus/MenuEntry.h"
#include "support/OpenpyxlReader.h"
#include "support/ReportWindowTest.h"
#include "support/ScriptedDialogs.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"
#include "support/TessalyHandles.h"
#include "support/XlsxReader.h"
#include "ui/NotesWindow.h"

namespace {

using Strings = std::vector<std::string>;
using NotesWindowExcelTest = ReportWindowTest;

} // namespace

// Only the two category-4 rows are exported, ordered by the first column (0 before 4) rather than
// by insertion. The typed name keeps its spaces in L1, and the date 01/15/2024 appears as
// 2024-01-15.
TEST_F(NotesWindowExcelTest, TheWorkbookCarriesTheTypedNameAndTheChosenCategorysNotes) {
    WriteNotes(
        "INSERT INTO Note VALUES (4, 4, 'Later project', '', 0, 0, '', '', '', '');"
        "INSERT INTO Note VALUES (1, 1, 'A task', '', 0, 0, '', '', '', '');"
        "INSERT INTO Note VALUES (0, 4, 'First project', '', 2, 75, '01/15/2024', '', '', '');");
    // The export needs TessalyHandle() to succeed, so the test stops here otherwise.
    ASSERT_TRUE(TessalyHandle());
    NotesWindow& window = NotesWindow::Instance();
    window.txtName().set_text(" Ada ");
    const FileLocation chosen = desktop.Child("Projects.xlsx");
    dialogs.FileAnswers.push_back(chosen);

    EXPECT_TRUE(RunMenuAction(window, "ExportReporttoExcelProjectsOnly"));

    EXPECT_EQ(dialogs.Messages, Strings{"Export complete  " + chosen.NativePath()});
    const XlsxContents book = ReadXlsx(chosen.NativePath());
    ASSERT_EQ(book.Error, "");
    EXPECT_EQ(book.Cells.at("Varozora!L1").Value, "Name =  Ada ");
    EXPECT_EQ(book.Cells.at("Varozora!C2").Value, "First project");
    EXPECT_EQ(book.Cells.at("Varozora!G2").Value, "2024-01-15");
    EXPECT_EQ(book.Cells.at("Varozora!C3").Value, "Later project");
    EXPECT_EQ(book.Cells.count("Varozora!A4"), 0u);
}

namespace {

// SQL for a text of `count` copies of one character: hex() of a zero blob gives two zeros a byte.
std::string Repeated(const std::string& character, int count) {
    // Example for count 5: zeroblob(3) gives the hex "000000", substr keeps the first five zeros,
    // and replace turns them into five copies of the character. Rounding up covers odd counts.
    return "replace(substr(hex(zeroblob(" + std::to_string((count + 1) / 2) + ")), 1, " +
           std::to_string(count) + "), '0', '" + character + "')";
}

// Builds in C++ the same text that Repeated builds in SQL, for comparison with the cells.
std::string Times(const std::string& character, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += character;
    return text;
}

// Title and details are SQL expressions, either a quoted literal or a Repeated() call. The second
// value, 1, is the category for every note made here.
std::string NoteWith(int priority, const std::string& title, const std::string& details) {
    return "INSERT INTO Note VALUES (" + std::to_string(priority) + ", 1, " + title + ", " +
           details + ", 0, 0, '', '', '', '');";
}

const std::string kSmile = "\U0001F600";

struct CutCase {
    const char* Name;
    std::string Inserts;
    std::string Notice; // what follows the path in the completion message
    std::vector<std::pair<std::string, std::string>> Cells; // as openpyxl reads them
};

// A cell holds 32,767 characters as the spreadsheet counts them, in UTF-16 units: an emoji
// counts two, so 16,384 of them are one unit too many and the cut falls before the last whole.
const CutCase kCutCases[] = {
    {"OneLongDetail",
     NoteWith(0, "'long'", Repeated("x", 40000)),
     "\n\n1 text was cut to 32,767 characters, the most a workbook cell holds.",
     {{"Varozora!D2", Times("x", 32767)}}},
    {"TwoCutOneAtTheLimit",
     NoteWith(0, Repeated("t", 40000), Repeated("d", 32767)) +
         NoteWith(1, "'emoji'", Repeated(kSmile, 16384)),
     "\n\n2 texts were cut to 32,767 characters, the most a workbook cell holds.",
     {{"Varozora!C2", Times("t", 32767)},
      {"Varozora!D2", Times("d", 32767)},
      {"Varozora!D3", Times(kSmile, 16383)}}},
    {"NoneCut",
     NoteWith(0, "'full'", Repeated("x", 32767)),
     "",
     {{"Varozora!D2", Times("x", 32767)}}},
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const CutCase& c, std::ostream* out) {
    *out << c.Name;
}

class NotesWindowExcelCutTest : public NotesWindowExcelTest,
                                public ::testing::WithParamInterface<CutCase> {};

} // namespace

TEST_P(NotesWindowExcelCutTest, TheCompletionMessageSaysHowManyTextsWereCut) {
    const CutCase& c = GetParam();
    WriteNotes(c.Inserts);
    ASSERT_TRUE(TessalyHandle());
    const FileLocation chosen = desktop.Child("Long.xlsx");
    dialogs.FileAnswers.push_back(chosen);

    // In TwoCutOneAtTheLimit the 40,000-character title is cut, the 32,767 d's fit exactly, and
    // 16,384 emoji (32,768 units) are cut to 16,383, so the message counts two texts. NoneCut, at
    // exactly the limit, adds no notice.
    EXPECT_TRUE(RunMenuAction(NotesWindow::Instance(), "ExporttoExcelAll"));

    EXPECT_EQ(dialogs.Messages, Strings{"Export complete  " + chosen.NativePath() + c.Notice});
    const OpenpyxlBook book = ReadWithOpenpyxl(chosen.NativePath());
    ASSERT_EQ(book.Error, "");
    for (const auto& [cell, text] : c.Cells) {
        ASSERT_EQ(book.Cells.count(cell), 1u) << cell;
        // EXPECT_TRUE around == keeps a failure from printing 32,767-character strings; only the
        // cell and its byte size are shown. Each cell is expected to be a string, read back as
        // "str:" followed by the text.
        EXPECT_TRUE(book.Cells.at(cell) == "str:" + text)
            << cell << " holds " << book.Cells.at(cell).size() << " bytes";
    }
}

// Each instance is named after its case's Name.
INSTANTIATE_TEST_SUITE_P(Cases, NotesWindowExcelCutTest, ::testing::ValuesIn(kCutCases),
                         [](const auto& info) { return std::string(info.param.Name); });
