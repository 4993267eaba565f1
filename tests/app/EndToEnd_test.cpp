#include "store/NoteStore.h"
#include "support/RealInputTest.h"
#include "support/RunningProgram.h"
#include "support/ScreenReader.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"
#include "support/X11Client.h"
#include "support/XlsxReader.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

TEST(EndToEndTest, ClosingTheMainWindowRewritesNotesAndSettingsAndExitsWithZero) {
    TempFolder data;
    const FileLocation folder = RunningProgram::MakeDataFolder(data.Location());
    const std::string database = folder.Child("Notes.sqlite").NativePath();
    // An extra column the program does not know: the rewrite leaves only its own ten.
    RunSql(database,
           "CREATE TABLE Note (Priority INTEGER, Category INTEGER, Title TEXT, Details TEXT, "
           "Stage INTEGER, Varozora INTEGER, EntryDate TEXT, DueDate TEXT, StartedDate TEXT, "
           "CompletionDate TEXT, Extra TEXT);"
           "INSERT INTO Note VALUES (3, 2, 'Call the plumber', 'line one\nline two', 1, 45, "
           "'01/02/2025', '02/03/2025', '01/05/2025', '', 'x');"
           "INSERT INTO Note VALUES (42, 7, 'Jane''s café', '', 3, -5, '', '', '', '', 'y');");
    WriteFileBytes(folder.Child("DidorazaVodivivo.txt"), "  Jane Doe  \nsecond line\n");

    X11Client x11;
    ASSERT_TRUE(x11.Connected()) << "this test needs an X display (run it under xvfb-run)";
    pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        setenv("XDG_DATA_HOME", data.Location().NativePath().c_str(), 1);
        execl(BREVANT_BIN_DIR "/brevant-varozora", "brevant-varozora", static_cast<char*>(nullptr));
        _exit(127);
    }

    unsigned long window = 0;
    for (auto end = Clock::now() + std::chrono::seconds(30); !window && Clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        window = x11.FindShownWindow(program, "Brevant Varozora");
    }
    int status = 0;
    bool ended = false;
    if (window) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        x11.SendDeleteWindow(window);
        for (auto end = Clock::now() + std::chrono::seconds(30); !ended && Clock::now() < end;) {
            ended = waitpid(program, &status, WNOHANG) == program;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    if (!ended) {
        kill(program, SIGKILL);
        waitpid(program, &status, 0);
    }
    ASSERT_NE(window, 0ul) << "the main window did not appear";
    ASSERT_TRUE(ended) << "the program did not end after its window was closed";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    EXPECT_EQ(QuerySql(database, "SELECT count(*) FROM pragma_table_info('Note')"),
              std::vector<std::string>{"10"});
    EXPECT_EQ(QuerySql(database, "SELECT Priority, Category, Title, Details, Stage, Varozora, "
                                 "EntryDate, DueDate, StartedDate, CompletionDate FROM Note"),
              (std::vector<std::string>{
                  "3|2|Call the plumber|line one\nline two|1|45|01/02/2025|02/03/2025|01/05/2025|",
                  "42|7|Jane's café||3|-5||||"}));
    EXPECT_EQ(ReadFileBytes(folder.Child("DidorazaVodivivo.txt")), "Jane Doe\n");
}

// The program started as a whole on the test's own display, driven by typed keys as a person
// drives it: menus through their mnemonics and arrow keys, the real GTK file chooser, the real
// message box.
class EndToEndInputTest : public RealInputTest {
protected:
    EndToEndInputTest() {
        RunSql(folder.Child("Notes.sqlite").NativePath(),
               std::string(NoteStore::CreateTableSql) +
                   ";INSERT INTO Note (Priority, Category, Title, Details, Stage, Varozora, "
                   "EntryDate) VALUES (2, 1, 'Call the plumber', 'before noon', 1, 40, "
                   "'03/07/2024');");
    }

