#include "platform/system/Text.h"
#include "support/GtkTest.h"
#include "support/LockedDatabase.h"
#include "support/OtherConnection.h"
#include "support/PrivateDisplay.h"
#include "support/PrivateSessionBus.h"
#include "support/ProgramScript.h"
#include "support/RunningProgram.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"
#include "support/X11Client.h"
#include "support/XTestInput.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <thread>

namespace {

struct EndCase {
    const char* name;
    int signal; // 0: the display goes away instead
};

void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

// The program runs on a display of the test's own, which a case may take away, with its data
// folder in the test's folder.
class ProgramOnOwnDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(display->Name().empty()) << "no display of the test's own";
        display->MakeDefault();
    }

    // Waits for the program's main window, as `main`, and types the user's name into it.
    static void TypeNameOnceShown(RunningProgram& program, X11Client& x11, XTestInput& input,
                                  unsigned long& main) {
        ASSERT_TRUE(input.Available());
        main = program.WaitForWindow(x11, "Brevant Varozora");
        ASSERT_NE(main, 0ul) << "the main window did not appear";
        TypeName(input, main, "Ada Lovelace");
    }

    // In a run on a file another program holds: answers the start's word that the file is held,
    // adds `title` and answers the word that it went beside the file; `main` is the main window.
    static void AddFirstNoteWhileHeld(RunningProgram& program, X11Client& x11, XTestInput& input,
                                      const std::string& title, unsigned long& main) {
        ASSERT_TRUE(input.Available());
        ASSERT_TRUE(program.WaitForShownWindows(x11, 1)) << "no message that the file is held";
        program.DismissMessage(x11, input);
        main = program.WaitForWindow(x11, "Brevant Varozora");
        ASSERT_NE(main, 0ul) << "the main window did not appear";
        ASSERT_TRUE(AddNote(program, x11, input, main, title));
        ASSERT_TRUE(program.WaitForShownWindows(x11, 2)) << "no message that the file is kept";
        program.DismissMessage(x11, input);
        ASSERT_TRUE(program.WaitForShownWindows(x11, 1));
    }

    std::unique_ptr<PrivateDisplay> display = std::make_unique<PrivateDisplay>();
    TempFolder data;
    const FileLocation folder = RunningProgram::MakeDataFolder(data.Location());
    const std::string database = folder.Child("Notes.sqlite").NativePath();
};

class SessionEndTest : public ProgramOnOwnDisplay, public ::testing::WithParamInterface<EndCase> {};
class SessionEndMidwayTest : public ProgramOnOwnDisplay {};

// What lives only in memory, an edit made by a double press and the typed name, must reach the
// files however the session ends, as when the user closes the main window.
TEST_P(SessionEndTest, EndingTheSessionSavesLikeAClose) {
    const EndCase& c = GetParam();
    WriteNoteTitles(database, {"Call the plumber", "Pay the rent"});
    WriteFileBytes(folder.Child("DidorazaVodivivo.txt"), "Jane Doe\n");

    RunningProgram program(data.Location());
    {
        X11Client x11;
        XTestInput input;
        unsigned long main = 0;
        ASSERT_NO_FATAL_FAILURE(TypeNameOnceShown(program, x11, input, main));
        ASSERT_TRUE(EditFirstNoteByDoublePress(program, x11, input, main, "Call the electrician"));
        EXPECT_EQ(QuerySql(database, "SELECT Title FROM Note"),
                  (std::vector<std::string>{"Call the plumber", "Pay the rent"}))
            << "a double-press edit lives in memory until the next rewrite";
    }

    if (c.signal)
        ::kill(program.Pid(), c.signal);
    else
        display.reset();
    ASSERT_TRUE(program.EndsWithZero());
    EXPECT_EQ(QuerySql(database, "SELECT Title FROM Note"),
              (std::vector<std::string>{"Call the electrician", "Pay the rent"}));
    EXPECT_EQ(ReadFileBytes(folder.Child("DidorazaVodivivo.txt")), "Ada Lovelace\n");
}

