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

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

// A start on a data folder that cannot be locked itself (mode 0300: written, not opened), as the
// user finds things after `su`: no session bus the user can reach, and a runtime folder (or none)
// and a cache folder the user cannot write. The copies run as an ordinary user on a display of the
// test's own; the test keeps its own user to make the places that user cannot write.
class SingleInstanceWithoutLockPlacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(display.Name().empty()) << "no display of the test's own";
        display.MakeDefault();
        x11.emplace();
        if (!user)
            GTEST_SKIP() << "running as root with no ordinary user to become";
        ::chmod(world.Location().NativePath().c_str(), 0755);
        home.CreateAsFolder(0700);
        home.Child("runtime").CreateAsFolder(0700);
        folder = RunningProgram::MakeDataFolder(home);
        WriteNoteTitles(database(), {"Call the plumber"});
        for (const char* name : {"runtime", "cache", "closed"})
            world.Child(name).CreateAsFolder(0555);
        // Like /tmp: anyone may make a name in it, and only its owner remove it.
        temporary.CreateAsFolder(0700);
        ::chmod(temporary.NativePath().c_str(), 01777);
        ::chmod(folder.NativePath().c_str(), 0300);
    }

    std::string database() const { return folder.Child("Notes.sqlite").NativePath(); }

    // The folder named for the user that the program makes itself in the temporary folder.
    FileLocation PrivatePlace() const {
        return temporary.Child("com.BrevantSoftware.Varozora-" + std::to_string(*user));
    }

    // A copy with this temporary folder and the test's runtime folder, unless `environment`
    // says otherwise.
    std::unique_ptr<RunningProgram> Start(const std::string& temporaryFolder,
                                          RunningProgram::Environment environment = {},
                                          const std::optional<std::string>& errorFile = {}) {
        environment.insert(environment.begin(),
                           {{"HOME", home.NativePath()},
                            {"XDG_CACHE_HOME", world.Child("cache").NativePath()},
                            {"TMPDIR", temporaryFolder}});
        return std::make_unique<RunningProgram>(
            home, "unix:path=" + world.Child("no-bus").NativePath(), environment, errorFile,
            std::vector<std::string>{}, home);
    }

    // Dismisses the message boxes the program shows on its own, one after the other, until its
    // main window comes; answers how many there were, or nothing when the program ended (or
    // stalled) before showing its main window.
    std::optional<int> MessagesBeforeTheMainWindow(RunningProgram& program) {
        using Clock = std::chrono::steady_clock;
        const auto shows = [&](unsigned long window) {
            const std::vector<unsigned long> shown = x11->ShownWindows(program.Pid());
            return std::find(shown.begin(), shown.end(), window) != shown.end();
        };
        int messages = 0;
        for (auto end = Clock::now() + std::chrono::seconds(30); Clock::now() < end;) {
            const std::vector<unsigned long> shown = x11->ShownWindows(program.Pid());
            int code = 0;
            if (shown.empty()) {
                if (program.Ended(1, code))
                    return std::nullopt;
            } else if (x11->Title(shown.front()) == "Brevant Varozora") {
                return messages;
            } else {
                x11->SendDeleteWindow(shown.front());
                ++messages;
                while (shows(shown.front()) && Clock::now() < end)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        return std::nullopt;
    }

    PrivateDisplay display;
    std::optional<X11Client> x11;
    const std::optional<uid_t> user = OrdinaryUserId();
    TempFolder world;
    const FileLocation home = world.Child("home");
    const FileLocation temporary = world.Child("tmp");
    FileLocation folder{""};
};

struct RuntimeCase {
    const char* name;
    std::optional<std::string> runtime; // under the test's folder; nothing for unset
};

void PrintTo(const RuntimeCase& c, std::ostream* out) {
    *out << c.name;
}

class SingleInstanceInTheTemporaryFolderTest : public SingleInstanceWithoutLockPlacesTest,
                                               public ::testing::WithParamInterface<RuntimeCase> {};

// Neither the data folder, the runtime folder nor the cache folder can hold the lock: a private
// folder of the user's own in the temporary folder does, and a second start closes, having written
// nothing, instead of running as a second copy that would write its notes over the first one's.
TEST_P(SingleInstanceInTheTemporaryFolderTest, ASecondStartClosesAndTheFirstRunsOn) {
    const std::optional<std::string>& runtime = GetParam().runtime;
    ScopedEnvironment runtimeFolder{
        "XDG_RUNTIME_DIR",
        runtime ? std::optional<std::string>(world.Child(*runtime).NativePath()) : std::nullopt};
    auto first = Start(temporary.NativePath());
    ASSERT_TRUE(MessagesBeforeTheMainWindow(*first)) << "the first copy's main window";

    auto second = Start(temporary.NativePath());
    EXPECT_EQ(MessagesBeforeTheMainWindow(*second), std::nullopt) << "a second main window";
    EXPECT_TRUE(second->EndsWithZero());
    EXPECT_NE(x11->FindShownWindow(first->Pid(), "Brevant Varozora"), 0ul)
        << "the first copy runs on";
    EXPECT_EQ(QuerySql(database(), "SELECT Title FROM Note"),
              std::vector<std::string>{"Call the plumber"});

    struct stat place;
    ASSERT_EQ(::lstat(PrivatePlace().NativePath().c_str(), &place), 0);
    EXPECT_TRUE(S_ISDIR(place.st_mode));
    EXPECT_EQ(place.st_mode & 07777, 0700u);
    EXPECT_EQ(place.st_uid, *user);
}

INSTANTIATE_TEST_SUITE_P(, SingleInstanceInTheTemporaryFolderTest,
                         ::testing::Values(RuntimeCase{"RuntimeFolderOfAnotherUser", "runtime"},
                                           RuntimeCase{"NoRuntimeFolder", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// A signal (a logout) while a second start says that a copy already runs ends it at once, its
// words on the standard error stream, as every quit caused by a signal does.
TEST_F(SingleInstanceWithoutLockPlacesTest, ASignalWhileASecondStartSaysSoEndsItWithZero) {
    auto first = Start(temporary.NativePath());
    ASSERT_TRUE(MessagesBeforeTheMainWindow(*first)) << "the first copy's main window";

    const std::string errors = world.Child("stderr.txt").NativePath();
    auto second = Start(temporary.NativePath(), {}, errors);
    ASSERT_TRUE(second->WaitForShownWindows(*x11, 1)) << "no word that a copy runs";
    ::kill(second->Pid(), SIGTERM);
    EXPECT_TRUE(second->EndsWithZero(10));
    const std::string said = ReadFileBytes(FileLocation(errors));
    EXPECT_NE(said.find("Brevant Varozora is already running"), std::string::npos) << said;
    EXPECT_NE(x11->FindShownWindow(first->Pid(), "Brevant Varozora"), 0ul)
        << "the first copy runs on";
}

// One copy started from the desktop, whose runtime folder holds its lock, and one started after
// `su`, whose runtime folder is another user's: they meet in the places they share.
TEST_F(SingleInstanceWithoutLockPlacesTest, ACopyStartedAfterSuMeetsTheOneStartedFromTheDesktop) {
    ScopedEnvironment runtimeFolder{"XDG_RUNTIME_DIR", world.Child("runtime").NativePath()};
    auto desktop =
        Start(temporary.NativePath(), {{"XDG_RUNTIME_DIR", home.Child("runtime").NativePath()}});
    ASSERT_TRUE(MessagesBeforeTheMainWindow(*desktop)) << "the first copy's main window";

    auto afterSu = Start(temporary.NativePath());
    EXPECT_EQ(MessagesBeforeTheMainWindow(*afterSu), std::nullopt) << "a second main window";
    EXPECT_TRUE(afterSu->EndsWithZero());
}

struct TakenPlaceCase {
    const char* name;
    // Puts something at the private place's name before the program starts, as another user could.
    std::function<void(const FileLocation& place, uid_t user)> make;
    bool needsAnotherUser;
};

void PrintTo(const TakenPlaceCase& c, std::ostream* out) {
    *out << c.name;
}

class SingleInstanceWithNoPlaceTest : public SingleInstanceWithoutLockPlacesTest,
                                      public ::testing::WithParamInterface<TakenPlaceCase> {};

// When nothing can hold the lock, or the name of the private folder is taken by something the
// program cannot trust, every start says that a second copy cannot be ruled out (one message more
// than a start that could lock): never two copies without a word. Nothing is made through what
// was found there.
TEST_P(SingleInstanceWithNoPlaceTest, EveryStartSaysASecondCopyCannotBeRuledOut) {
    const TakenPlaceCase& c = GetParam();
    if (c.needsAnotherUser && ::geteuid() != 0)
        GTEST_SKIP() << "only root can leave a folder of another user's";
    ScopedEnvironment runtimeFolder{"XDG_RUNTIME_DIR", world.Child("runtime").NativePath()};
    // A private folder of the user's own, which the link could lead the program into.
    const FileLocation elsewhere = world.Child("elsewhere");
    elsewhere.CreateAsFolder(0700);
    ::chown(elsewhere.NativePath().c_str(), *user, -1);
    if (c.make)
        c.make(PrivatePlace(), *user);
    const std::string temporaryFolder =
        c.make ? temporary.NativePath() : world.Child("closed").NativePath();

    // The same start with a runtime folder of the user's own, which holds the lock.
    auto locked = Start(temporaryFolder, {{"XDG_RUNTIME_DIR", home.Child("runtime").NativePath()}});
    const std::optional<int> usual = MessagesBeforeTheMainWindow(*locked);
    ASSERT_TRUE(usual);
    locked.reset();

    auto first = Start(temporaryFolder);
    EXPECT_EQ(MessagesBeforeTheMainWindow(*first), *usual + 1);
    auto second = Start(temporaryFolder);
    EXPECT_EQ(MessagesBeforeTheMainWindow(*second), *usual + 1);
    EXPECT_TRUE(FolderEntries(elsewhere).empty()) << "nothing was made through a link";
}

INSTANTIATE_TEST_SUITE_P(
    , SingleInstanceWithNoPlaceTest,
    ::testing::Values(
        TakenPlaceCase{"TemporaryFolderNotWritable", nullptr, false},
        TakenPlaceCase{"SymbolicLink",
                       [](const FileLocation& place, uid_t user) {
                           ::symlink("../elsewhere", place.NativePath().c_str());
                           ::lchown(place.NativePath().c_str(), user, -1);
                       },
                       false},
        TakenPlaceCase{"FolderOthersMayWriteIn",
                       [](const FileLocation& place, uid_t user) {
                           place.CreateAsFolder(0700);
                           ::chmod(place.NativePath().c_str(), 0777);
                           ::chown(place.NativePath().c_str(), user, -1);
                       },
                       false},
        TakenPlaceCase{"FolderOfAnotherUser",
                       [](const FileLocation& place, uid_t) { place.CreateAsFolder(0700); }, true},
        TakenPlaceCase{"File",
                       [](const FileLocation& place, uid_t user) {
                           WriteFileBytes(place, "");
                           ::chown(place.NativePath().c_str(), user, -1);
                       },
                       false}),
    [](const auto& info) { return std::string(info.param.name); });

// The cache and temporary folders of the test's own, named before GTK starts (GLib reads them
// once, when first asked), beside the data home; neither can be written.
struct LockPlacesOfTheTest {
    LockPlacesOfTheTest() {
        for (const char* name : {"cache", "tmp"})
            data.Child(name).CreateAsFolder(0555);
    }

    TempFolder data;
    ScopedEnvironment cache{"XDG_CACHE_HOME", data.Child("cache").NativePath()};
    ScopedEnvironment temporary{"TMPDIR", data.Child("tmp").NativePath()};
};

class SingleInstanceWithoutBusTest : protected LockPlacesOfTheTest, public GtkTest {
protected:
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
    const FileLocation otherHome = data.Child("other");
    otherHome.CreateAsFolder(0700);
    const FileLocation otherFolder = RunningProgram::MakeDataFolder(otherHome);
    for (const FileLocation& each : {folder, otherFolder})
        ::chmod(each.NativePath().c_str(), 0300);
    if (!BecomeOrdinaryUser(data.Location()))
        GTEST_SKIP() << "running as root with no ordinary user to become";

    EXPECT_TRUE(_ClaimDataFolder());
    EXPECT_FALSE(_ClaimDataFolder()) << "a second copy on the same folder";
    EXPECT_EQ(dialogs.Messages.size(), 1u);
    ScopedEnvironment otherData{"XDG_DATA_HOME", otherHome.NativePath()};
    EXPECT_TRUE(_ClaimDataFolder()) << "a copy on another data folder runs";
    EXPECT_EQ(dialogs.Messages.size(), 1u);
    for (const FileLocation& each : {folder, otherFolder})
        ::chmod(each.NativePath().c_str(), 0700);
}

// Nothing can hold the lock: the data folder cannot be opened, and neither the runtime, the cache
// nor the temporary folder can be written. Every start says so and goes on: the user is never
// left with two copies unawares.
TEST_F(SingleInstanceWithoutBusTest, WithNowhereToLockEveryStartSaysASecondCopyCannotBeRuledOut) {
    ScriptedDialogs& dialogs = ScriptedDialogs::Install();
    const FileLocation folder = DataFolderIn(data);
    const FileLocation runtime = data.Child("runtime");
    runtime.CreateAsFolder(0555);
    ScopedEnvironment runtimeFolder{"XDG_RUNTIME_DIR", runtime.NativePath()};
    ::chmod(folder.NativePath().c_str(), 0300);
    if (!BecomeOrdinaryUser(data.Location()))
        GTEST_SKIP() << "running as root with no ordinary user to become";

    EXPECT_TRUE(_ClaimDataFolder());
    EXPECT_TRUE(_ClaimDataFolder());
    const std::string message =
        "Brevant Varozora cannot rule out that another copy of it is already working with the "
        "notes in \u201C" +
        folder.NativePath() +
        "\u201D: no lock for that folder could be taken. Two copies would write over each "
        "other\u2019s notes; if another copy is open, close this one.";
    EXPECT_EQ(dialogs.Messages, (std::vector<std::string>{message, message}));
    ::chmod(folder.NativePath().c_str(), 0700);
}

} // namespace
