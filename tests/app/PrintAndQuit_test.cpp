#include "app/App.h"
#include "app/Startup.h"
#include "platform/menus/MenuActions.h"
#include "platform/windows/HandOver.h"
#include "platform/windows/SessionEnd.h"
#include "store/NoteStore.h"
#include "support/DataHomeTest.h"
#include "support/FileSizeLimit.h"
#include "support/PdfReader.h"
#include "support/PrintDialogScript.h"
#include "support/SqlFile.h"
#include "ui/NotesWindow.h"

#include <csignal>
#include <gdk/gdkkeysyms.h>
#include <gtkmm/printunixdialog.h>

namespace {

class PrintAndQuitTest : public DataHomeTest {
protected:
    // Notes enough for hundreds of pages; the one with the highest priority is printed last.
    void PrepareNotes(int count) {
        MakeFolder();
        RunSql(database,
               std::string(NoteTableSql) +
                   ";WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                   std::to_string(count - 1) +
                   ") INSERT INTO Note (Priority, Category, Title, Details, Stage, Varozora) "
                   "SELECT 0, 1, 'Note ' || i, 'Some details of note ' || i, 0, 0 FROM n;"
                   "INSERT INTO Note (Priority, Category, Title, Details, Stage, Varozora) "
                   "VALUES (9, 1, 'The last note', '', 0, 0);");
    }

    // Start-up as the program runs it, up to its event loop, watching for the session's end.
    NotesWindow& Start() {
        _EarlyStartup();
        SessionEnd::Watch(&_EndSession);
        App::Instance().Open(&_LateStartup);
        return *Window::Find<NotesWindow>();
    }

    // Prints the whole report to `output` through GTK's file printer, up to the job's start.
    // `cancelledByTest` tells whether a printer dialog had to be cancelled.
    void PrintAllToFile(NotesWindow& window) {
        WhenPrintDialogShowsPrintToFile(output, [this] { cancelledByTest = true; });
        EXPECT_TRUE(RunMenuAction(window, "PrintReportAll"));
        ASSERT_FALSE(cancelledByTest) << "the file printer was not offered";
        ASSERT_TRUE(HandOver::AnyPending()) << "the job was not sent";
        ASSERT_FALSE(output.Exists()) << "the file is there before the job is through";
    }

    // What a job stopped on its way may have left beside the file it was to write.
    std::vector<std::string> HiddenFiles() const { return FolderEntries(data.Location(), "."); }

