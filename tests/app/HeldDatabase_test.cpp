#include "app/App.h"
#include "app/Startup.h"
#include "platform/system/Text.h"
#include "store/BackupRestore.h"
#include "store/NoteStore.h"
#include "support/DataHomeTest.h"
#include "support/EditorScript.h"
#include "support/LockedDatabase.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"
#include "ui/EditNoteWindow.h"
#include "ui/NotesWindow.h"

#include <chrono>
#include <memory>
#include <thread>

namespace {

using Titles = std::vector<std::string>;

// A run that begins while another program holds the notes file: the load cannot read it, and
// what the user adds meanwhile must reach a file all the same. Start-up runs once per process,
// and each test has a process of its own.
class HeldDatabaseTest : public DataHomeTest {
protected:
    void SetUp() override {
        DataHomeTest::SetUp();
        MakeFolder();
        WriteNoteTitles(database, {"Stored one", "Stored two"});
        stored = ReadFileBytes(FileLocation(database));
        other = std::make_unique<LockedDatabase>(database);
        _EarlyStartup();
        App::Instance().Open(&_LateStartup);
        window = Window::Find<NotesWindow>();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(dialogs->Messages.size(), 1u) << "the start says the file is held";
        ASSERT_EQ(window->NotesList().RowCount(), 0);
    }

    // Presses Add and saves a new note of this title.
    void AddNote(const std::string& title) {
        WhenEditorShows([title](EditNoteWindow& editor) {
            editor.NoteTitleField().set_text(title);
            editor.btnSave().Press();
        });
        window->AddNoteButton().Press();
    }

    Titles ListedTitles() const {
        Titles titles;
        for (int row = 0; row < window->NotesList().RowCount(); ++row)
            titles.push_back(window->NotesList().CellText(row, 1));
        return titles;
    }

    void Close() {
        CloseWindow(*window);
        EXPECT_EQ(App::Instance().RunEventLoop(), 0);
    }