    // Waits for a window of the program that is on screen and not among `known`.
    unsigned long NewWindow(const std::vector<unsigned long>& known) {
        unsigned long found = 0;
        WaitUntil(
            [&] {
                for (unsigned long window : x11.ShownWindows(program->Pid()))
                    if (std::find(known.begin(), known.end(), window) == known.end())
                        found = window;
                return found != 0;
            },
            std::chrono::seconds(20));
        return found;
    }

    // Starts the program and answers its main window, focused.
    unsigned long Start() {
        program = std::make_unique<RunningProgram>(data.Location());
        main = NewWindow({});
        EXPECT_EQ(x11.Title(main), "Brevant Varozora");
        input->Focus(main);
        EXPECT_TRUE(reader.Started()) << "no accessibility bus";
        return main;
    }

    // Types the path into the file chooser that the last keys opened and confirms it; answers
    // the texts of the message box that follows, as a screen reader reads them, and dismisses
    // it with Return.
    std::vector<std::string> SaveAs(const std::string& path) {
        unsigned long chooser = NewWindow({main});
        if (!chooser)
            return {"(no file chooser)"};
        EXPECT_EQ(x11.Title(chooser), "Save File");
        input->Focus(chooser);
        input->Press("Ctrl+a");
        input->Type(path, std::chrono::milliseconds(15));
        input->Press("Return");
        unsigned long message = NewWindow({main, chooser});
        if (!message)
            return {"(no message)"};
        std::vector<std::string> texts;
        WaitUntil(
            [&] {
                texts = reader.AlertTexts(program->Pid());
                return !texts.empty();
            },
            std::chrono::seconds(10));
        input->Focus(message);
        input->Press("Return");
        EXPECT_TRUE(WaitUntil([&] { return x11.ShownWindows(program->Pid()).size() == 1; }));
        return texts;
    }

    // Closes the main window as the frame's close button does; answers the exit code.
    int Close() {
        x11.SendDeleteWindow(main);
        int code = -2;
        EXPECT_TRUE(program->Ended(30, code)) << "the program did not end";
        return code;
    }

    TempFolder data;
    const FileLocation folder = RunningProgram::MakeDataFolder(data.Location());
    TempFolder elsewhere;
    X11Client x11;
    ScreenReader reader; // before the program, which finds its bus when it starts
    std::unique_ptr<RunningProgram> program;
    unsigned long main = 0;
};

// File › Backup Data, a full path typed over the suggested name, Return.
TEST_F(EndToEndInputTest, BackupTakesAFullPathTypedIntoTheSaveDialog) {
    elsewhere.Child("saved").CreateAsFolder();
    const FileLocation target = elsewhere.Child("saved").Child("Copy of notes.sqlite");
    // A name that begins like the typed one: the location field offers it while the path is
    // typed.
    WriteFileBytes(elsewhere.Child("saved").Child("Copy of notes-2023.sqlite"), "");
    Start();
    // Backup Data is the second entry above Quit at the end of the File menu.
    for (const char* key : {"Alt+f", "End", "Up", "Up", "Return"})
        input->Press(key);
    EXPECT_EQ(SaveAs(target.NativePath()), std::vector<std::string>{"Your data has been copied."});
    EXPECT_EQ(ReadFileBytes(target), ReadFileBytes(folder.Child("Notes.sqlite")));
    EXPECT_EQ(Close(), 0);
}

// File › Export Report to Excel › All, the same way.
TEST_F(EndToEndInputTest, ExportTakesAFullPathTypedIntoTheSaveDialog) {
    const FileLocation target = elsewhere.Child("Report.xlsx");
    WriteFileBytes(elsewhere.Child("Report-2023.XLSX"), "");
    Start();
    for (const char* key : {"Alt+f", "Home", "Right", "Return"})
        input->Press(key);
    EXPECT_EQ(SaveAs(target.NativePath()),
              std::vector<std::string>{"Export complete  " + target.NativePath()});
    XlsxContents sheet = ReadXlsx(target.NativePath());
    EXPECT_EQ(sheet.Error, "");
    EXPECT_EQ(sheet.Cells["Varozora!C2"].Value, "Call the plumber");
    EXPECT_EQ(Close(), 0);
}

} // namespace
