#include "app/App.h"
#include "app/Startup.h"
#include "platform/MenuActions.h"
#include "platform/MenuEntry.h"
#include "support/GtkTest.h"
#include "support/ScriptedDialogs.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"
#include "support/TessalyHandles.h"
#include "support/XlsxReader.h"
#include "ui/NotesWindow.h"

namespace {

using Strings = std::vector<std::string>;

// A main window whose spreadsheet writer only notes the query it was given.
class RecordingNotesWindow : public NotesWindow {
public:
    Strings Queries;
    void ExportReportToExcel() override { Queries.push_back(sql); }
};

class NotesWindowExcelTest : public GtkTest {
protected:
    NotesWindowExcelTest() {
        _InitFileTypes();
        _NewAppInstance();
        desktop.CreateAsFolder();
    }

    TempFolder home;
    ScopedEnvironment homeVariable{"HOME", home.Location().NativePath()};
    ScopedEnvironment configVariable{"XDG_CONFIG_HOME", home.Child("config").NativePath()};
    ScopedEnvironment dataVariable{"XDG_DATA_HOME", home.Child("data").NativePath()};
    FileLocation desktop = home.Child("Desktop");
    ScriptedDialogs& dialogs = ScriptedDialogs::Install();
};

} // namespace

TEST_F(NotesWindowExcelTest, EachExcelItemSetsItsCategorysQueryRunsTheWriterOnceAndAnswersTrue) {
    auto& window = Window::Instance<RecordingNotesWindow>();
    const std::pair<MenuEntry* (NotesWindow::*)(), std::int64_t> items[] = {
        {&NotesWindow::ExporttoExcelAll, 5},
        {&NotesWindow::ExporttoExcelIdeasOnly, 0},
        {&NotesWindow::ExporttoExcelTasksOnly, 1},
        {&NotesWindow::ExporttoExcelRemindersOnly, 2},
        {&NotesWindow::ExportReporttoExcelNotesOnly, 3},
        {&NotesWindow::ExportReporttoExcelProjectsOnly, 4},
    };
    for (const auto& [item, code] : items) {
        MenuEntry* entry = (window.*item)();
        window.SqlStatement(code);
        const std::string expected = window.sql;
        window.sql = "stale";
        window.Queries.clear();
        entry->Widget().activate();
        EXPECT_EQ(window.Queries, Strings{expected}) << entry->Name();
        EXPECT_TRUE(RunMenuAction(window, entry->Name())) << entry->Name();
        EXPECT_EQ(window.Queries, (Strings{expected, expected})) << entry->Name();
    }
}

TEST_F(NotesWindowExcelTest, TheWorkbookCarriesTheTypedNameAndTheChosenCategorysNotes) {
    RunSql(App::Instance().SQLiteFile().NativePath(),
           "CREATE TABLE Note (Priority INTEGER, Category INTEGER, Title TEXT, Details TEXT, "
           "Stage INTEGER, Varozora INTEGER, EntryDate TEXT, DueDate TEXT, StartedDate TEXT, "
           "CompletionDate TEXT);"
           "INSERT INTO Note VALUES (4, 4, 'Later project', '', 0, 0, '', '', '', '');"
           "INSERT INTO Note VALUES (1, 1, 'A task', '', 0, 0, '', '', '', '');"
           "INSERT INTO Note VALUES (0, 4, 'First project', '', 2, 75, '01/15/2024', '', '', '');");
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
