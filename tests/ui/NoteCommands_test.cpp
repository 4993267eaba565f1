/*
 * Drives the note commands of NotesWindow (double press on the list, Edit, Add and Remove) and
 * checks their effect in three places: the in-memory list app.Notes, the rows of the window's list
 * and the SQLite file under a temporary XDG_DATA_HOME. Before each case the fixture resets the
 * Note table to a single 'untouched' row, so any rewrite shows. Run registers an editor script
 * with WhenEditorShows, fires the command, then stops the script and checks that an editor opened
 * exactly when the case expects one. A second fixture drives Add through real mouse and keyboard
 * input.
 */
#include "app/App.h"
#include "components/FlatButton.h"
#include "platform/system/DateTime.h"
#include "platform/windows/TextArea.h"
#include "store/DataFolder.h"
#include "store/NoteStore.h"
#include "store/StoredVersion.h"
#include "support/EditorScript.h"
#include "support/GtkTest.h"
#include "support/RealInputTest.h"
#include "support/ScriptedDialogs.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"
#include "ui/EditNoteWindow.h"
#include "ui/NotesWindow.h"

#include <gtkmm/entry.h>
#include <string>
#include <vector>

namespace {

// Every note made here has the same priority, category and entry date. Tests therefore tell notes
// apart by title or by pointer identity.
NoteRef MakeNote(const std::string& title) {
    auto note = std::make_shared<Note>();
    note->Title = title;
    note->Priority = 2;
    note->Category = 3;
    note->EntryDate = "01/02/2025";
    return note;
}

enum class Command { DoublePress, Edit, Add, Remove };
enum class EditorAction { NotOpened, Save, Cancel, WindowManagerClose };

class NoteCommandsTest : public GtkTest {
protected:
    // The scripted dialogs are installed first, so any message lands in dialogs->Messages, which
    // the tests expect to stay empty. The database path is resolved under the temporary
    // XDG_DATA_HOME set by the `home` member.
    void SetUp() override {
        dialogs = &ScriptedDialogs::Install();
        database = DataFolder::SQLiteFile().NativePath();
        ResetDatabase();
    }

    // A file the program would never write tells whether a command rewrote the table. It stands
    // for what the run itself last wrote, not for another program's change to be read in.
    void ResetDatabase() {
        RunSql(database, "DROP TABLE IF EXISTS Note; CREATE TABLE Note (Title TEXT); "
                         "INSERT INTO Note VALUES ('untouched');");
        // Record runs after the SQL, so the recorded state is the freshly reset one-row table.
        StoredVersion::Record(database);
    }

    // Appends to whatever app.Notes already holds, then syncs the single NotesWindow's list to it.
    // An empty vector just opens the window over the current notes.
    NotesWindow& Open(std::vector<NoteRef> notes) {
        for (auto& note : notes)
            app.Notes.Append(note);
        NotesWindow& window = NotesWindow::Instance();
        window.NotesList().SyncView();
        return window;
    }

    // Runs the command while the script answers the editor, if one opens.
    void Run(NotesWindow& window, Command command, EditorAction action,
             const std::string& typedTitle = "Changed") {
        // Reset on every call so the check at the end sees only this command's editor.
        editorOpened = false;
        // The title is typed on every path, so a cancelled or closed editor shows whether typed
        // text is discarded.
        WhenEditorShows([this, action, typedTitle](EditNoteWindow& editor) {
            editorOpened = true;
            editor.NoteTitleField().set_text(typedTitle);
            switch (action) {
            case EditorAction::Save:
                editor.btnSave().Press();
                break;
            // Sends a GDK_DELETE event for the editor's Gdk window, as a window manager close
            // does. The window is referenced first because gdk_event_free unrefs it.
            case EditorAction::WindowManagerClose: {
                GdkEvent* event = gdk_event_new(GDK_DELETE);
                event->any.window = GDK_WINDOW(g_object_ref(editor.get_window()->gobj()));
                gtk_main_do_event(event);
                gdk_event_free(event);
                break;
            }
            default:
                editor.btnCancel().Press();
            }
        });
        ListBox& list = window.NotesList();
        switch (command) {
        case Command::DoublePress:
            // Emits the list's double-press signal directly; the command then works on the row the
            // test selected, or on none.
            list.signal_double_pressed().emit();
            break;
        // The handlers are called directly: after a refill the buttons are disabled, yet the
        // commands must also be safe without a selection.
        case Command::Edit:
            window.EditNoteButton_Pressed(window.EditNoteButton());
            break;
        case Command::Add:
            window.AddNoteButton_Pressed(window.AddNoteButton());
            break;
        case Command::Remove:
            window.RemoveNoteButton_Pressed(window.RemoveNoteButton());
            break;
        }
        StopEditorScript();
        EXPECT_FALSE(EditorTimedOut());
        // NotOpened cases expect no editor at all; every other action expects exactly one.
        EXPECT_EQ(editorOpened, action != EditorAction::NotOpened);
    }

