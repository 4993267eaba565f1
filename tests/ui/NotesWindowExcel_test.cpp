#include "app/App.h"
#include "app/Startup.h"
#include "platform/menus/MenuActions.h"
#include "platform/menus/MenuEntry.h"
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

TEST_F(NotesWindowExcelTest, TheWorkbookCarriesTheTypedNameAndTheChosenCategorysNotes) {
    WriteNotes(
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
