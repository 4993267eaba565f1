/*
 * Tests the notes window's report export: the SQL text it picks for each report code, the full
 * export from save dialog to written HTML file to the viewer launch, the cancelled export, and the
 * message shown for each kind of failure. Each test drives the singleton window through a named
 * menu action. Dialog answers are queued before the action runs, and the recorded file requests,
 * messages and shell commands are checked after it. The desktop and home folders, the scripted
 * dialogs and the scripted shell are used through the ReportWindowTest fixture and the support
 * headers.
 */
#include "app/App.h"
#include "app/Startup.h"
#include "platform/menus/MenuActions.h"
#include "platform/menus/MenuEntry.h"
#include "support/ReportWindowTest.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedShell.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"
#include "ui/NotesWindow.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using NotesWindowReportsTest = ReportWindowTest;

// Common prefix of every expected statement. It ends in a space so a WHERE or ORDER BY clause can
// be appended straight after it.
const char* const Columns = "SELECT Priority, Category, Title, Details, Stage, Varozora, "
                            "EntryDate, DueDate, StartedDate, CompletionDate FROM Note ";

TEST_F(NotesWindowReportsTest, SqlStatementSetsTheQueryOfCodesZeroToFiveAndKeepsItForOthers) {
    NotesWindow& window = NotesWindow::Instance();
    EXPECT_EQ(window.sql, "");
    // Codes 0 to 4 each filter on the Category of the same number, and code 5 has no WHERE clause,
    // so it lists every note. All six order by Priority.
    const std::pair<std::int64_t, std::string> codes[] = {
        {0, std::string(Columns) + "WHERE Category = 0 ORDER BY Priority"},
        {1, std::string(Columns) + "WHERE Category = 1 ORDER BY Priority"},
        {2, std::string(Columns) + "WHERE Category = 2 ORDER BY Priority"},
        {3, std::string(Columns) + "WHERE Category = 3 ORDER BY Priority"},
        {4, std::string(Columns) + "WHERE Category = 4 ORDER BY Priority"},
        {5, std::string(Columns) + "ORDER BY Priority"},
    };
    for (const auto& [code, text] : codes) {
        window.SqlStatement(code);
        EXPECT_EQ(window.sql, text) << code;
        // The codes 6, -1 and 100 are tried after each valid code, so the test catches an
        // out-of-range code that clears or changes the statement the valid code just set.
        for (std::int64_t other : {6, -1, 100})
            window.SqlStatement(other);
        EXPECT_EQ(window.sql, text) << code;
    }
}

TEST_F(NotesWindowReportsTest, TheReportGoesWhereTheUserSaysAndOpensInTheViewer) {
    // Two notes have Category 1 and one has Category 0. The Category 0 note must be missing from
    // this report. Task "one" (priority 1) must come before "Later task" (priority 3). Its Stage
    // of 5 must show as "Unknown".
    WriteNotes("INSERT INTO Note VALUES (3, 1, 'Later task', '', 0, 0, '', '', '', '');"
               "INSERT INTO Note VALUES (1, 0, 'An idea', '', 0, 0, '', '', '', '');"
               "INSERT INTO Note VALUES (1, 1, 'Task \"one\"', '', 5, 0, '', '', '', '');");
    NotesWindow& window = NotesWindow::Instance();
    // The leading and trailing blanks and the angle brackets check that the name reaches the
    // heading untrimmed and HTML-escaped.
    window.txtName().set_text(" Ada <Lovelace> ");
    // A blank and a quote in the path reach the viewer as they are, as one argument.
    const FileLocation chosen = desktop.Child("My \"report\" $HOME.html");
    // The save dialog takes this queued answer in place of the user's choice.
    dialogs.FileAnswers.push_back(chosen);

    EXPECT_TRUE(RunMenuAction(window, "ExporttoHTMLTasksOnly"));

    ASSERT_EQ(dialogs.FileRequests.size(), 1u);
    EXPECT_TRUE(dialogs.FileRequests[0].Save);
    EXPECT_EQ(dialogs.FileRequests[0].InitialFolder, desktop.NativePath());
    // The suggested name is fixed and does not depend on the name field or on the file the user
    // ends up choosing.
    EXPECT_EQ(dialogs.FileRequests[0].SuggestedName, "DeduradeZideda.html");
    EXPECT_EQ(dialogs.FileRequests[0].FilterName, "text/html");
    EXPECT_EQ(dialogs.Messages, Strings{});
    // Exactly two arguments: the opener and the chosen path, passed whole even with its blank,
    // quotes and dollar sign.
    EXPECT_EQ(shell.Commands, (std::vector<Strings>{{"xdg-open", chosen.NativePath()}}));

    const std::string html = ReadFileBytes(chosen);
    // The name's own trailing blank plus the separating blank give the two spaces before "Varozora
    // Report".
    EXPECT_NE(html.find("  <h1> Ada &lt;Lovelace&gt;  Varozora Report</h1>\n"), std::string::npos);
    const auto first = html.find("Title: Task &quot;one&quot;</div>");
    const auto second = html.find("Title: Later task</div>");
    EXPECT_NE(first, std::string::npos);
    EXPECT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_EQ(html.find("An idea"), std::string::npos);
    EXPECT_NE(html.find("Stage: Unknown |"), std::string::npos);
}