    std::vector<std::string> NoteTitles() const {
        std::vector<std::string> titles;
        for (const NoteRef& note : app.Notes)
            titles.push_back(note->Title);
        return titles;
    }

    // Column 1 of each row holds the title.
    static std::vector<std::string> RowTitles(NotesWindow& window) {
        std::vector<std::string> titles;
        for (int row = 0; row < window.NotesList().RowCount(); ++row)
            titles.push_back(window.NotesList().CellText(row, 1));
        return titles;
    }

    // Reads the file itself, independently of the in-memory list.
    std::vector<std::string> StoredTitles() const {
        return QuerySql(database, "SELECT Title FROM Note");
    }

    // Members are built in declaration order: `data` before `home`, which needs its path, and both
    // before `app`. App therefore starts under the temporary data folder.
    TempFolder data;
    ScopedEnvironment home{"XDG_DATA_HOME", data.Location().NativePath()};
    App app;
    ScriptedDialogs* dialogs = nullptr;
    std::string database;
    bool editorOpened = false;
};

using Titles = std::vector<std::string>;

TEST_F(NoteCommandsTest, EachCommandChangesListRowsAndFileAsItShould) {
    struct Case {
        const char* name;
        int selectedRow; // -1: none
        Command command;
        EditorAction action;
        Titles notes;   // the note list afterwards
        bool refilled;  // the rows were rebuilt from the note list
        bool rewritten; // the database file was rewritten
    };
    // A double press changes the note in memory only, never the file. Edit and Remove always
    // rewrite the file, even when cancelled or with no row. Add rewrites even when cancelled, but
    // refills the rows only when saved.
    const Case cases[] = {
        {"double press, saved",
         0,
         Command::DoublePress,
         EditorAction::Save,
         {"Changed", "Beta"},
         true,
         false},
        {"double press, cancelled",
         0,
         Command::DoublePress,
         EditorAction::Cancel,
         {"Alpha", "Beta"},
         true,
         false},
        {"double press, no row",
         -1,
         Command::DoublePress,
         EditorAction::NotOpened,
         {"Alpha", "Beta"},
         false,
         false},
        {"Edit, saved", 0, Command::Edit, EditorAction::Save, {"Changed", "Beta"}, true, true},
        {"Edit, cancelled", 0, Command::Edit, EditorAction::Cancel, {"Alpha", "Beta"}, true, true},
        {"Edit, closed by the window manager",
         0,
         Command::Edit,
         EditorAction::WindowManagerClose,
         {"Alpha", "Beta"},
         true,
         true},
        {"Edit, no row",
         -1,
         Command::Edit,
         EditorAction::NotOpened,
         {"Alpha", "Beta"},
         false,
         true},
        {"Add, saved",
         0,
         Command::Add,
         EditorAction::Save,
         {"Alpha", "Beta", "Changed"},
         true,
         true},
        {"Add, cancelled", 0, Command::Add, EditorAction::Cancel, {"Alpha", "Beta"}, false, true},
        {"Add, closed by the window manager",
         0,
         Command::Add,
         EditorAction::WindowManagerClose,
         {"Alpha", "Beta"},
         false,
         true},
        {"Remove, row selected", 0, Command::Remove, EditorAction::NotOpened, {"Beta"}, true, true},
        {"Remove, no row",
         -1,
         Command::Remove,
         EditorAction::NotOpened,
         {"Alpha", "Beta"},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with Alpha and Bravo loaded into the rows, then resets the file so only
        // the command under test can rewrite it.
        app.Notes.ReplaceAll({MakeNote("Alpha"), MakeNote("Bravo")});
        NotesWindow& window = Open({});
        window.LoadNotes();
        ResetDatabase();
        const NoteRef first = app.Notes.At(0);
        // Swapped for another note behind the list's back: only a refill shows it.
        app.Notes.ReplaceAll({first, MakeNote("Beta")});
        window.NotesList().SetSelectedIndex(c.selectedRow);

        Run(window, c.command, c.action);

        EXPECT_EQ(NoteTitles(), c.notes);
        if (c.command != Command::Remove) {
            // Edits change the first note in place, so the shared pointer must still be the same
            // object.
            EXPECT_EQ(app.Notes.At(0), first) << "edited in place, never replaced";
        }
        if (c.refilled) {
            EXPECT_EQ(RowTitles(window), NoteTitles());
            // Remove selects the row that took the removed one's place; the others none.
            const bool selected = c.command == Command::Remove;
            EXPECT_EQ(window.NotesList().SelectedIndex(), selected ? 0 : -1)
                << "the row selected after a refill";
            // The Edit and Remove buttons follow the selection: they are enabled only when a row
            // is selected.
            EXPECT_EQ(window.EditNoteButton().Enabled(), selected);
            EXPECT_EQ(window.RemoveNoteButton().Enabled(), selected);
        } else {
            // Without a refill the rows still show the titles loaded before the swap, and the
            // selection stays as the test set it.
            EXPECT_EQ(RowTitles(window), (Titles{"Alpha", "Bravo"})) << "not refilled";
            EXPECT_EQ(window.NotesList().SelectedIndex(), c.selectedRow);
        }
        // Without a rewrite the file still holds only the 'untouched' row from ResetDatabase. With
        // one, it holds exactly the in-memory titles in order.
        EXPECT_EQ(StoredTitles(), c.rewritten ? NoteTitles() : Titles{"untouched"});
        for (int row = 0; row < window.NotesList().RowCount(); ++row)
            EXPECT_TRUE(window.NotesList().RowTag(row)) << "every row carries its note";
        EXPECT_TRUE(dialogs->Messages.empty());
    }
}

TEST_F(NoteCommandsTest, CancellingANoteWithoutTitleRefillsNothing) {
    // A note whose title is empty reads as cancelled: the rows are not rebuilt.
    NotesWindow& window = Open({MakeNote(""), MakeNote("Beta")});
    window.NotesList().SetSelectedIndex(0);
    // The typed text is discarded: the first title stays empty, and the selection stays at row 0,
    // where a refill would have cleared it.
    Run(window, Command::DoublePress, EditorAction::Cancel, "typed but cancelled");
    EXPECT_EQ(NoteTitles(), (Titles{"", "Beta"}));
    EXPECT_EQ(window.NotesList().SelectedIndex(), 0);
}

// Add appends at the end. The editor's defaults give category 1 and today's date as MM/dd/yyyy,
// and the new row's tag is the very note object held in app.Notes.
TEST_F(NoteCommandsTest, AddedNoteIsTheLastRowWithTheEditorsDefaults) {
    NotesWindow& window = Open({MakeNote("Alpha")});
    Run(window, Command::Add, EditorAction::Save, "Buy stamps");
    ASSERT_EQ(app.Notes.Count(), 2u);
    const Note& added = *app.Notes.At(1);
    EXPECT_EQ(added.Title, "Buy stamps");
    EXPECT_EQ(added.Category, 1);
    EXPECT_EQ(added.EntryDate, FormatDate(CurrentDateTime(), "MM/dd/yyyy"));
    EXPECT_EQ(RowTitles(window), (Titles{"Alpha", "Buy stamps"}));
    EXPECT_EQ(window.NotesList().RowTag(1).get(), &added);
    EXPECT_EQ(StoredTitles(), (Titles{"Alpha", "Buy stamps"}));
}

// The first two notes are equal field for field. Removing row 1 must take the second object and
// leave the first and third by pointer, so Remove does not match by title.
TEST_F(NoteCommandsTest, RemoveTakesTheSelectedNoteByIdentityNotByValue) {
    NoteRef first = MakeNote("Twin");
    NoteRef second = MakeNote("Twin");
    NoteRef third = MakeNote("Other");
    NotesWindow& window = Open({first, second, third});
    window.NotesList().SetSelectedIndex(1);
    // Unlike Run, this presses the button itself, so the call goes through the button's signal.
    window.RemoveNoteButton().Press();
    ASSERT_EQ(app.Notes.Count(), 2u);
    EXPECT_EQ(app.Notes.At(0), first);
    EXPECT_EQ(app.Notes.At(1), third);
    EXPECT_EQ(StoredTitles(), (Titles{"Twin", "Other"}));
}

// Uses the real entry points: row_activated on the TreeView acts as a double press, and Press on
// the Edit and Add buttons reaches their handlers. The file stays 'untouched' after the double
// press. Edit writes the renamed title even when cancelled, and Add then writes the second note.
TEST_F(NoteCommandsTest, ButtonsAndRowActivationReachTheCommands) {
    NotesWindow& window = Open({MakeNote("Alpha")});
    window.NotesList().SetSelectedIndex(0);
    WhenEditorShows([](EditNoteWindow& editor) {
        editor.NoteTitleField().set_text("Renamed");
        editor.btnSave().Press();
    });
    Gtk::TreeView& view = window.NotesList().View();
    view.row_activated(Gtk::TreePath("0"), *view.get_column(0));
    EXPECT_EQ(app.Notes.At(0)->Title, "Renamed");
    EXPECT_EQ(StoredTitles(), Titles{"untouched"}) << "a double press does not rewrite";

    window.NotesList().SetSelectedIndex(0);
    WhenEditorShows([](EditNoteWindow& editor) { editor.btnCancel().Press(); });
    window.EditNoteButton().Press();
    EXPECT_EQ(StoredTitles(), Titles{"Renamed"});

    WhenEditorShows([](EditNoteWindow& editor) {
        editor.NoteTitleField().set_text("Second");
        editor.btnSave().Press();
    });
    window.AddNoteButton().Press();
    EXPECT_EQ(StoredTitles(), (Titles{"Renamed", "Second"}));
    EXPECT_FALSE(EditorTimedOut());
}

TEST_F(NoteCommandsTest, EditThenSaveKeepsStoredBytesTheControlsCannotShow) {
    // Written by another tool: Latin-1 and cut-short UTF-8 in one row, NUL characters in the
    // other. Controls show them mended; nothing the user leaves alone may change in the file.
    RunSql(database, std::string("DROP TABLE Note;") + NoteTableSql +
                         "INSERT INTO Note VALUES (1, 2, CAST(X'4A6F73E9' AS TEXT), "
                         "CAST(X'6361666520C3' AS TEXT), 0, 10, CAST(X'3031FF' AS TEXT), "
                         "'03/04/2025', CAST(X'E9' AS TEXT), '');"
                         "INSERT INTO Note VALUES (3, 1, CAST(X'61620063' AS TEXT), "
                         "CAST(X'6C696E65000A00' AS TEXT), 1, 50, CAST(X'30312F30322F00' AS TEXT),"
                         " CAST(X'00' AS TEXT), '', CAST(X'7800' AS TEXT));");
    // hex() and typeof() expose each column's exact bytes and storage type, so results can be
    // compared byte for byte before and after each save.
    const char* const bytesQuery =
        "SELECT typeof(Title), hex(Title), hex(Details), hex(EntryDate), hex(DueDate), "
        "hex(StartedDate), hex(CompletionDate), Priority, Category, Stage, Varozora FROM Note";
    const auto stored = QuerySql(database, bytesQuery);
    // Loads straight from the file; std::nullopt means the load reported no error.
    ASSERT_EQ(NoteStore::Load(app.Notes), std::nullopt);
    NotesWindow& window = Open({});
    // The rows show mended text, with U+FFFD and U+2400 where the stored bytes cannot be shown as
    // they are.
    EXPECT_EQ(RowTitles(window), (Titles{"Jos\uFFFD", "ab\u2400c"}));
    EXPECT_EQ(window.NotesList().CellText(1, 6), "\u2400") << "the due date of the second row";

    struct Shown {
        const char *title, *details, *entryDate;
    } const shown[] = {{"Jos\uFFFD", "cafe \uFFFD", "01\uFFFD"},
                       {"ab\u2400c", "line\u2400\n\u2400", "01/02/\u2400"}};
    // Opening and saving each row unchanged must leave every stored column byte-identical, even
    // though the editor fields held mended text. Save must also stay enabled with those values.
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        window.NotesList().SetSelectedIndex(row);
        WhenEditorShows([&shown, row](EditNoteWindow& editor) {
            EXPECT_EQ(editor.NoteTitleField().get_text(), shown[row].title);
            EXPECT_EQ(editor.NoteDetailsArea().Text(), shown[row].details);
            EXPECT_EQ(editor.NoteEntryDateField().get_text(), shown[row].entryDate);
            EXPECT_TRUE(editor.btnSave().Enabled());
            editor.btnSave().Press();
        });
        window.EditNoteButton_Pressed(window.EditNoteButton());
        EXPECT_FALSE(EditorTimedOut());
        EXPECT_EQ(QuerySql(database, bytesQuery), stored);
    }

    // Only what the user changes is replaced: the details typed anew, the title kept.
    window.NotesList().SetSelectedIndex(1);
    // Replacing only the details must leave the stored Title and DueDate bytes of both rows as
    // they were; only the second row's Details changes.
    WhenEditorShows([](EditNoteWindow& editor) {
        editor.NoteDetailsArea().SetText("typed anew");
        editor.btnSave().Press();
    });
    window.EditNoteButton_Pressed(window.EditNoteButton());
    EXPECT_EQ(
        QuerySql(database, "SELECT hex(Title), hex(Details), hex(DueDate) FROM Note"),
        (Titles{"4A6F73E9|6361666520C3|30332F30342F32303235", "61620063|747970656420616E6577|00"}));
    EXPECT_TRUE(dialogs->Messages.empty());
}

} // namespace

