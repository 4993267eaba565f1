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

#include <memory>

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

} // namespace
