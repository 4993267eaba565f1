/*
 * Tests the notes window's PDF export and printed report by running its menu actions by name
 * against the scripted dialogs, shell and printing of the ReportWindowTest fixture. Each test
 * writes notes into the database and queues the save-dialog answer or printer destination ahead of
 * the action. It then checks the dialog requests, the messages shown, the commands sent to the
 * shell and the page text read back from the PDF. Order on a page is checked with PositionsIn and
 * Ascending. Failure cases check that a message is shown and that no file is written or opened.
 */
#include "app/App.h"
#include "app/Startup.h"
#include "platform/menus/MenuActions.h"
#include "platform/menus/MenuBar.h"
#include "platform/menus/MenuEntry.h"
#include "support/PdfReader.h"
#include "support/ReportWindowTest.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPrinting.h"
#include "support/ScriptedShell.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"
#include "ui/NotesWindow.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Where each text first stands in the document; npos when it is missing.
std::vector<size_t> PositionsIn(const std::string& text, const Strings& parts) {
    // Positions come back in the same order as the parts. find gives the first occurrence, so a
    // text that appears twice counts where it first stands.
    std::vector<size_t> positions;
    for (const std::string& part : parts)
        positions.push_back(text.find(part));
    return positions;
}

// True only when every text was found and each stands strictly after the one before, so {5, 9, 12}
// passes while {5, 5} and {npos} fail; an empty list passes.
bool Ascending(const std::vector<size_t>& positions) {
    for (size_t i = 0; i < positions.size(); ++i)
        if (positions[i] == std::string::npos || (i > 0 && positions[i] <= positions[i - 1]))
            return false;
    return true;
}

class NotesWindowPrintPdfTest : public ReportWindowTest {
protected:
    // Notes of every category, stored out of priority order.
    void WriteMixedNotes() {
        // Columns follow the query checked at the end of the first test: Priority, Category,
        // Title, Details, Stage, Varozora, then four dates. The priorities 3, 1, 1, 0 sort to Odd
        // one, An idea, First task, Later task, with the two priority-1 rows kept in stored order.
        WriteNotes("INSERT INTO Note VALUES (3, 1, 'Later task', 'Plan it.', 0, 10, '01/02/2024', "
                   "'', '', '');"
                   "INSERT INTO Note VALUES (1, 0, 'An idea', '', 1, 40, '', '', '', '');"
                   "INSERT INTO Note VALUES (1, 1, 'First task', 'Line one\nLine two', 2, 100, "
                   "'', '', '01/03/2024', '01/04/2024');"
                   "INSERT INTO Note VALUES (0, 9, 'Odd one', '', 7, 0, '', '', '', '');");
    }

    // Only these five names are looked for, so files made under other names, such as printed.pdf,
    // never show up here.
    Strings FilesOnDesktop() {
        Strings names;
        for (const char* name : {"DeduradeZideda.pdf", "report.pdf", "a.pdf", "b.pdf", "c.pdf"})
            if (desktop.Child(name).Exists())
                names.push_back(name);
        return names;
    }

    // Installed for each fixture instance; tests set its PrintTo, paper size and FailOnPage, and
    // read its counters.
    ScriptedPrinting& printing = ScriptedPrinting::Install();
};

