#include "app/Startup.h"
#include "support/GtkTest.h"
#include "support/OrdinaryUser.h"
#include "support/PrivateDisplay.h"
#include "support/PrivateSessionBus.h"
#include "support/ProgramScript.h"
#include "support/RunningProgram.h"
#include "support/ScriptedDialogs.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"
#include "support/X11Client.h"
#include "support/XTestInput.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace {

// Every entry of the folder with its bytes and its change time: what a start may have written.
std::map<std::string, std::string> Snapshot(const FileLocation& folder) {
    std::map<std::string, std::string> entries;
    for (const std::string& name : FolderEntries(folder)) {
        struct stat info;
        ::lstat(folder.Child(name).NativePath().c_str(), &info);
        entries[name] = ReadFileBytes(folder.Child(name)) + "|" +
                        std::to_string(info.st_mtim.tv_sec) + "." +
                        std::to_string(info.st_mtim.tv_nsec);
    }
    return entries;
}

FileLocation DataFolderIn(const TempFolder& data) {
    return RunningProgram::MakeDataFolder(data.Location());
}

// Copies of the program on a display and a session bus of the test's own, with their data
// folder in the test's folder.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(display.Name().empty()) << "no display of the test's own";
        display.MakeDefault();
        ASSERT_FALSE(bus.Address().empty()) << "dbus-daemon did not start";
    }

    PrivateDisplay display;
    PrivateSessionBus bus;
    TempFolder data;
    const FileLocation folder = DataFolderIn(data);
};

TEST_F(SingleInstanceTest, SecondStartBringsTheFirstForwardWritesNothingAndLosesNoNote) {
    const std::string database = folder.Child("Notes.sqlite").NativePath();
    WriteNoteTitles(database, {"Call the plumber"});
    WriteFileBytes(folder.Child("DidorazaVodivivo.txt"), "Jane Doe\n");

    RunningProgram first(data.Location(), bus.Address());
    X11Client x11;
    XTestInput input;
    ASSERT_TRUE(input.Available());
    const unsigned long main = first.WaitForWindow(x11, "Brevant Varozora");
    ASSERT_NE(main, 0ul) << "the main window did not appear";
    // The first copy's note, in its memory only so far.
    ASSERT_TRUE(EditFirstNoteByDoublePress(first, x11, input, main, "Call the electrician"));
    x11.FocusNothing();
    const auto before = Snapshot(folder);

    RunningProgram second(data.Location(), bus.Address());
    ASSERT_TRUE(second.EndsWithZero());
    EXPECT_EQ(Snapshot(folder), before) << "the second start wrote nothing";
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         x11.FocusedWindow() != main && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(x11.FocusedWindow(), main) << "the first copy's window came to the front";

    x11.SendDeleteWindow(main);
    ASSERT_TRUE(first.EndsWithZero());
    EXPECT_EQ(QuerySql(database, "SELECT Title FROM Note"),
              std::vector<std::string>{"Call the electrician"});
}

// The data folder deleted and made anew while the first copy runs (the first copy makes it
// again at its next write): its lock went with the old folder, yet the first copy still writes
// here, so a second start must not become a second copy.
TEST_F(SingleInstanceTest, AFolderMadeAnewWhileTheFirstCopyRunsStillStopsASecondCopy) {
    WriteNoteTitles(folder.Child("Notes.sqlite").NativePath(), {"Call the plumber"});

    RunningProgram first(data.Location(), bus.Address());
    X11Client x11;
    ASSERT_NE(first.WaitForWindow(x11, "Brevant Varozora"), 0ul) << "no main window";
    std::filesystem::remove_all(folder.NativePath());
    folder.CreateAsFolder();
    WriteNoteTitles(folder.Child("Notes.sqlite").NativePath(), {"Restored by hand"});
    const auto before = Snapshot(folder);

    RunningProgram second(data.Location(), bus.Address());
    ASSERT_TRUE(second.EndsWithZero(10)) << "the second start runs as a second copy";
    EXPECT_EQ(Snapshot(folder), before) << "the second start wrote nothing";
}

class SingleInstanceWithoutBusTest : public GtkTest {
protected:
    TempFolder data;
    ScopedEnvironment home{"XDG_DATA_HOME", data.Location().NativePath()};
    ScopedEnvironment noBus{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
};

TEST_F(SingleInstanceWithoutBusTest, TheFolderLockStopsASecondCopyWithAClearMessage) {
    ScriptedDialogs& dialogs = ScriptedDialogs::Install();
    ASSERT_TRUE(_ClaimDataFolder());
    const auto before = Snapshot(DataFolderIn(data));
    EXPECT_TRUE(dialogs.Messages.empty());

    EXPECT_FALSE(_ClaimDataFolder()) << "the folder is locked by the first claim";
    EXPECT_EQ(Snapshot(DataFolderIn(data)), before);
    EXPECT_EQ(dialogs.Messages,
              std::vector<std::string>{
                  "Brevant Varozora is already running with its notes in \u201C" +
                  DataFolderIn(data).NativePath() +
                  "\u201D; this copy closes, so that neither copy writes over the other\u2019s "
                  "notes."});
}

// A data folder the program may write in but not open (mode 0300) cannot be locked itself; a lock
// named after it in the user's runtime folder keeps a second copy out all the same.
TEST_F(SingleInstanceWithoutBusTest, AFolderThatCannotBeLockedItselfIsLockedInTheRuntimeFolder) {
    ScriptedDialogs& dialogs = ScriptedDialogs::Install();
    const FileLocation folder = DataFolderIn(data);
    const FileLocation runtime = data.Child("runtime");
    runtime.CreateAsFolder(0700);
    ScopedEnvironment runtimeFolder{"XDG_RUNTIME_DIR", runtime.NativePath()};
    ::chmod(folder.NativePath().c_str(), 0300);
    if (!BecomeOrdinaryUser(data.Location()))
        GTEST_SKIP() << "running as root with no ordinary user to become";

    EXPECT_TRUE(_ClaimDataFolder());
    EXPECT_FALSE(_ClaimDataFolder()) << "a second copy on the same folder";
    EXPECT_EQ(dialogs.Messages.size(), 1u);
    ::chmod(folder.NativePath().c_str(), 0700);
}

} // namespace