TEST_F(NotesWindowReportsTest, CancellingTheSaveDialogLeavesNoTrace) {
    NotesWindow& window = NotesWindow::Instance();
    EXPECT_TRUE(RunMenuAction(window, "ExporttoHTMLAll")); // no answer: the user cancels
    EXPECT_EQ(dialogs.FileRequests.size(), 1u);
    EXPECT_EQ(dialogs.Messages, Strings{}); // the missing database was never opened
    EXPECT_TRUE(shell.Commands.empty());
    // A cancelled export creates neither the database file nor a report at the suggested place.
    EXPECT_FALSE(App::Instance().SQLiteFile().Exists());
    EXPECT_FALSE(desktop.Child("DeduradeZideda.html").Exists());
}

TEST_F(NotesWindowReportsTest, AFailedExportShowsItsMessageAndOpensNothing) {
    const FileLocation noFolder = home.Child("gone").Child("report.html");
    // The cases follow how far the export gets: no database, no Note table, a Note table without
    // the Varozora column, and a destination folder that does not exist.
    const struct {
        std::string notes; // the database's script; empty for no database file
        FileLocation destination;
        std::string message;
    } cases[] = {
        {"", desktop.Child("a.html"), "DB connect error: unable to open database file"},
        {"CREATE TABLE Other (x);", desktop.Child("b.html"), "Query failed: no such table: Note"},
        {"CREATE TABLE Note (Priority, Category, Title, Details, Stage, EntryDate, DueDate, "
         "StartedDate, CompletionDate);",
         desktop.Child("c.html"), "Query failed: no such column: Varozora"},
        {"CREATE TABLE Note (Priority, Category, Title, Details, Stage, Varozora, EntryDate, "
         "DueDate, StartedDate, CompletionDate);",
         noFolder,
         "Export failed: cannot create \u201C" + noFolder.NativePath() +
             "\u201D: " + std::strerror(ENOENT)},
    };
    NotesWindow& window = NotesWindow::Instance();
    const FileLocation database = App::Instance().SQLiteFile();
    for (const auto& c : cases) {
        // Each case starts with no database file, so a file made by the previous case cannot
        // change the outcome.
        if (database.Exists())
            database.Remove();
        if (!c.notes.empty())
            RunSql(database.NativePath(), c.notes);
        // Cleared each round so the equality below sees only this case's single message.
        dialogs.Messages.clear();
        dialogs.FileAnswers.push_back(c.destination);
        EXPECT_TRUE(RunMenuAction(window, "ExportReporttoHTMLProjectsOnly"));
        EXPECT_EQ(dialogs.Messages, Strings{c.message});
        // A failed export leaves no partial report at the destination.
        EXPECT_FALSE(c.destination.Exists()) << c.message;
        // When there was no database file, the failed connection must not create one. In the other
        // cases the file made by RunSql stays.
        EXPECT_EQ(database.Exists(), !c.notes.empty()) << c.message;
    }
    // No failing case ever hands a file to the viewer.
    EXPECT_TRUE(shell.Commands.empty());
}

} // namespace