TEST_F(NotesWindowPrintPdfTest, ThePdfReportReplacesTheChosenFileAndOpensInTheViewer) {
    WriteMixedNotes();
    NotesWindow& window = NotesWindow::Instance();
    window.txtName().set_text("Ada Lovelace");
    // A blank, a quote and a dollar in the path reach the viewer as they are.
    const FileLocation chosen = desktop.Child("My \"report\" $HOME.pdf");
    // Older non-PDF bytes sit at the chosen path, so reading it back as a one-page PDF shows the
    // export replaced it.
    WriteFileBytes(chosen, "an older report");
    // Answers are used in queue order, one for each save dialog.
    dialogs.FileAnswers.push_back(chosen);

    EXPECT_TRUE(RunMenuAction(window, "ExporttoPDFAll"));

    ASSERT_EQ(dialogs.FileRequests.size(), 1u);
    EXPECT_TRUE(dialogs.FileRequests[0].Save);
    EXPECT_EQ(dialogs.FileRequests[0].InitialFolder, desktop.NativePath());
    EXPECT_EQ(dialogs.FileRequests[0].SuggestedName, "DeduradeZideda.pdf");
    EXPECT_EQ(dialogs.FileRequests[0].FilterName, "Document/pdf");
    EXPECT_EQ(dialogs.Messages, Strings{});
    // The path goes to the viewer as a separate argument, with no added quoting.
    EXPECT_EQ(shell.Commands, (std::vector<Strings>{{"xdg-open", chosen.NativePath()}}));

    const PdfInfo info = ReadPdfInfo(chosen.NativePath());
    EXPECT_EQ(info.Pages, 1);
    // 612 by 792 points is US Letter.
    EXPECT_EQ(info.Width, 612);
    EXPECT_EQ(info.Height, 792);
    const Strings pages = ReadPdfPages(chosen.NativePath());
    ASSERT_EQ(pages.size(), 1u);
    // By priority, equal priorities in stored order, under the owner's name as typed.
    EXPECT_TRUE(Ascending(
        PositionsIn(pages[0], {"Ada Lovelace Varozora Report", "Page 1", "Odd one", "An idea",
                               "First task", "Line two", "Later task", "Plan it."})))
        << pages[0];
    // The 40 comes from An idea's Varozora column and is shown with a percent sign.
    EXPECT_NE(pages[0].find("In Varozora"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("40%"), std::string::npos) << pages[0];
    // All categories give a query with no filter, sorted by priority.
    EXPECT_EQ(window.sql, "SELECT Priority, Category, Title, Details, Stage, Varozora, EntryDate, "
                          "DueDate, StartedDate, CompletionDate FROM Note ORDER BY Priority");
}

TEST_F(NotesWindowPrintPdfTest, ALongReportRunsOverPagesUnderTheHeaderAndAnEmptyOneIsTheHeader) {
    std::string inserts;
    // i / 4 gives priorities 0 to 9 with four rows each, all in category 1, so the tasks report
    // has 40 rows and the reminders report none.
    for (int i = 0; i < 40; ++i)
        inserts += "INSERT INTO Note VALUES (" + std::to_string(i / 4) + ", 1, 'Task " +
                   std::to_string(i) + "', 'Some details.', 0, 0, '', '', '', '');";
    WriteNotes(inserts);
    NotesWindow& window = NotesWindow::Instance();
    window.txtName().set_text("Ada");
    dialogs.FileAnswers.push_back(desktop.Child("a.pdf"));
    dialogs.FileAnswers.push_back(desktop.Child("b.pdf"));
    EXPECT_TRUE(RunMenuAction(window, "ExporttoPDFTasksOnly"));
    EXPECT_TRUE(RunMenuAction(window, "ExporttoPDFRemindersOnly"));
    EXPECT_EQ(dialogs.Messages, Strings{});

    const Strings pages = ReadPdfPages(desktop.Child("a.pdf").NativePath());
    // Forty notes need at least three pages.
    ASSERT_GE(pages.size(), 3u);
    std::string all;
    for (size_t i = 0; i < pages.size(); ++i) {
        // Each page repeats the header and its own page number above its first note.
        EXPECT_TRUE(Ascending(PositionsIn(
            pages[i], {"Ada Varozora Report", "Page " + std::to_string(i + 1), "Pri:"})))
            << pages[i];
        all += pages[i];
    }
    Strings titles;
    for (int i = 0; i < 40; ++i)
        titles.push_back("Task " + std::to_string(i) + "\n");
    EXPECT_TRUE(Ascending(PositionsIn(all, titles))) << all;

    const Strings empty = ReadPdfPages(desktop.Child("b.pdf").NativePath());
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_TRUE(Ascending(PositionsIn(empty[0], {"Ada Varozora Report", "Page 1"})));
    EXPECT_EQ(empty[0].find("Pri:"), std::string::npos);
    // Both exports open in the viewer, including the one with no rows.
    EXPECT_EQ(shell.Commands.size(), 2u);
}

TEST_F(NotesWindowPrintPdfTest, CancellingTheSaveDialogLeavesNoTrace) {
    NotesWindow& window = NotesWindow::Instance();
    EXPECT_TRUE(RunMenuAction(window, "ExporttoPDFAll")); // no answer: the user cancels
    EXPECT_EQ(dialogs.FileRequests.size(), 1u);
    EXPECT_EQ(dialogs.Messages, Strings{}); // the missing database was never opened
    EXPECT_TRUE(shell.Commands.empty());
    // No PDF is made on the desktop.
    EXPECT_EQ(FilesOnDesktop(), Strings{});
}

TEST_F(NotesWindowPrintPdfTest, AFailedExportShowsItsMessageLeavesTheFileAsItWasAndOpensNothing) {
    // Its parent folder does not exist, so creating the file fails with ENOENT.
    const FileLocation noFolder = home.Child("gone").Child("report.pdf");
    // A folder stands at this path, so replacing it fails with EISDIR.
    const FileLocation folderNamed = desktop.Child("report.pdf");
    const struct {
        std::string Notes; // the database's script; empty for no database file
        FileLocation Destination;
        std::string Message;
    } cases[] = {
        {"", desktop.Child("a.pdf"), "DB connect error: unable to open database file"},
        {"CREATE TABLE Other (x);", desktop.Child("b.pdf"), "Query failed: no such table: Note"},
        {"CREATE TABLE Note (Priority, Category, Title, Details, Stage, EntryDate, DueDate, "
         "StartedDate, CompletionDate);",
         desktop.Child("c.pdf"), "Query failed: no such column: Varozora"},
        {NoteTableSql, noFolder,
         "Export failed: cannot create \u201C" + noFolder.NativePath() +
             "\u201D: " + std::strerror(ENOENT)},
        {NoteTableSql, folderNamed,
         "Export failed: cannot replace \u201C" + folderNamed.NativePath() +
             "\u201D: " + std::strerror(EISDIR)},
    };
    // The folder holds a file so the test can show its contents survive the failed export.
    folderNamed.CreateAsFolder();
    WriteFileBytes(folderNamed.Child("kept.txt"), "kept");
    NotesWindow& window = NotesWindow::Instance();
    const FileLocation database = App::Instance().SQLiteFile();
    for (const auto& c : cases) {
        // Each case starts from its own database file, or from none when its script is empty.
        if (database.Exists())
            database.Remove();
        if (!c.Notes.empty())
            RunSql(database.NativePath(), c.Notes);
        // Cleared so each case sees only its own message.
        dialogs.Messages.clear();
        dialogs.FileAnswers.push_back(c.Destination);
        EXPECT_TRUE(RunMenuAction(window, "ExportReporttoPDFProjectsOnly"));
        EXPECT_EQ(dialogs.Messages, Strings{c.Message});
    }
    EXPECT_TRUE(shell.Commands.empty());
    // Only the folder named report.pdf remains, and a.pdf, b.pdf and c.pdf were never written.
    EXPECT_EQ(FilesOnDesktop(), Strings{"report.pdf"}); // the folder, and no half document
    EXPECT_EQ(ReadFileBytes(folderNamed.Child("kept.txt")), "kept");
    // Export does not create missing folders.
    EXPECT_FALSE(noFolder.Parent().Exists());
}

TEST_F(NotesWindowPrintPdfTest, ThePrintedReportGoesToTheChosenPrinterAfterTheRowsAreRead) {
    WriteMixedNotes();
    NotesWindow& window = NotesWindow::Instance();
    window.txtName().set_text("Ada");
    const FileLocation printed = desktop.Child("printed.pdf");
    // The scripted printer writes the printed pages to this PDF.
    printing.PrintTo = printed;
    printing.PaperWidth = 595.28; // A4, as a printer may have it
    printing.PaperHeight = 841.89;

    EXPECT_TRUE(RunMenuAction(window, "PrintReportTasksOnly"));
    EXPECT_EQ(printing.DialogsShown, 1);
    EXPECT_EQ(printing.JobsEnded, 1);
    EXPECT_EQ(dialogs.Messages, Strings{});
    // Printing asks for no file and opens no viewer.
    EXPECT_TRUE(dialogs.FileRequests.empty());
    EXPECT_TRUE(shell.Commands.empty());
    const Strings pages = ReadPdfPages(printed.NativePath());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(Ascending(PositionsIn(
        pages[0], {"Ada Varozora Report", "Page 1", "First task", "Line two", "Later task"})))
        << pages[0];
    // The tasks report leaves out the idea-category note.
    EXPECT_EQ(pages[0].find("An idea"), std::string::npos);

    // Cancelling the printer dialog prints nothing and says nothing.
    printing.PrintTo.reset();
    EXPECT_TRUE(RunMenuAction(window, "PrintReportAll"));
    EXPECT_EQ(printing.DialogsShown, 2);
    // No second job ends after the cancel.
    EXPECT_EQ(printing.JobsEnded, 1);
    EXPECT_EQ(dialogs.Messages, Strings{});
}

TEST_F(NotesWindowPrintPdfTest, ADatabaseFailureEndsThePrintedReportBeforeThePrinterDialog) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "DB connect error: unable to open database file"},
        {"CREATE TABLE Other (x);", "Query failed: no such table: Note"},
    };
    NotesWindow& window = NotesWindow::Instance();
    const FileLocation database = App::Instance().SQLiteFile();
    printing.PrintTo = desktop.Child("printed.pdf");
    // The first case runs with no database file, and the second writes a script into it.
    for (const auto& [notes, message] : cases) {
        if (!notes.empty())
            RunSql(database.NativePath(), notes);
        dialogs.Messages.clear();
        EXPECT_TRUE(RunMenuAction(window, "PrintReportNotesOnly"));
        EXPECT_EQ(dialogs.Messages, Strings{message});
    }
    // The failure comes before the printer dialog in both cases.
    EXPECT_EQ(printing.DialogsShown, 0);
    EXPECT_FALSE(desktop.Child("printed.pdf").Exists());
}