// A note whose editor is still open when the session ends was neither saved nor cancelled: it
// is not added, and the notes are written once, as the closing found them.
TEST_F(SessionEndMidwayTest, ANewNoteLeftInItsEditorIsNotAdded) {
    WriteNoteTitles(database, {"Call the plumber"});

    RunningProgram program(data.Location());
    {
        X11Client x11;
        XTestInput input;
        unsigned long main = 0;
        ASSERT_NO_FATAL_FAILURE(TypeNameOnceShown(program, x11, input, main));
        ASSERT_TRUE(TypeNewNoteTitle(program, x11, input, main, "Half a thought"));
    }

    ::kill(program.Pid(), SIGTERM);
    ASSERT_TRUE(program.EndsWithZero());
    EXPECT_EQ(QuerySql(database, "SELECT Title FROM Note"),
              (std::vector<std::string>{"Call the plumber"}));
    EXPECT_EQ(ReadFileBytes(folder.Child("DidorazaVodivivo.txt")), "Ada Lovelace\n");
}

class ClosingMessageEndTest : public ProgramOnOwnDisplay,
                              public ::testing::WithParamInterface<EndCase> {};

// The session ending while the closing shows a message (here: the notes file is held by another
// program, so the note added goes beside it) still lets the closing finish without anyone
// answering: the typed name is saved and the program ends with 0.
TEST_P(ClosingMessageEndTest, TheSessionEndingDuringTheClosingsMessageStillSavesTheName) {
    WriteNoteTitles(database, {"Call the plumber"});
    const std::string before = ReadFileBytes(FileLocation(database));
    LockedDatabase other(database);

    RunningProgram program(data.Location());
    {
        X11Client x11;
        XTestInput input;
        ASSERT_TRUE(input.Available());
        ASSERT_TRUE(program.WaitForShownWindows(x11, 1)) << "no message that the file is held";
        const unsigned long message = x11.ShownWindows(program.Pid()).front();
        input.Focus(message);
        input.Press("Return");
        const unsigned long main = program.WaitForWindow(x11, "Brevant Varozora");
        ASSERT_NE(main, 0ul) << "the main window did not appear";
        TypeName(input, main, "Ada Lovelace");
        ASSERT_TRUE(AddNote(program, x11, input, main, "Half a thought"));
        ASSERT_TRUE(program.WaitForShownWindows(x11, 2)) << "no message that the file is kept";
        input.Focus(x11.ShownWindows(program.Pid()).back() == main
                        ? x11.ShownWindows(program.Pid()).front()
                        : x11.ShownWindows(program.Pid()).back());
        input.Press("Return");
        ASSERT_TRUE(program.WaitForShownWindows(x11, 1));
        x11.SendDeleteWindow(main);
        ASSERT_TRUE(program.WaitForShownWindows(x11, 2)) << "no message where the note went";
    }

    if (GetParam().signal)
        ::kill(program.Pid(), GetParam().signal);
    else
        display.reset();
    ASSERT_TRUE(program.EndsWithZero(15));
    EXPECT_EQ(ReadFileBytes(folder.Child("DidorazaVodivivo.txt")), "Ada Lovelace\n");
    EXPECT_EQ(ReadFileBytes(FileLocation(database)), before);
}

