/*
 * Drives the program's two-stage start-up against a scratch data folder: the early stage runs
 * first, then the late stage runs inside the application's opening event. Each test seeds the
 * folder with a notes database, a settings file, leftover or linked files, or changed permissions,
 * and then calls Start. It then checks what the main notes window lists and shows, and which
 * messages the scripted dialogs collected. Shut-down cases also close the window, run the event
 * loop until it returns, and read back what was written to disk.
 */
#include "app/App.h"
#include "app/Startup.h"
#include "platform/menus/MenuActions.h"
#include "platform/menus/MenuEntry.h"
#include "platform/system/Text.h"
#include "store/NoteStore.h"
#include "support/DataHomeTest.h"
#include "support/OrdinaryUser.h"
#include "support/ScriptedDialogs.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"
#include "ui/MainMenuBar.h"
#include "ui/NotesWindow.h"

#include <cerrno>
#include <cstring>
#include <gdk/gdkkeysyms.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fixture that adds a seeded notes database and a start helper on top of the data-folder base,
// which supplies Folder, data and dialogs.
class StartupTest : public DataHomeTest {
protected:
    // Creates the data folder and a Notes.sqlite holding the note table plus two rows titled first
    // and second, which the tests later expect in that order in the list.
    void PrepareNotes() {
        MakeFolder();
        RunSql(Folder().Child("Notes.sqlite").NativePath(),
               std::string(NoteStore::CreateTableSql) +
                   ";INSERT INTO Note (Priority, Category, Title, Stage, Varozora) VALUES "
                   "(3, 2, 'first', 1, 45), (1, 0, 'second', 0, 0);");
    }

    // Runs start-up up to the event loop; answers the main window as it stood when the late
    // start-up began (null when the opening event had not made it).
    NotesWindow* Start() {
        // The late stage is handed to Open as its opening callback, so the Find just before it
        // sees only a window that the early stage or the opening event has already made.
        _EarlyStartup();
        NotesWindow* early = nullptr;
        App::Instance().Open([&] {
            early = Window::Find<NotesWindow>();
            _LateStartup();
        });
        return early;
    }
};

// One settings scenario: the file content (nullopt means no file is written at all), whether the
// window must already exist when the late stage begins, and the text the name field must show.
struct SettingsCase {
    const char* name;
    std::optional<std::string> settings;
    bool madeDuringOpening;
    const char* shownName;
};

// Lets gtest print each case by its name instead of dumping the struct's bytes.
void PrintTo(const SettingsCase& c, std::ostream* out) {
    *out << c.name;
}

// Start-up runs once per process, and each test has a process of its own.
class StartupOrderTest : public StartupTest, public ::testing::WithParamInterface<SettingsCase> {};

// Whatever the settings hold, the window found after start-up must be visible, list both seeded
// notes in insertion order and have shown no message.
TEST_P(StartupOrderTest, SettingsDecideWhenTheMainWindowIsMadeButNotesAlwaysComeFirst) {
    const SettingsCase& c = GetParam();
    PrepareNotes();
    // Only a case with a value writes the file, so EmptyFile makes a zero-byte file while NoFile
    // leaves the path absent.
    if (c.settings)
        WriteFileBytes(Folder().Child("DidorazaVodivivo.txt"), *c.settings);
    NotesWindow* early = Start();
    NotesWindow* main = Window::Find<NotesWindow>();
    ASSERT_NE(main, nullptr);
    // Only content with a line in it leads the settings reader to make the window during opening;
    // the same window must then be found again afterwards.
    if (c.madeDuringOpening)
        EXPECT_EQ(early, main) << "made by the settings reader, found again afterwards";
    else
        EXPECT_EQ(early, nullptr);
    EXPECT_TRUE(main->get_visible());
    ASSERT_EQ(main->NotesList().RowCount(), 2);
    EXPECT_EQ(main->NotesList().CellText(0, 1), "first");
    EXPECT_EQ(main->NotesList().CellText(1, 1), "second");
    EXPECT_EQ(main->txtName().get_text(), c.shownName);
    EXPECT_TRUE(dialogs->Messages.empty());
}

