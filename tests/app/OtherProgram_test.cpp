#include "app/App.h"
#include "app/Startup.h"
#include "platform/system/Text.h"
#include "support/DataHomeTest.h"
#include "support/EditorScript.h"
#include "support/OtherConnection.h"
#include "support/PrivateDisplay.h"
#include "support/ProgramScript.h"
#include "support/RunningProgram.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"
#include "support/X11Client.h"
#include "support/XTestInput.h"
#include "ui/EditNoteWindow.h"
#include "ui/NotesWindow.h"

#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Titles = std::vector<std::string>;

// The real program on a display of the test's own, and another program (a Python sqlite3
// connection) using its notes file meanwhile.
class OtherProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(display->Name().empty()) << "no display of the test's own";
        display->MakeDefault();
        WriteNoteTitles(database, {"Stored"});
    }

    // Connects to the display and the keyboard, and waits for the program's main window.
    void WaitForMainWindow(RunningProgram& program, unsigned long& main) {
        x11 = std::make_unique<X11Client>();
        input = std::make_unique<XTestInput>();
        ASSERT_TRUE(input->Available());
        main = program.WaitForWindow(*x11, "Brevant Varozora");
        ASSERT_NE(main, 0ul) << "the main window did not appear";
    }

    Titles UnsavedFiles() const { return FolderEntries(folder, "Notes.sqlite.unsaved-"); }

    std::unique_ptr<PrivateDisplay> display = std::make_unique<PrivateDisplay>();
    TempFolder data;
    const FileLocation folder = RunningProgram::MakeDataFolder(data.Location());
    const std::string database = folder.Child("Notes.sqlite").NativePath();
    std::unique_ptr<X11Client> x11;
    std::unique_ptr<XTestInput> input;
};

class WriterTest : public OtherProgramTest, public ::testing::WithParamInterface<const char*> {};

// The sqlite3 shell begins a write and inserts a row; the user adds a note meanwhile. The shell's
// transaction must stay whole (its journal is its own), its row must reach the file once it
// commits, and the user's note too.
TEST_P(WriterTest, AnotherProgramsTransactionIsNeverBroken) {
    RunningProgram program(data.Location());
    unsigned long main = 0;
    ASSERT_NO_FATAL_FAILURE(WaitForMainWindow(program, main));

    OtherConnection shell(database);
    ASSERT_EQ(shell.Run(GetParam()), "ok");
    ASSERT_EQ(shell.Run("INSERT INTO Note (Title) VALUES ('From the shell')"), "ok");
    ASSERT_TRUE(AddNote(program, *x11, *input, main, "Typed"));
    EXPECT_TRUE(program.WaitForShownWindows(*x11, 2, 20)) << "no word that the file is in use";
    EXPECT_EQ(UnsavedFiles().size(), 1u) << "the note is on disk beside the file meanwhile";

    EXPECT_EQ(shell.Run("COMMIT"), "ok");
    shell.Close();
    program.DismissMessage(*x11, *input);
    ASSERT_TRUE(program.WaitForShownWindows(*x11, 1));
    ASSERT_TRUE(AddNote(program, *x11, *input, main, "Typed later"));
    EXPECT_TRUE(program.WaitForShownWindows(*x11, 2, 20))
        << "no word that another program changed the file";
    ::kill(program.Pid(), SIGTERM);
    ASSERT_TRUE(program.EndsWithZero());

    EXPECT_EQ(QuerySql(database, "SELECT Title FROM Note"),
              (Titles{"Stored", "Typed", "Typed later", "From the shell"}));
    EXPECT_EQ(UnsavedFiles(), Titles{}) << "its notes are in the notes file";
}

INSTANTIATE_TEST_SUITE_P(Writers, WriterTest,
                         ::testing::Values("BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"),
                         [](const auto& info) {
                             return std::string(info.index == 0 ? "Immediate" : "Exclusive");
                         });

// A shell left connected to a notes file in WAL mode across the run: the run's notes go beside
// the file, and what the shell commits after the run has ended stays in it.
TEST_F(OtherProgramTest, AShellAttachedToTheLogKeepsWhatItCommitsAfterTheRun) {
    OtherConnection shell(database);
    ASSERT_EQ(shell.Run("PRAGMA journal_mode=WAL"), "ok");
    ASSERT_EQ(shell.Run("SELECT count(*) FROM Note"), "ok");
    {
        RunningProgram program(data.Location());
        unsigned long main = 0;
        ASSERT_NO_FATAL_FAILURE(WaitForMainWindow(program, main));
        ASSERT_TRUE(AddNote(program, *x11, *input, main, "Typed"));
        EXPECT_TRUE(program.WaitForShownWindows(*x11, 2, 20)) << "no word that the file is in use";
        ::kill(program.Pid(), SIGTERM);
        ASSERT_TRUE(program.EndsWithZero());
    }
    EXPECT_EQ(shell.Run("INSERT INTO Note (Title) VALUES ('From the shell')"), "ok");
    shell.Close();

    EXPECT_EQ(QuerySql(database, "SELECT Title FROM Note"), (Titles{"Stored", "From the shell"}));
    const Titles unsaved = UnsavedFiles();
    ASSERT_EQ(unsaved.size(), 1u);
    EXPECT_EQ(QuerySql(folder.Child(unsaved[0]).NativePath(), "SELECT Title FROM Note"),
              (Titles{"Stored", "Typed"}));
}