INSTANTIATE_TEST_SUITE_P(Ends, ClosingMessageEndTest,
                         ::testing::Values(EndCase{"Terminate", SIGTERM},
                                           EndCase{"DisplayGone", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Backup's save dialog asks "Replace?" in a loop of GTK's own when the typed name exists. A
// logout then saves what lives in memory, answers the question as Cancel (the older file stays)
// and ends the program, without waiting for someone to answer.
TEST_F(SessionEndMidwayTest, TheReplaceQuestionDoesNotKeepTheProgramRunning) {
    WriteNoteTitles(database, {"Call the plumber", "Pay the rent"});
    const FileLocation older = data.Child("Older backup.sqlite");
    WriteFileBytes(older, "an older backup");

    RunningProgram program(data.Location());
    {
        X11Client x11;
        XTestInput input;
        unsigned long main = 0;
        ASSERT_NO_FATAL_FAILURE(TypeNameOnceShown(program, x11, input, main));
        ASSERT_TRUE(EditFirstNoteByDoublePress(program, x11, input, main, "Call the electrician"));
        // Backup Data is the second entry above Quit at the end of the File menu.
        input.Focus(main);
        for (const char* key : {"Alt+f", "End", "Up", "Up", "Return"})
            input.Press(key);
        ASSERT_TRUE(program.WaitForShownWindows(x11, 2)) << "no save dialog";
        input.Focus(x11.ShownWindows(program.Pid()).back());
        input.Press("Ctrl+a");
        input.Type(older.NativePath(), std::chrono::milliseconds(15));
        // The field offers the existing file while its name is typed; the first Return may only
        // take that offer, as it does for a person, who then presses it again.
        bool asked = false;
        for (int presses = 0; presses < 3 && !asked; ++presses) {
            input.Press("Return");
            asked = program.WaitForShownWindows(x11, 3, 3);
        }
        ASSERT_TRUE(asked) << "no question whether to replace the file";
    }

    ::kill(program.Pid(), SIGTERM);
    // Promptly: well within the time a desktop gives a program at logout.
    ASSERT_TRUE(program.EndsWithZero(10));
    EXPECT_EQ(QuerySql(database, "SELECT Title FROM Note"),
              (std::vector<std::string>{"Call the electrician", "Pay the rent"}));
    EXPECT_EQ(ReadFileBytes(folder.Child("DidorazaVodivivo.txt")), "Ada Lovelace\n");
    EXPECT_EQ(ReadFileBytes(older), "an older backup");
}

struct HeldEndCase {
    const char* name;
    int signal;
    bool saysWhere; // the program itself, on its way out, says where the note went
};

void PrintTo(const HeldEndCase& c, std::ostream* out) {
    *out << c.name;
}

class HeldRunEndTest : public ProgramOnOwnDisplay,
                       public ::testing::WithParamInterface<HeldEndCase> {};

// A note added while another program holds the notes file cannot go into it; it is on disk in a
// file of the run's own beside it as soon as it is added, so that neither a kill nor a logout
// loses it, and a logout never waits for anyone to read where it went.
TEST_P(HeldRunEndTest, ANoteAddedWhileTheFileIsHeldIsOnDiskBesideItHoweverTheRunEnds) {
    const HeldEndCase& c = GetParam();
    WriteNoteTitles(database, {"Call the plumber"});
    LockedDatabase other(database);
    const std::string errors = data.Child("stderr.txt").NativePath();

    RunningProgram program(data.Location(), std::nullopt, {}, errors);
    {
        X11Client x11;
        XTestInput input;
        unsigned long main = 0;
        ASSERT_NO_FATAL_FAILURE(AddFirstNoteWhileHeld(program, x11, input, "Half a thought", main));
        ::kill(program.Pid(), c.signal);
        if (c.saysWhere)
            ASSERT_TRUE(program.EndsWithZero(15)) << "the program waits for someone to answer";
        else
            ASSERT_TRUE(program.WaitForExit());
    }

    const std::vector<std::string> unsaved = FolderEntries(folder, "Notes.sqlite.unsaved-");
    ASSERT_EQ(unsaved.size(), 1u);
    EXPECT_EQ(QuerySql(folder.Child(unsaved[0]).NativePath(), "SELECT Title FROM Note"),
              std::vector<std::string>{"Half a thought"});
    if (c.saysWhere) {
        const std::string said = ReadFileBytes(FileLocation(errors));
        EXPECT_NE(said.find("were saved to " + QuotedText(folder.Child(unsaved[0]).NativePath())),
                  std::string::npos)
            << said;
    }
    other.Release();
    EXPECT_EQ(QuerySql(database, "SELECT Title FROM Note"),
              std::vector<std::string>{"Call the plumber"});
}

INSTANTIATE_TEST_SUITE_P(Ends, HeldRunEndTest,
                         ::testing::Values(HeldEndCase{"Killed", SIGKILL, false},
                                           HeldEndCase{"Terminated", SIGTERM, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The program that held the notes file writes to it after a held run was killed: the file is
// newer than the run's own now, and still the next start names that one, since nobody has been
// told of it.
TEST_F(SessionEndMidwayTest, TheNextStartNamesAKilledHeldRunsNotesAfterTheHolderWrote) {
    if (!data.KeepsBirthTimes())
        GTEST_SKIP() << "the file system does not keep when files were made";
    WriteNoteTitles(database, {"Call the plumber"});
    OtherConnection holder(database);
    ASSERT_EQ(holder.Run("BEGIN EXCLUSIVE"), "ok");
    {
        RunningProgram program(data.Location());
        X11Client x11;
        XTestInput input;
        unsigned long main = 0;
        ASSERT_NO_FATAL_FAILURE(AddFirstNoteWhileHeld(program, x11, input, "Half a thought", main));
        ::kill(program.Pid(), SIGKILL);
        ASSERT_TRUE(program.WaitForExit());
    }
    ASSERT_EQ(holder.Run("INSERT INTO Note (Title) VALUES ('From the holder')"), "ok");
    ASSERT_EQ(holder.Run("COMMIT"), "ok");
    holder.Close();
    const std::vector<std::string> unsaved = FolderEntries(folder, "Notes.sqlite.unsaved-");
    ASSERT_EQ(unsaved.size(), 1u);

    const std::string errors = data.Child("stderr.txt").NativePath();
    RunningProgram program(data.Location(), std::nullopt, {}, errors);
    {
        X11Client x11;
        ASSERT_TRUE(program.WaitForShownWindows(x11, 1)) << "the start says nothing";
        ::kill(program.Pid(), SIGTERM);
        ASSERT_TRUE(program.EndsWithZero());
    }
    const std::string said = ReadFileBytes(FileLocation(errors));
    EXPECT_NE(said.find(QuotedText(folder.Child(unsaved[0]).NativePath())), std::string::npos)
        << said;
    EXPECT_EQ(QuerySql(database, "SELECT Title FROM Note"),
              (std::vector<std::string>{"Call the plumber", "From the holder"}));
}

// A crash in a held run loses no more than the command in flight: killed while it writes the
// second note beside the held file (at the rename that would put it in place), the first note is
// there, and the notes file is as it was.
TEST_F(SessionEndMidwayTest, AKillWhileAHeldRunWritesLosesOnlyThatCommand) {
    WriteNoteTitles(database, {"Call the plumber"});
    LockedDatabase other(database);

    RunningProgram program(data.Location(), std::nullopt, {}, std::nullopt,
                           {"strace", "-f", "-qq", "-o", "/dev/null", "-e",
                            "trace=rename,renameat,renameat2", "-e",
                            "inject=rename,renameat,renameat2:signal=KILL:when=2"});
    {
        X11Client x11;
        XTestInput input;
        unsigned long main = 0;
        ASSERT_NO_FATAL_FAILURE(AddFirstNoteWhileHeld(program, x11, input, "First thought", main));
        AddNote(program, x11, input, main, "Second thought");
        const std::optional<int> status = program.WaitForExit();
        ASSERT_TRUE(status && WIFSIGNALED(*status)) << "not killed at the second write";
    }

    const std::vector<std::string> unsaved = FolderEntries(folder, "Notes.sqlite.unsaved-");
    ASSERT_EQ(unsaved.size(), 1u);
    EXPECT_EQ(QuerySql(folder.Child(unsaved[0]).NativePath(), "SELECT Title FROM Note"),
              std::vector<std::string>{"First thought"});
    other.Release();
    EXPECT_EQ(QuerySql(database, "SELECT Title FROM Note"),
              std::vector<std::string>{"Call the plumber"});
}

struct StartMessageCase {
    const char* name;
    // Leaves the data folder so that start-up shows a message while it loads the notes.
    std::function<void(const FileLocation& folder, const std::string& database)> prepare;
};

void PrintTo(const StartMessageCase& c, std::ostream* out) {
    *out << c.name;
}

// A run of the program on a display and a session bus of its own, both ended by a logout.
class LogoutDuringAStartUpMessageTest : public ::testing::TestWithParam<StartMessageCase> {};

// A logout takes the session bus, then the display, away while a start-up message is open, before
// start-up has put the saved name into the name field: a name the user never saw is no name to
// write over the saved one. How far start-up gets between the two depends on the moment the
// display goes, so the logout comes at a few moments after the bus has gone.
TEST_P(LogoutDuringAStartUpMessageTest, TheSavedNameIsKeptByteForByte) {
    // The accessibility bus the toolkit would start on the test's session bus can outlive a bus
    // taken away at once, and would hold the test's output open after the test has ended.
    ScopedEnvironment noAccessibilityBus{"NO_AT_BRIDGE", "1"};
    for (int pause : {0, 5, 10, 20, 40}) {
        SCOPED_TRACE("the display going " + std::to_string(pause) + " ms after the bus");
        auto display = std::make_unique<PrivateDisplay>();
        auto bus = std::make_unique<PrivateSessionBus>();
        ASSERT_FALSE(display->Name().empty()) << "no display of the test's own";
        ASSERT_FALSE(bus->Address().empty()) << "dbus-daemon did not start";
        display->MakeDefault();
        TempFolder data;
        const FileLocation folder = RunningProgram::MakeDataFolder(data.Location());
        GetParam().prepare(folder, folder.Child("Notes.sqlite").NativePath());
        const FileLocation settings = folder.Child("DidorazaVodivivo.txt");
        WriteFileBytes(settings, "Jane Q. Public\n");

        RunningProgram program(data.Location(), bus->Address());
        {
            X11Client x11;
            ASSERT_TRUE(program.WaitForShownWindows(x11, 1)) << "no start-up message";
            EXPECT_EQ(x11.FindShownWindow(program.Pid(), "Brevant Varozora"), 0ul)
                << "the main window is made after the message";
        }

        bus.reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        display.reset();
        EXPECT_TRUE(program.WaitForExit()) << "the program did not end";
        EXPECT_EQ(ReadFileBytes(settings), "Jane Q. Public\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, LogoutDuringAStartUpMessageTest,
    ::testing::Values(
        StartMessageCase{"DamagedNotesMovedAside",
                         [](const FileLocation&, const std::string& database) {
                             WriteFileBytes(FileLocation(database), std::string(8192, 'x'));
                         }},
        StartMessageCase{"ValuesThatAreNotWholeNumbers",
                         [](const FileLocation&, const std::string& database) {
                             WriteNoteTitles(database, {"Call the plumber"});
                             RunSql(database, "UPDATE Note SET Priority = 2.5");
                         }},
        StartMessageCase{"EarlierNotesSetAside",
                         [](const FileLocation& folder, const std::string&) {
                             WriteFileBytes(folder.Child("Notes.sqlite.unreadable-20261212-080000"),
                                            "bytes");
                         }}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Ends, SessionEndTest,
                         ::testing::Values(EndCase{"Terminate", SIGTERM}, EndCase{"HangUp", SIGHUP},
                                           EndCase{"Interrupt", SIGINT}, EndCase{"DisplayGone", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