TEST_F(NotesWindowPrintPdfTest, APrintedReportThatCannotBeFinishedPrintsNothing) {
    std::string inserts;
    // Priorities 0 to 39 give forty distinct rows, enough for more than one sheet.
    for (int i = 0; i < 40; ++i)
        inserts += "INSERT INTO Note VALUES (" + std::to_string(i) + ", 1, 'Task " +
                   std::to_string(i) + "', 'Some details.', 0, 0, '', '', '', '');";
    // Sorted last, a row whose priority cannot be read.
    inserts +=
        "INSERT INTO Note VALUES (-9223372036854775808, 1, 'bad', '', 0, 0, '', '', '', '');";
    WriteNotes(inserts);
    NotesWindow& window = NotesWindow::Instance();
    const FileLocation printed = desktop.Child("printed.pdf");
    printing.PrintTo = printed;

    // Found while the rows are read ahead: no printer dialog.
    window.sql = "SELECT abs(Priority) AS Priority, Category, Title, Details, Stage, Varozora, "
                 "EntryDate, DueDate, StartedDate, CompletionDate FROM Note ORDER BY rowid";
    // Called directly so the custom query stays in place.
    window.PrintReports();
    EXPECT_EQ(dialogs.Messages, Strings{"Query failed: integer overflow"});
    EXPECT_EQ(printing.DialogsShown, 0);

    // The printer fails on the second sheet: the first is not sent on its own.
    dialogs.Messages.clear();
    // The scripted printer fails when asked for its second sheet.
    printing.FailOnPage = 2;
    EXPECT_TRUE(RunMenuAction(window, "PrintReportTasksOnly"));
    EXPECT_EQ(dialogs.Messages, Strings{"Printing failed: the printer went away"});
    EXPECT_EQ(printing.DialogsShown, 1);
    // The job is abandoned rather than ended, so no printed file appears.
    EXPECT_EQ(printing.JobsEnded, 0);
    EXPECT_EQ(printing.JobsAbandoned, 1);
    EXPECT_FALSE(printed.Exists());
}

} // namespace