    const std::string database = Folder().Child("Notes.sqlite").NativePath();
    const FileLocation output = data.Child("Report.pdf");
    bool cancelledByTest = false;
};

struct QuitCase {
    const char* name;
    void (*quit)(NotesWindow& window);
};

void PrintTo(const QuitCase& c, std::ostream* out) {
    *out << c.name;
}

class QuitRightAfterPrintTest : public PrintAndQuitTest,
                                public ::testing::WithParamInterface<QuitCase> {};

// The job reaches its file on the event loop after the print command has returned; a quit at
// once must leave the whole document there, or no file at all, never a cut or empty one.
TEST_P(QuitRightAfterPrintTest, LeavesTheWholeDocumentOrNone) {
    PrepareNotes(3000);
    NotesWindow& window = Start();
    ASSERT_NO_FATAL_FAILURE(PrintAllToFile(window));

    GetParam().quit(window);
    EXPECT_EQ(App::Instance().RunEventLoop(), 0);

    if (!output.Exists())
        return; // nothing left behind is one of the two sound outcomes
    const PdfInfo info = ReadPdfInfo(output.NativePath());
    ASSERT_GT(info.Pages, 100) << "not the whole report";
    const std::vector<std::string> pages = ReadPdfPages(output.NativePath());
    ASSERT_EQ(pages.size(), static_cast<size_t>(info.Pages));
    EXPECT_NE(pages.back().find("The last note"), std::string::npos) << pages.back();
    EXPECT_NE(pages.back().find("Page " + std::to_string(info.Pages)), std::string::npos)
        << pages.back();
}

INSTANTIATE_TEST_SUITE_P(
    Quits, QuitRightAfterPrintTest,
    ::testing::Values(QuitCase{"CtrlQ",
                               [](NotesWindow& window) {
                                   PressKey(window, GDK_KEY_q, GDK_CONTROL_MASK);
                               }},
                      QuitCase{"CloseButton", [](NotesWindow& window) { window.close(); }},
                      QuitCase{"Terminate", [](NotesWindow&) { std::raise(SIGTERM); }}),
    [](const auto& info) { return std::string(info.param.name); });

// When the process must end before the job is through (the display is gone, or the wait ran
// out), what the job had begun goes rather than stay cut.
TEST_F(PrintAndQuitTest, AJobThatCannotFinishTakesAwayTheFileItBegan) {
    PrepareNotes(3000);
    NotesWindow& window = Start();
    ASSERT_NO_FATAL_FAILURE(PrintAllToFile(window));

    HandOver::AbandonAll();
    EXPECT_FALSE(output.Exists());
    EXPECT_EQ(HiddenFiles(), std::vector<std::string>{});
}

// A file that the disk cannot hold to its end (a full disk: here a file size the process may not
// exceed, with the signal for it ignored as a full disk sends none): the user hears that the
// print failed, and the cut document the job began goes.
TEST_F(PrintAndQuitTest, AJobThatFailsWritingTakesAwayTheFileItBegan) {
    PrepareNotes(3000);
    NotesWindow& window = Start();
    ASSERT_NO_FATAL_FAILURE(PrintAllToFile(window));

    // Only now: the job's spool is complete, and only its copy into the file is still to come.
    bool finished = false;
    {
        const FileSizeLimit full(64 * 1024);
        finished = HandOver::FinishAll(std::chrono::seconds(20));
    }

    EXPECT_TRUE(finished);
    ASSERT_EQ(dialogs->Messages.size(), 1u);
    EXPECT_EQ(dialogs->Messages[0].rfind("Printing failed: ", 0), 0u) << dialogs->Messages[0];
    EXPECT_FALSE(output.Exists()) << "a cut document was left behind";
    EXPECT_EQ(HiddenFiles(), std::vector<std::string>{});
}

// The printer dialog runs in a loop of GTK's own. A logout while it is open saves what lives in
// memory, answers the dialog as Cancel, so nothing is printed, and ends the run with 0.
TEST_F(PrintAndQuitTest, TheEndOfTheSessionCancelsAnOpenPrinterDialog) {
    PrepareNotes(3);
    NotesWindow& window = Start();
    window.txtName().set_text("Ada Lovelace");
    auto note = std::make_shared<Note>();
    note->Title = "Typed just now";
    App::Instance().Notes.Append(note);

    bool signalled = false;
    WhenPrintDialogShows(
        [&signalled](Gtk::PrintUnixDialog&) {
            if (!signalled)
                std::raise(SIGTERM);
            signalled = true;
            return false; // the dialog is left for the program to end
        },
        [this] { cancelledByTest = true; });
    EXPECT_TRUE(RunMenuAction(window, "PrintReportAll"));
    EXPECT_TRUE(signalled);
    EXPECT_FALSE(cancelledByTest) << "the printer dialog stayed open after the session ended";
    EXPECT_EQ(App::Instance().RunEventLoop(), 0);

    EXPECT_EQ(QuerySql(database, "SELECT Title FROM Note"),
              (std::vector<std::string>{"Note 1", "Note 2", "The last note", "Typed just now"}));
    EXPECT_EQ(ReadFileBytes(Folder().Child("DidorazaVodivivo.txt")), "Ada Lovelace\n");
    EXPECT_TRUE(dialogs->Messages.empty());
}

} // namespace
