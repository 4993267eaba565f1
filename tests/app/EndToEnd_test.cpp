#include "store/NoteStore.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"
#include "support/X11Client.h"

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
    FileLocation folder = data.Child("Brevant\u2011Software").Child("Brevant Varozora");
    folder.Parent().CreateAsFolder();
    folder.CreateAsFolder();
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

} // namespace