    const std::string database = Folder().Child("Notes.sqlite").NativePath();
    std::string stored; // the file's bytes
    std::unique_ptr<LockedDatabase> other;
    NotesWindow* window = nullptr;
};

TEST_F(HeldDatabaseTest, NotesAddedWhileTheFileWasHeldFollowTheStoredOnesOnceItIsFree) {
    AddNote("Typed one");
    EXPECT_EQ(ListedTitles(), Titles{"Typed one"});
    EXPECT_TRUE(ReadFileBytes(FileLocation(database)) == stored)
        << "the held file is not written over";

    other->Release();
    AddNote("Typed two");
    const Titles all{"Stored one", "Stored two", "Typed one", "Typed two"};
    EXPECT_EQ(ListedTitles(), all);
    EXPECT_EQ(QuerySql(database, "SELECT Title FROM Note"), all);

    // From then on the run is an ordinary one.
    const std::size_t messages = dialogs->Messages.size();
    Close();
    EXPECT_EQ(QuerySql(database, "SELECT Title FROM Note"), all);
    EXPECT_EQ(dialogs->Messages.size(), messages);
}

// Each command of a held run is on disk when it returns, a removal as much as an add; once the
// file frees, what the run left of its notes follows the stored ones, and its own file goes.
TEST_F(HeldDatabaseTest, EveryCommandOfAHeldRunIsOnDiskBesideTheFileUntilItFrees) {
    AddNote("Typed one");
    AddNote("Typed two");
    const Titles unsaved = FolderEntries(Folder(), "Notes.sqlite.unsaved-");
    ASSERT_EQ(unsaved.size(), 1u);
    const std::string aside = Folder().Child(unsaved[0]).NativePath();
    EXPECT_EQ(QuerySql(aside, "SELECT Title FROM Note"), (Titles{"Typed one", "Typed two"}));
    EXPECT_EQ(dialogs->Messages.size(), 2u) << "where the notes go is said once";

    window->NotesList().SetSelectedIndex(0);
    window->RemoveNoteButton().Press();
    EXPECT_EQ(QuerySql(aside, "SELECT Title FROM Note"), Titles{"Typed two"});
    EXPECT_TRUE(ReadFileBytes(FileLocation(database)) == stored);

    other->Release();
    AddNote("Typed three");
    EXPECT_EQ(QuerySql(database, "SELECT Title FROM Note"),
              (Titles{"Stored one", "Stored two", "Typed two", "Typed three"}));
    EXPECT_FALSE(FileLocation(aside).Exists()) << "its notes are in the notes file now";
    EXPECT_EQ(dialogs->Messages.size(), 2u);
}

TEST_F(HeldDatabaseTest, NotesAddedWhileTheFileStaysHeldAreSavedBesideItWhereRestoreTakesThem) {
    AddNote("Typed one");
    Close();
    other.reset();
    EXPECT_EQ(QuerySql(database, "SELECT Title FROM Note"), (Titles{"Stored one", "Stored two"}));

    const std::vector<std::string> unsaved = FolderEntries(Folder(), "Notes.sqlite.unsaved-");
    ASSERT_EQ(unsaved.size(), 1u);
    const FileLocation saved = Folder().Child(unsaved[0]);
    EXPECT_NE(dialogs->Messages.back().find(QuotedText(saved.NativePath())), std::string::npos)
        << "the message says where: " << dialogs->Messages.back();

    TempFolder elsewhere;
    const FileLocation live = elsewhere.Child("Notes.sqlite");
    dialogs->FileAnswers.push_back(saved);
    NoteList restored;
    EXPECT_TRUE(BackupRestore::Restore([&] { return std::optional<FileLocation>(live); },
                                       [&] { EXPECT_FALSE(NoteStore::Load(live, restored)); }));
    EXPECT_EQ(dialogs->Messages.back(), "Your data has been restored.");
    ASSERT_EQ(restored.Count(), 1u);
    EXPECT_EQ(restored.At(0)->Title, "Typed one");
}

struct EarlierRunCase {
    const char* name;
    bool notesFile;
    std::vector<bool> unsavedBefore; // whether each was made before the notes file was written
    std::vector<std::size_t> named;  // which of them the start names
};

void PrintTo(const EarlierRunCase& c, std::ostream* out) {
    *out << c.name;
}

class EarlierHeldRunTest : public DataHomeTest,
                           public ::testing::WithParamInterface<EarlierRunCase> {};

// A held run that ended without anyone reading where its notes went (a kill, a logout) left them
// beside the notes file, which has not been written since: the next start names each such file,
// also when it finds notes, and says how to bring them back without losing those.
TEST_P(EarlierHeldRunTest, AStartNamesEveryUnsavedFileWrittenSinceTheNotesFile) {
    const EarlierRunCase& c = GetParam();
    MakeFolder();
    const std::string database = Folder().Child("Notes.sqlite").NativePath();
    // Made in that order, with time enough between for the file system's clock to move on.
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < c.unsavedBefore.size(); ++i)
        paths.push_back(
            Folder().Child("Notes.sqlite.unsaved-20270115-08000" + std::to_string(i)).NativePath());
    for (bool before : {true, false}) {
        if (!before && c.notesFile)
            WriteNoteTitles(database, {"Stored"});
        for (std::size_t i = 0; i < paths.size(); ++i)
            if (c.unsavedBefore[i] == before) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                WriteNoteTitles(paths[i], {"Typed " + std::to_string(i)});
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
    }

    _EarlyStartup();
    App::Instance().Open(&_LateStartup);

    std::vector<std::string> named;
    for (std::size_t i : c.named)
        named.push_back(QuotedText(paths[i]));
    if (named.empty()) {
        EXPECT_TRUE(dialogs->Messages.empty()) << dialogs->Messages[0];
        return;
    }
    ASSERT_EQ(dialogs->Messages.size(), 1u);
    const std::string& message = dialogs->Messages[0];
    for (std::size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(message.find(QuotedText(paths[i])) != std::string::npos,
                  std::find(c.named.begin(), c.named.end(), i) != c.named.end())
            << paths[i] << " in: " << message;
    EXPECT_NE(message.find("Backup Data"), std::string::npos) << message;
    EXPECT_NE(message.find("Restore Data"), std::string::npos) << message;
    if (c.notesFile) {
        EXPECT_EQ(Window::Find<NotesWindow>()->NotesList().RowCount(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, EarlierHeldRunTest,
                         ::testing::Values(EarlierRunCase{"NewerThanTheNotes", true, {false}, {0}},
                                           EarlierRunCase{"OlderThanTheNotes", true, {true}, {}},
                                           EarlierRunCase{
                                               "OneOfTwoNewer", true, {true, false}, {1}},
                                           EarlierRunCase{"TwoNewer", true, {false, false}, {0, 1}},
                                           EarlierRunCase{"NoNotesFile", false, {true}, {0}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