// Name shows that only the first line is used, with its surrounding spaces trimmed. BlankLine
// shows that a line of spaces still makes the window early but leaves the field empty. An empty
// file or no file leaves the window to the late stage. The last lambda names each instance after
// its case.
INSTANTIATE_TEST_SUITE_P(
    Settings, StartupOrderTest,
    ::testing::Values(SettingsCase{"Name", std::string("  Jane Doe  \nsecond line\n"), true,
                                   "Jane Doe"},
                      SettingsCase{"BlankLine", std::string("   \n"), true, ""},
                      SettingsCase{"EmptyFile", std::string(), false, ""},
                      SettingsCase{"NoFile", std::nullopt, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// With no data folder at all, start-up creates the folder but no database. Closing the window sets
// Quitting and the loop returns 0. The close leaves a database holding only the empty Note table,
// and a settings file holding a single newline for the empty name.
TEST_F(StartupTest, FirstRunMakesTheFoldersAndClosingWritesBothFiles) {
    Start();
    EXPECT_TRUE(Folder().IsFolder());
    NotesWindow& window = *Window::Find<NotesWindow>();
    EXPECT_EQ(window.NotesList().RowCount(), 0);
    EXPECT_FALSE(Folder().Child("Notes.sqlite").Exists());

    CloseWindow(window);
    EXPECT_TRUE(App::Instance().Quitting());
    EXPECT_EQ(App::Instance().RunEventLoop(), 0);
    const std::string database = Folder().Child("Notes.sqlite").NativePath();
    EXPECT_EQ(QuerySql(database, "SELECT name FROM sqlite_master"),
              std::vector<std::string>{"Note"});
    EXPECT_TRUE(QuerySql(database, "SELECT * FROM Note").empty());
    EXPECT_EQ(ReadFileBytes(Folder().Child("DidorazaVodivivo.txt")), "\n");
    EXPECT_TRUE(dialogs->Messages.empty());
}

// The settings path is made a folder, so reading fails at start. The name is then changed, so a
// settings write is attempted at close. The test expects exactly two messages: the read error
// first, then one starting with the notes-saving prefix. The database must still hold the appended
// note after the two seeded ones, and the loop must return 0.
TEST_F(StartupTest, AFailedShutDownStepLetsTheOthersRunAndStillQuitsWithZero) {
    PrepareNotes();
    // A folder where the settings file belongs: the settings cannot be written.
    Folder().Child("DidorazaVodivivo.txt").CreateAsFolder();
    Start();
    NotesWindow& window = *Window::Find<NotesWindow>();
    // Appends a blank note so the close has something new to store; it comes back from the
    // database titled Untitled.
    App::Instance().Notes.Append(std::make_shared<Note>());
    // A name the user typed: settings that could not be read are written only then.
    window.txtName().set_text("Ada Lovelace");

    CloseWindow(window);
    EXPECT_EQ(App::Instance().RunEventLoop(), 0);
    ASSERT_EQ(dialogs->Messages.size(), 2u);
    // rfind with a start position of 0 only matches at the front, so comparing its result with 0
    // is a prefix check.
    EXPECT_EQ(dialogs->Messages[0].rfind("Error reading settings: ", 0), 0u)
        << dialogs->Messages[0];
    EXPECT_EQ(dialogs->Messages[1].rfind("Error saving notes: ", 0), 0u) << dialogs->Messages[1];
    EXPECT_EQ(QuerySql(Folder().Child("Notes.sqlite").NativePath(), "SELECT Title FROM Note"),
              (std::vector<std::string>{"first", "second", "Untitled"}));
}

// After start, the notes file is replaced by a dangling link whose target folder does not exist.
// The close's single message must name the link's target, quoted, with the system text for ENOENT.
TEST_F(StartupTest, AClosingThatCannotRewriteTheNotesNamesTheNotesFileNotItsHiddenCopy) {
    PrepareNotes();
    Start();
    NotesWindow& window = *Window::Find<NotesWindow>();
    // The notes file is by now a link into a folder that has gone, as on a disk unplugged.
    const FileLocation gone = data.Child("unplugged").Child("Notes.sqlite");
    const std::string notes = Folder().Child("Notes.sqlite").NativePath();
    ASSERT_EQ(::unlink(notes.c_str()), 0);
    ASSERT_EQ(::symlink(gone.NativePath().c_str(), notes.c_str()), 0);

    CloseWindow(window);
    EXPECT_EQ(App::Instance().RunEventLoop(), 0);
    EXPECT_EQ(dialogs->Messages, std::vector<std::string>{
                                     "Could not overwrite Notes.sqlite: cannot write " +
                                     QuotedText(gone.NativePath()) + ": " + std::strerror(ENOENT)});
}

// Two .brevant- names, one with a -journal ending, and a dotted settings name with a six-character
// suffix must all be removed at start. A visible backup, a dotted notes name with another suffix
// and an unrelated text file must stay. The two seeded notes must still load, with no message.
TEST_F(StartupTest, StartUpRemovesWhatInterruptedWritesLeftButNothingOfTheUsers) {
    PrepareNotes();
    for (const char* name : {".Notes.sqlite.brevant-AbC123", ".Notes.sqlite.brevant-AbC123-journal",
                             ".DidorazaVodivivo.txt.xY12z9", "Notes.sqlite.backup1",
                             ".Notes.sqlite.mine", "notes.txt"})
        WriteFileBytes(Folder().Child(name), "bytes");
    Start();
    EXPECT_EQ(FolderEntries(Folder()),
              (std::vector<std::string>{".Notes.sqlite.mine", "Notes.sqlite",
                                        "Notes.sqlite.backup1", "notes.txt"}));
    EXPECT_EQ(Window::Find<NotesWindow>()->NotesList().RowCount(), 2);
    EXPECT_TRUE(dialogs->Messages.empty());
}

// Settings the user cannot read: the name field never showed the stored name, so the close
// leaves the file as it is.
TEST_F(StartupTest, SettingsThatCouldNotBeReadAreLeftAsTheyAre) {
    // Mode 0 only blocks a process that is not root, hence the switch to an ordinary user; the
    // test is skipped when no such user can be taken.
    PrepareNotes();
    const FileLocation settings = Folder().Child("DidorazaVodivivo.txt");
    WriteFileBytes(settings, "Jane Q. Public\n");
    ::chmod(settings.NativePath().c_str(), 0);
    if (!BecomeOrdinaryUser(data.Location()))
        GTEST_SKIP() << "running as root with no ordinary user to become";
    Start();
    ASSERT_EQ(dialogs->Messages.size(), 1u);
    EXPECT_EQ(dialogs->Messages[0].rfind("Error reading settings: ", 0), 0u)
        << dialogs->Messages[0];

    CloseWindow(*Window::Find<NotesWindow>());
    EXPECT_EQ(App::Instance().RunEventLoop(), 0);
    // Still one message after the close, so no write was attempted on the unreadable settings.
    EXPECT_EQ(dialogs->Messages.size(), 1u);
    ::chmod(settings.NativePath().c_str(), 0600);
    EXPECT_EQ(ReadFileBytes(settings), "Jane Q. Public\n");
}

// A data folder the program cannot search hides both files: the start says so, with the
// system's reason, and neither file is written over when the program closes.
TEST_F(StartupTest, ADataFolderThatCannotBeSearchedIsReportedAndLeftAsItIs) {
    PrepareNotes();
    const FileLocation settings = Folder().Child("DidorazaVodivivo.txt");
    WriteFileBytes(settings, "Jane Q. Public\n");
    ::chmod(Folder().NativePath().c_str(), 0600);
    if (!BecomeOrdinaryUser(data.Location()))
        GTEST_SKIP() << "running as root with no ordinary user to become";
    Start();
    ASSERT_FALSE(dialogs->Messages.empty());
    const std::string& message = dialogs->Messages[0];
    EXPECT_NE(message.find(Folder().NativePath()), std::string::npos) << message;
    EXPECT_NE(message.find(std::strerror(EACCES)), std::string::npos) << message;
    EXPECT_EQ(dialogs->Messages.size(), 1u);
    EXPECT_EQ(Window::Find<NotesWindow>()->NotesList().RowCount(), 0);

    // The folder opens to the program again before the close, which reads the notes first
    // instead of writing an empty list over them.
    ::chmod(Folder().NativePath().c_str(), 0700);
    CloseWindow(*Window::Find<NotesWindow>());
    EXPECT_EQ(App::Instance().RunEventLoop(), 0);
    EXPECT_EQ(QuerySql(Folder().Child("Notes.sqlite").NativePath(), "SELECT Title FROM Note"),
              (std::vector<std::string>{"first", "second"}));
    // The settings file must also survive the close byte for byte.
    EXPECT_EQ(ReadFileBytes(settings), "Jane Q. Public\n");
}

// The told field says whether start-up must show one message naming the newest set-aside file.
struct SetAsideCase {
    const char* name;
    std::string notes; // the notes file: empty for none, else SQL run on it
    bool told;
};

void PrintTo(const SetAsideCase& c, std::ostream* out) {
    *out << c.name;
}

class StartupAfterAMoveAsideTest : public StartupTest,
                                   public ::testing::WithParamInterface<SetAsideCase> {};

// A run cut short after moving the notes aside (a kill, a logout) never said where they went:
// the next start that finds no notes names the newest file set aside.
TEST_P(StartupAfterAMoveAsideTest, AStartWithNoNotesNamesTheNewestFileSetAside) {
    // Seeds several set-aside names: an older unreadable one, an unsaved one, the newest, its
    // -journal and a name whose suffix carries an extra letter. Only the newest must be quoted, by
    // its full path, in the message.
    const SetAsideCase& c = GetParam();
    MakeFolder();
    const std::string newest = "Notes.sqlite.unreadable-20261212-080000-2";
    for (const std::string& name : std::vector<std::string>{
             "Notes.sqlite.unreadable-20261101-101010", "Notes.sqlite.unsaved-20261212-080000",
             newest, newest + "-journal", "Notes.sqlite.unreadable-20261212-080000-2x"})
        WriteFileBytes(Folder().Child(name), "bytes");
    if (!c.notes.empty())
        RunSql(Folder().Child("Notes.sqlite").NativePath(), c.notes);
    Start();
    if (!c.told) {
        // The streamed Messages[0] is only evaluated when the expectation fails, that is when the
        // vector is not empty.
        EXPECT_TRUE(dialogs->Messages.empty()) << dialogs->Messages[0];
        return;
    }
    ASSERT_EQ(dialogs->Messages.size(), 1u);
    EXPECT_NE(dialogs->Messages[0].find(QuotedText(Folder().Child(newest).NativePath())),
              std::string::npos)
        << dialogs->Messages[0];
}

// A missing file and an empty note table both count as having no notes and get the message; a file
// holding a row does not.
INSTANTIATE_TEST_SUITE_P(Notes, StartupAfterAMoveAsideTest,
                         ::testing::Values(SetAsideCase{"NoNotesFile", "", true},
                                           SetAsideCase{"AnEmptyOneJustBegun", NoteTableSql, true},
                                           SetAsideCase{
                                               "NotesInTheFile",
                                               std::string(NoteTableSql) +
                                                   " INSERT INTO Note (Title) VALUES ('a')",
                                               false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Files that are symbolic links are written beside the files they name: what a kill left there
// goes at the next start like what it leaves in the data folder, and nothing else does.
TEST_F(StartupTest, WhatInterruptedWritesLeftBesideALinkedFileIsRemoved) {
    // Both data files are links into another folder, and cleaning happens beside the targets. The
    // removed names are a dot, the target's name, .brevant- and six characters (plus its -journal)
    // for both linked files. Kept are a name for another file, a name without .brevant-, a
    // five-character suffix and a name without the leading dot.
    TempFolder elsewhere;
    MakeFolder();
    WriteNoteTitles(elsewhere.Child("kept.sqlite").NativePath(), {"first"});
    WriteFileBytes(elsewhere.Child("name.txt"), "Jane Q. Public\n");
    ASSERT_EQ(::symlink(elsewhere.Child("kept.sqlite").NativePath().c_str(),
                        Folder().Child("Notes.sqlite").NativePath().c_str()),
              0);
    ASSERT_EQ(::symlink(elsewhere.Child("name.txt").NativePath().c_str(),
                        Folder().Child("DidorazaVodivivo.txt").NativePath().c_str()),
              0);
    for (const char* name :
         {".kept.sqlite.brevant-AbC123", ".kept.sqlite.brevant-AbC123-journal",
          ".name.txt.brevant-xY12z9", ".other.sqlite.brevant-AbC123", ".kept.sqlite.xY12z9",
          ".kept.sqlite.brevant-AbC12", "kept.sqlite.brevant-AbC123"})
        WriteFileBytes(elsewhere.Child(name), "bytes");
    Start();
    EXPECT_EQ(FolderEntries(elsewhere.Location()),
              (std::vector<std::string>{".kept.sqlite.brevant-AbC12", ".kept.sqlite.xY12z9",
                                        ".other.sqlite.brevant-AbC123", "kept.sqlite",
                                        "kept.sqlite.brevant-AbC123", "name.txt"}));
    // The one note written through the link, titled first, is the one listed.
    EXPECT_EQ(Window::Find<NotesWindow>()->NotesList().RowCount(), 1);
    EXPECT_TRUE(dialogs->Messages.empty());
}

// A name from another tool: Latin-1, and longer than a one-line field holds.
const std::string ForeignName = "Jos\xE9 " + std::string(70000, 'a');

// The stored name holds a Latin-1 byte and 70000 letters after it. The field shows it with that
// byte replaced by U+FFFD and cut shorter than the original. Since the user did not edit it, the
// close writes back the original bytes: leading spaces trimmed, only the first line kept, and a
// newline appended.
TEST_F(StartupTest, ANameTheFieldCannotShowIsShownMendedAndWrittenBackAsItWas) {
    PrepareNotes();
    WriteFileBytes(Folder().Child("DidorazaVodivivo.txt"), "  " + ForeignName + "\nmore\n");
    Start();
    NotesWindow& window = *Window::Find<NotesWindow>();
    const std::string shown = window.txtName().get_text();
    EXPECT_EQ(shown.rfind("Jos\uFFFD aaa", 0), 0u) << shown.substr(0, 20);
    EXPECT_LT(shown.size(), ForeignName.size() + 2) << "the field holds fewer characters";

    CloseWindow(window);
    EXPECT_EQ(App::Instance().RunEventLoop(), 0);
    EXPECT_EQ(ReadFileBytes(Folder().Child("DidorazaVodivivo.txt")), ForeignName + "\n");
    EXPECT_TRUE(dialogs->Messages.empty());
}

// Once the user edits the field, the close writes the field's own text, so the replacement
// character is stored as UTF-8 where the Latin-1 byte was.
TEST_F(StartupTest, ANameTheUserChangesIsWrittenAsTheFieldShowsIt) {
    PrepareNotes();
    WriteFileBytes(Folder().Child("DidorazaVodivivo.txt"), "Jos\xE9 Ruiz\n");
    Start();
    NotesWindow& window = *Window::Find<NotesWindow>();
    Gtk::Entry& name = window.txtName();
    // Focus and a cursor at the end make the Backspace delete the last letter; focus arrives
    // through the event loop, hence the wait.
    name.grab_focus();
    name.set_position(-1);
    ASSERT_TRUE(WaitUntil([&] { return name.is_focus(); }));
    PressKey(window, GDK_KEY_BackSpace);
    ASSERT_TRUE(WaitUntil([&] { return name.get_text() == "Jos\uFFFD Rui"; }));

    CloseWindow(window);
    EXPECT_EQ(App::Instance().RunEventLoop(), 0);
    EXPECT_EQ(ReadFileBytes(Folder().Child("DidorazaVodivivo.txt")), "Jos\uFFFD Rui\n");
}

// Start-up fills the version record and gives both the application and the window the one shared
// menu bar. Two File entries are hidden while the export entry stays visible.
TEST_F(StartupTest, ApplicationCarriesVersionAndTheOneMenuBar) {
    Start();
    const AppVersion& version = App::Instance().Version();
    EXPECT_EQ(version.Major, 1);
    EXPECT_EQ(version.Minor, 5);
    EXPECT_EQ(version.Patch, 1);
    EXPECT_EQ(version.NonRelease, 0);
    EXPECT_EQ(version.StageCode, 3);
    EXPECT_EQ(version.VersionText, "1.5.1.0");
    EXPECT_EQ(version.ThirdText, "");
    EXPECT_FALSE(version.RightsText.empty());

    NotesWindow& window = *Window::Find<NotesWindow>();
    EXPECT_EQ(App::Instance().MenuBar(), &MainMenuBar::Instance());
    EXPECT_EQ(window.MenuBar(), &MainMenuBar::Instance());
    for (const char* hidden : {"FilePrintReport", "FileSeparator1"})
        EXPECT_FALSE(FindMenuItem(MainMenuBar::Instance(), hidden)->Visible()) << hidden;
    EXPECT_TRUE(FindMenuItem(MainMenuBar::Instance(), "FileExportToExcel")->Visible());
}

} // namespace