// The program's start-up in the test's process, with another program on the notes file while
// the user backs the notes up or restores them.
class OtherProgramInRunTest : public DataHomeTest {
protected:
    void SetUp() override {
        DataHomeTest::SetUp();
        MakeFolder();
        WriteNoteTitles(database, {"Stored"});
        _EarlyStartup();
        App::Instance().Open(&_LateStartup);
        window = Window::Find<NotesWindow>();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(dialogs->Messages.empty());
    }

    const std::string database = Folder().Child("Notes.sqlite").NativePath();
    TempFolder elsewhere;
    NotesWindow* window = nullptr;
};

// The backup writes the list first: rows another program stored meanwhile stay in the notes
// file, the list shows them, and the copy holds them too.
TEST_F(OtherProgramInRunTest, ABackupKeepsWhatAnotherProgramStoredMeanwhile) {
    {
        OtherConnection shell(database);
        ASSERT_EQ(shell.Run("INSERT INTO Note (Title) VALUES ('From the shell')"), "ok");
    }
    const FileLocation backup = elsewhere.Child("Backup.sqlite");
    dialogs->FileAnswers.push_back(backup);

    EXPECT_TRUE(window->_FileBackupData_Action());
    ASSERT_EQ(dialogs->Messages.size(), 2u);
    EXPECT_EQ(dialogs->Messages[0].rfind("Another program changed " + QuotedText(database), 0), 0u)
        << dialogs->Messages[0];
    EXPECT_EQ(dialogs->Messages[1], "Your data has been copied.");
    const Titles both{"Stored", "From the shell"};
    EXPECT_EQ(QuerySql(database, "SELECT Title FROM Note"), both);
    EXPECT_EQ(QuerySql(backup.NativePath(), "SELECT Title FROM Note"), both);
    EXPECT_EQ(window->NotesList().RowCount(), 2);
}

void PressAdd(NotesWindow& window) {
    WhenEditorShows([](EditNoteWindow& editor) {
        editor.NoteTitleField().set_text("Typed");
        editor.btnSave().Press();
    });
    window.AddNoteButton().Press();
}

void PressEdit(NotesWindow& window) {
    WhenEditorShows([](EditNoteWindow& editor) {
        editor.NoteTitleField().set_text("Edited");
        editor.btnSave().Press();
    });
    window.EditNoteButton().Press();
}

void PressRemove(NotesWindow& window) {
    window.RemoveNoteButton().Press();
}

struct TwoChanges {
    const char* name;
    const char* other; // what another program does first
    void (*user)(NotesWindow&);
    Titles stored; // the notes file afterwards
    const char* said;
};

void PrintTo(const TwoChanges& c, std::ostream* out) {
    *out << c.name;
}

class TwoChangesTest : public OtherProgramInRunTest,
                       public ::testing::WithParamInterface<TwoChanges> {};

// Another program changes the notes file, then the user changes the first note: each change is
// told apart by what the file held before, so the user's edit or removal stands (the note as it
// was never comes back), the other program's row is taken in, and the user hears what became of
// the other program's change.
TEST_P(TwoChangesTest, TheUsersChangeStandsAndTheOtherProgramsIsToldOf) {
    const TwoChanges& c = GetParam();
    {
        OtherConnection shell(database);
        ASSERT_EQ(shell.Run(c.other), "ok");
    }
    window->NotesList().SetSelectedIndex(0);
    c.user(*window);

    EXPECT_EQ(QuerySql(database, "SELECT Title FROM Note"), c.stored);
    ASSERT_EQ(dialogs->Messages.size(), 1u);
    EXPECT_EQ(dialogs->Messages[0], "Another program changed " + QuotedText(database) +
                                        " while this program had its notes open. " + c.said);
}

const char* const OneAdded = "The 1 note it stored that this list did not hold was added after "
                             "the notes listed here and saved with them.";
const char* const OneGone = "The 1 note it removed or changed is still listed here as before and "
                            "saved that way.";

INSTANTIATE_TEST_SUITE_P(
    Changes, TwoChangesTest,
    ::testing::Values(TwoChanges{"EditBesideAnInsert",
                                 "INSERT INTO Note (Title) VALUES ('From the shell')", PressEdit,
                                 Titles{"Edited", "From the shell"}, OneAdded},
                      TwoChanges{"RemoveBesideAnInsert",
                                 "INSERT INTO Note (Title) VALUES ('From the shell')", PressRemove,
                                 Titles{"From the shell"}, OneAdded},
                      TwoChanges{"AddBesideADelete", "DELETE FROM Note", PressAdd,
                                 Titles{"Stored", "Typed"}, OneGone}),
    [](const auto& info) { return std::string(info.param.name); });

// Restore Data replaces the notes file as a whole: never under another program's transaction.
TEST_F(OtherProgramInRunTest, ARestoreLeavesAFileInTheMiddleOfAnotherProgramsWriteAlone) {
    const FileLocation chosen = elsewhere.Child("Chosen.sqlite");
    WriteNoteTitles(chosen.NativePath(), {"Chosen"});
    OtherConnection shell(database);
    ASSERT_EQ(shell.Run("BEGIN IMMEDIATE"), "ok");
    ASSERT_EQ(shell.Run("INSERT INTO Note (Title) VALUES ('From the shell')"), "ok");
    dialogs->FileAnswers.push_back(chosen);

    EXPECT_FALSE(window->_FileRestoreData_Action());
    ASSERT_EQ(dialogs->Messages.size(), 1u);
    EXPECT_EQ(dialogs->Messages[0], "Restore failed: another program is using " +
                                        QuotedText(database) + ": database is locked");
    EXPECT_EQ(shell.Run("COMMIT"), "ok");
    shell.Close();
    EXPECT_EQ(QuerySql(database, "SELECT Title FROM Note"), (Titles{"Stored", "From the shell"}));
}

} // namespace