namespace {

// The note commands as a person runs them: the mouse on the buttons, the keyboard in the editor.
class NoteCommandsInputTest : public RealInputTest {
protected:
    // Messages are collected by the scripted dialogs, so none blocks the real input sequence.
    void SetUp() override { ScriptedDialogs::Install(); }

    // Built in declaration order, so App starts under the temporary data folder.
    TempFolder data;
    ScopedEnvironment home{"XDG_DATA_HOME", data.Location().NativePath()};
    App app;
};

} // namespace

// No control of the editor is a Tab stop, yet what is typed right after Add is the title.
TEST_F(NoteCommandsInputTest, TypingRightAfterAddGoesIntoTheTitle) {
    // Input here goes through real focus, typing and clicks, so effects arrive later and are
    // awaited with WaitUntil instead of read at once.
    NotesWindow& window = NotesWindow::Instance();
    Focus(window);
    std::string shown;
    WhenEditorShows([&](EditNoteWindow& editor) {
        // The window manager activates the new window; which control takes the keys is ours.
        Focus(editor);
        input->Type("Buy milk");
        // Typed keys are processed later; reading the field only after it matches avoids a race.
        WaitUntil([&] { return editor.NoteTitleField().get_text() == "Buy milk"; });
        shown = editor.NoteTitleField().get_text();
        Click(editor.btnSave());
    });
    Click(window.AddNoteButton());
    // The note is added only once the click has been processed, so the count is polled.
    EXPECT_TRUE(WaitUntil([&] { return app.Notes.Count() == 1u; }));
    StopEditorScript();
    EXPECT_FALSE(EditorTimedOut());
    EXPECT_EQ(shown, "Buy milk");
    ASSERT_EQ(app.Notes.Count(), 1u);
    EXPECT_EQ(app.Notes.At(0)->Title, "Buy milk");
}
