/*
 * Tests NotesWindow's list contents, layout, cell and heading painting, keyboard handling,
 * accessibility, and the one-line treatment of titles and pasted text. NotesWindowTest gives each
 * test a temporary data folder through XDG_DATA_HOME and an App. Open appends notes to App::Notes
 * before fetching the singleton window and syncing its list, so rows mirror that collection.
 * OneLineFieldsTest does the same with real keyboard input and the clipboard. Many checks first
 * wait for GTK to allocate sizes or move focus, because both settle only after the main loop runs.
 */
#include "app/App.h"
#include "platform/windows/Style.h"
#include "store/DataFolder.h"
#include "support/EditorScript.h"
#include "support/GtkTest.h"
#include "support/RealInputTest.h"
#include "support/ScriptedDialogs.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"
#include "ui/EditNoteWindow.h"
#include "ui/NotesWindow.h"

#include <cairomm/surface.h>
#include <gdk/gdkkeysyms.h>
#include <gtkmm/clipboard.h>

namespace {

// The four dates are all different, so two swapped date columns would show up in the cell
// comparison.
NoteRef MakeNote(std::int64_t priority, std::int64_t category, std::int64_t stage,
                 std::int64_t progress, const std::string& title) {
    auto note = std::make_shared<Note>();
    note->Priority = priority;
    note->Category = category;
    note->Stage = stage;
    note->Varozora = progress;
    note->Title = title;
    note->EntryDate = "01/02/2025";
    note->DueDate = "02/03/2025";
    note->StartedDate = "01/05/2025";
    note->CompletionDate = "02/01/2025";
    return note;
}

class NotesWindowTest : public GtkTest {
protected:
    // Installs scripted dialogs for every test. The pointer lets a test read the messages that
    // would have been shown.
    void SetUp() override { dialogs = &ScriptedDialogs::Install(); }

    // The notes must be in App::Notes before SyncView, which fills the list rows from that
    // collection. An empty vector opens the window on an empty list.
    NotesWindow& Open(std::vector<NoteRef> notes) {
        for (auto& note : notes)
            app.Notes.Append(note);
        NotesWindow& window = NotesWindow::Instance();
        window.NotesList().SyncView();
        return window;
    }

    TempFolder data;
    // Members are built in declaration order. The temporary folder exists before its path is
    // exported, and the App is built after XDG_DATA_HOME already points into it.
    ScopedEnvironment home{"XDG_DATA_HOME", data.Location().NativePath()};
    App app;
    ScriptedDialogs* dialogs = nullptr;
};

TEST_F(NotesWindowTest, RowsShowTheNoteFieldsInColumnOrder) {
    struct Case {
        std::int64_t category, stage;
        const char* categoryText;
        const char* stageText;
    };
    // Categories 7 and -1 and stages 3 and -1 fall outside the named values, and their cells must
    // be empty text rather than a number.
    const Case cases[] = {
        {2, 1, "Reminder", "In Varozora"},
        {0, 0, "Idea", "Waiting"},
        {4, 2, "Project", "Done"},
        {7, 3, "", ""},
        {-1, -1, "", ""},
    };
    std::vector<NoteRef> notes;
    for (const Case& c : cases)
        notes.push_back(MakeNote(3, c.category, c.stage, 45, "Call the plumber"));
    NotesWindow& window = Open(notes);
    ListBox& list = window.NotesList();
    ASSERT_EQ(list.RowCount(), 5);
    for (int row = 0; row < 5; ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < list.ColumnCount(); ++column)
            cells.push_back(list.CellText(row, column));
        // The column order is: priority, title, category name, stage name, the Varozora value,
        // then the entry, due, started and completion dates.
        EXPECT_EQ(cells, (std::vector<std::string>{"3", "Call the plumber", cases[row].categoryText,
                                                   cases[row].stageText, "45", "01/02/2025",
                                                   "02/03/2025", "01/05/2025", "02/01/2025"}))
            << "row " << row;
        // Each row's tag is the same Note object that was appended, not a copy, so an edit through
        // the row reaches the stored note.
        EXPECT_EQ(list.RowTag(row).get(), notes[row].get()) << "the row carries the very note";
    }
}

TEST_F(NotesWindowTest, OpensAsDesigned) {
    NotesWindow& window = Open({});
    EXPECT_EQ(window.get_title(), "Brevant Varozora");
    EXPECT_EQ(window.Content().DesignWidth(), 1220);
    EXPECT_EQ(window.Content().DesignHeight(), 600);
    EXPECT_TRUE(window.get_visible());
    EXPECT_EQ(window.NotesList().RowCount(), 0);
    EXPECT_EQ(window.txtName().get_text(), "");
    EXPECT_TRUE(window.AddNoteButton().Enabled());
    EXPECT_FALSE(window.EditNoteButton().Enabled());
    EXPECT_FALSE(window.RemoveNoteButton().Enabled());
    // With nothing selected, Remove is disabled and drawn in this paler red. Once a row is
    // selected it changes to 255,150,150.
    EXPECT_EQ(window.RemoveNoteButton().FaceColour(), (Colour{255, 128, 128}));
    EXPECT_EQ(window.sql, "");
    // "*" marks the title column, which takes whatever width the other columns leave.
    EXPECT_EQ(window.NotesList().ColumnWidths(), "65,*,90,96,90.6,88,88,102,130");
    EXPECT_EQ(&NotesWindow::Instance(), &window);
}

TEST_F(NotesWindowTest, WideningMovesTheRightButtonsAndWidensListAndTitle) {
    NotesWindow& window = Open({MakeNote(1, 1, 1, 1, "one")});
    const char* const names[] = {"NotesList",        "lblName",        "txtName",
                                 "RemoveNoteButton", "EditNoteButton", "AddNoteButton"};
    // After widening by 100 pixels, Remove and Edit move right by 100, the list grows by 100, and
    // the name controls and Add stay put. That puts the whole gain into the list.
    const int moves[] = {0, 0, 0, 100, 100, 0};
    const int grows[] = {100, 0, 0, 0, 0, 0};
    // The baseline is measured only once the content has its designed 1220-pixel width. Otherwise
    // an allocation still in progress would be read as a move.
    ASSERT_TRUE(WaitUntil([&] { return window.Content().get_allocated_width() == 1220; }));
    std::vector<Gtk::Allocation> before;
    for (const char* name : names)
        before.push_back(window.FindControl(name)->get_allocation());
    int title = window.NotesList().ColumnPixelWidth(1);

    window.resize(window.get_allocated_width() + 100, window.get_allocated_height());
    // Waiting on the title column shows that relayout has finished. It also checks that the column
    // absorbs all 100 extra pixels.
    ASSERT_TRUE(WaitUntil([&] { return window.NotesList().ColumnPixelWidth(1) == title + 100; }));
    for (int i = 0; i < 6; ++i) {
        Gtk::Allocation now = window.FindControl(names[i])->get_allocation();
        EXPECT_EQ(now.get_x(), before[i].get_x() + moves[i]) << names[i];
        EXPECT_EQ(now.get_y(), before[i].get_y()) << names[i];
        EXPECT_EQ(now.get_width(), before[i].get_width() + grows[i]) << names[i];
    }
}

TEST_F(NotesWindowTest, EditAndRemoveFollowTheSelection) {
    NotesWindow& window = Open({MakeNote(1, 1, 1, 1, "one"), MakeNote(2, 2, 2, 2, "two")});
    window.NotesList().SetSelectedIndex(1);
    EXPECT_TRUE(window.EditNoteButton().Enabled());
    EXPECT_TRUE(window.RemoveNoteButton().Enabled());
    EXPECT_EQ(window.RemoveNoteButton().FaceColour(), (Colour{255, 150, 150}));
    window.NotesList().SetSelectedIndex(-1);
    EXPECT_FALSE(window.EditNoteButton().Enabled());
    EXPECT_FALSE(window.RemoveNoteButton().Enabled());
    window.NotesList().SetSelectedIndex(0);
    // Existing comment covers the selection; this line also checks that the buttons follow the
    // cleared selection.
    window.LoadNotes(); // a refill leaves no row selected
    EXPECT_EQ(window.NotesList().SelectedIndex(), -1);
    EXPECT_FALSE(window.EditNoteButton().Enabled());
    EXPECT_TRUE(window.AddNoteButton().Enabled());
}

TEST_F(NotesWindowTest, EvenRowsAreGreenAndHeadingsGreyInEveryColumn) {
    NotesWindow& window = Open({});
    auto image = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, 20, 10);
    // Paints a white 20x10 image, runs the given paint call, and returns the colour at pixel
    // (0,5). The paint call must return false so the list still draws the text over the
    // background.
    auto colourAfter = [&](auto paint) {
        auto cr = Cairo::Context::create(image);
        cr->set_source_rgb(1, 1, 1);
        cr->paint();
        DrawingSurface surface(cr, 20, 10);
        EXPECT_FALSE(paint(surface)) << "the list goes on to draw the text";
        image->flush();
        return PixelAt(image, 0, 5);
    };
    for (int column = 0; column < 9; ++column) {
        for (int row = 0; row < 6; ++row) {
            // Rows 0, 2 and 4 are light green and odd rows stay white, in every column.
            Colour expected = row % 2 == 0 ? Colour{202, 255, 202} : Colour{255, 255, 255};
            EXPECT_EQ(colourAfter([&](DrawingSurface& g) {
                          return window.NotesList_PaintCellBackground(window.NotesList(), g, row,
                                                                      column);
                      }),
                      expected)
                << row << "," << column;
        }
        // The heading painter must switch the surface to bold, because the text drawn after it
        // relies on that state.
        bool bold = false;
        EXPECT_EQ(colourAfter([&](DrawingSurface& g) {
                      bool answer =
                          window.NotesList_PaintHeaderContent(window.NotesList(), g, column);
                      bold = g.Bold();
                      return answer;
                  }),
                  (Colour{224, 224, 224}));
        EXPECT_TRUE(bold);
    }
}

// The first and last pixel column of ink on a surface filled with the headings' grey.
std::pair<int, int> InkColumns(const Cairo::RefPtr<Cairo::ImageSurface>& image) {
    image->flush();
    int first = -1, last = -1;
    for (int y = 0; y < image->get_height(); ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(image->get_data() + y * image->get_stride());
        for (int x = 0; x < image->get_width(); ++x)
            if ((row[x] >> 16 & 0xff) + (row[x] >> 8 & 0xff) + (row[x] & 0xff) < 3 * 150) {
                // Keeps the smallest x seen, and the -1 start is replaced by the first hit.
                first = first < 0 || x < first ? x : first;
                last = std::max(last, x);
            }
    }
    return {first, last};
}

TEST_F(NotesWindowTest, EveryHeadingIsDrawnWholeInsideItsColumn) {
    NotesWindow& window = Open({});
    ListBox& list = window.NotesList();
    ASSERT_TRUE(WaitUntil([&] { return window.Content().get_allocated_width() == 1220; }));
    // A predicate that is never true makes WaitUntil a plain 100 ms pause. This lets the headings
    // repaint after allocation.
    WaitUntil([] { return false; }, std::chrono::milliseconds(100));
    // -1 marks the star-width title column, which has no designed minimum to check.
    const double designed[] = {65, -1, 90, 96, 90.6, 88, 88, 102, 130};
    for (int column = 0; column < list.ColumnCount(); ++column) {
        const std::string& heading = list.Heading(column);
        SCOPED_TRACE(heading);
        // The heading cell as the window draws it...
        Gtk::Widget& cell = *list.View().get_column(column)->get_widget();
        const int width = cell.get_allocated_width(), height = cell.get_allocated_height();
        const auto [first, last] = InkColumns(Drawn(cell));
        // ...and the same heading drawn with room to spare.
        auto free = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, 400, height);
        DrawingSurface surface(Cairo::Context::create(free), 400, height);
        surface.SetDrawingColour({224, 224, 224});
        surface.FillArea(0, 0, 400, height);
        surface.SetFontSize(list.FontSize());
        surface.SetBold(true);
        surface.SetDrawingColour({0, 0, 0});
        surface.PaintText(heading, 0, 0);
        const auto [freeFirst, freeLast] = InkColumns(free);

        ASSERT_GE(first, 0) << "the heading is drawn";
        // The last ink must sit at least two pixels inside the cell's right edge, so headings
        // never touch.
        EXPECT_LE(last, width - 3) << "room after the heading, before the next one";
        // The drawn span may be at most one pixel narrower than the same heading drawn freely,
        // allowing for rounding but not for clipping.
        EXPECT_GE(last - first, freeLast - freeFirst - 1) << "the heading is whole";
        if (designed[column] > 0) {
            EXPECT_GE(list.ColumnPixelWidth(column), std::lround(designed[column]));
        }
    }
}

TEST_F(NotesWindowTest, TabInTheNameFieldInsertsNothingAndKeepsTheFocus) {
    NotesWindow& window = Open({});
    Gtk::Entry& name = window.txtName();
    name.set_text("Jane");
    name.grab_focus();
    // Position -1 puts the cursor at the end, so the typed x must be appended to give "Janex".
    name.set_position(-1);
    ASSERT_TRUE(WaitUntil([&] { return name.is_focus(); }));
    // If Tab moved focus or inserted a tab, the x would land elsewhere or the text would differ.
    PressKey(window, GDK_KEY_Tab);
    PressKey(window, GDK_KEY_x);
    ASSERT_TRUE(WaitUntil([&] { return name.get_text() != "Jane"; }));
    EXPECT_EQ(name.get_text(), "Janex");
    // is_focus, not has_focus: with no window manager, which toplevel is active depends on the
    // other tests sharing the display.
    EXPECT_TRUE(name.is_focus());
}

// The list has the keys from the start without a row being selected for it; F6 moves between it
// and the name field; Delete removes the selected note in the list and is text editing in the
// name field.
TEST_F(NotesWindowTest, KeysReachTheListAndTheNameAndDeleteRemovesOnlyFromTheList) {
    NotesWindow& window = Open({MakeNote(1, 1, 1, 1, "one"), MakeNote(2, 2, 2, 2, "two")});
    Gtk::Widget& list = window.NotesList().View();
    Gtk::Entry& name = window.txtName();
    // The list has keyboard focus as soon as the window opens, with no row selected and Remove
    // disabled.
    EXPECT_TRUE(list.is_focus());
    EXPECT_EQ(window.NotesList().SelectedIndex(), -1);
    EXPECT_FALSE(window.RemoveNoteButton().Enabled());

    PressKey(window, GDK_KEY_F6);
    EXPECT_TRUE(name.is_focus());
    name.set_text("Jane");
    name.set_position(0);
    // With the cursor at position 0 in the name field, Delete removes the "J" and leaves the notes
    // alone.
    PressKey(window, GDK_KEY_Delete);
    EXPECT_EQ(name.get_text(), "ane");
    PressKey(window, GDK_KEY_F6);
    EXPECT_TRUE(list.is_focus());
    EXPECT_EQ(window.NotesList().SelectedIndex(), -1) << "the focus alone selects nothing";
    EXPECT_EQ(app.Notes.Count(), 2u);

    window.NotesList().SetSelectedIndex(1);
    // The same key with the list focused and row 1 selected removes note "two", leaving "one".
    PressKey(window, GDK_KEY_Delete);
    ASSERT_EQ(app.Notes.Count(), 1u);
    EXPECT_EQ(app.Notes.At(0)->Title, "one");
}

// Delete leaves the row that took the removed one's place selected, or the one before it when
// the last went, with the list's cursor on it and the buttons for it; no row at all when none is
// left.
TEST_F(NotesWindowTest, DeleteSelectsTheNeighbourOfTheRemovedRow) {
    const struct {
        int notes, removed;
        const char* selected; // nullptr: none
    } cases[] = {{3, 0, "two"}, {3, 1, "three"}, {3, 2, "two"}, {1, 0, nullptr}};
    NotesWindow& window = Open({});
    ListBox& list = window.NotesList();
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.removed) + " of " + std::to_string(c.notes));
        std::vector<NoteRef> notes;
        // Takes the first c.notes titles of the three.
        for (const char* title : {"one", "two", "three"})
            if (static_cast<int>(notes.size()) < c.notes)
                notes.push_back(MakeNote(1, 1, 1, 1, title));
        // Each case replaces the whole collection and reloads, so no note or selection carries
        // over from the previous case.
        app.Notes.ReplaceAll(notes);
        window.LoadNotes();
        list.SetSelectedIndex(c.removed);
        // The focus must be on the list view for Delete to remove a note rather than edit text.
        list.View().grab_focus();
        PressKey(window, GDK_KEY_Delete);
        ASSERT_EQ(app.Notes.Count(), static_cast<std::size_t>(c.notes - 1));

        const int row = list.SelectedIndex();
        Gtk::TreeModel::Path cursor;
        Gtk::TreeViewColumn* column = nullptr;
        list.View().get_cursor(cursor, column);
        if (!c.selected) {
            EXPECT_EQ(row, -1);
            // When the list is emptied, no tree cursor may point at a row that no longer exists.
            EXPECT_TRUE(cursor.empty()) << "a cursor is left on no row shown";
            EXPECT_FALSE(window.EditNoteButton().Enabled());
            continue;
        }
        ASSERT_GE(row, 0);
        EXPECT_EQ(std::static_pointer_cast<Note>(list.RowTag(row))->Title, c.selected);
        ASSERT_FALSE(cursor.empty());
        // The tree cursor is on the selected row, so arrow keys continue from it.
        EXPECT_EQ(cursor[0], row);
        EXPECT_TRUE(window.EditNoteButton().Enabled());
        EXPECT_TRUE(window.RemoveNoteButton().Enabled());
    }
}

TEST_F(NotesWindowTest, AssistiveTechnologiesReadCaptionsAndTheNameFieldsLabel) {
    NotesWindow& window = Open({});
    const std::pair<const char*, const char*> expected[] = {
        {"lblName", "Name:"},       {"txtName", "Name:"},     {"RemoveNoteButton", "Remove"},
        {"EditNoteButton", "Edit"}, {"AddNoteButton", "Add"},
    };
    for (const auto& [control, accessible] : expected)
        EXPECT_EQ(Style::AccessibleName(*window.FindControl(control)), accessible) << control;
    // The list must not announce its internal control name.
    EXPECT_NE(Style::AccessibleName(window.NotesList().View()), "NotesList");
    // The name field's mnemonic label is lblName, which is how it gets the "Name:" accessible
    // name.
    EXPECT_EQ(window.txtName().list_mnemonic_labels().front(), &window.lblName());
}

TEST_F(NotesWindowTest, TitlesWithLineBreaksFromAnotherToolShowOnOneLineAndStayAsStored) {
    // Each of the first five titles contains one kind of line break (U+2028, U+2029, LF, CR,
    // CRLF). The sixth has none and serves as the reference height.
    const char* const titles[] = {"Line\u2028two", "Para\u2029two", "Lf\ntwo",
                                  "Cr\rtwo",       "CrLf\r\ntwo",   "Plain two"};
    std::vector<NoteRef> notes;
    for (const char* title : titles)
        notes.push_back(MakeNote(1, 1, 1, 1, title));
    NotesWindow& window = Open(notes);
    ListBox& list = window.NotesList();
    ASSERT_TRUE(WaitUntil([&] { return list.View().get_bin_window() && list.RowCount() == 6; }));
    Gtk::TreeViewColumn& column = *list.View().get_column(1);
    GtkTreeModel* model = gtk_tree_view_get_model(list.View().gobj());
    // The height each row asks for, as the view measures rows, and the height drawn.
    auto heights = [&](int row) {
        GtkTreeIter iter;
        EXPECT_TRUE(gtk_tree_model_iter_nth_child(model, &iter, nullptr, row));
        // Loads the row's text into the column's renderer, so the size request below is for this
        // row and not the last one drawn.
        gtk_tree_view_column_cell_set_cell_data(column.gobj(), model, &iter, false, false);
        int x, y, width, asked;
        gtk_tree_view_column_cell_get_size(column.gobj(), nullptr, &x, &y, &width, &asked);
        Gdk::Rectangle drawn;
        list.View().get_background_area(Gtk::TreePath(std::to_string(row)), column, drawn);
        return std::make_pair(asked, drawn.get_height());
    };
    const auto plain = heights(5);
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(titles[row]);
        EXPECT_EQ(list.CellText(row, 1).find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(list.CellText(row, 1).find("\u2028"), std::string::npos);
        // Whatever the break was, the shown title ends in a blank followed by "two".
        EXPECT_EQ(list.CellText(row, 1).substr(list.CellText(row, 1).size() - 4), " two");
        // A multi-line title would ask for a taller cell, so equal heights show it is laid out on
        // one line.
        EXPECT_EQ(heights(row), plain);
        // The display change does not alter the stored note.
        EXPECT_EQ(notes[row]->Title, titles[row]) << "the note keeps its bytes";
    }
}

// Text pasted with Ctrl+V from the clipboard, as a person copies it from another program.
class OneLineFieldsTest : public RealInputTest {
protected:
    void SetUp() override { dialogs = &ScriptedDialogs::Install(); }

    // Empties the field with Ctrl+A and BackSpace, waits until it is empty, then pastes. Checking
    // for non-empty text afterwards tells a failed paste apart from one still arriving.
    void Paste(Gtk::Entry& field, const std::string& text) {
        Gtk::Clipboard::get()->set_text(text);
        input->Press("Ctrl+a");
        input->Press("BackSpace");
        ASSERT_TRUE(WaitUntil([&] { return field.get_text().empty(); }));
        input->Press("Ctrl+v");
        EXPECT_TRUE(WaitUntil([&] { return !field.get_text().empty(); })) << "nothing was pasted";
    }

    TempFolder data;
    ScopedEnvironment home{"XDG_DATA_HOME", data.Location().NativePath()};
    App app;
    ScriptedDialogs* dialogs = nullptr;
};

TEST_F(OneLineFieldsTest, LineBreaksPastedIntoTheNameBecomeSpacesSoTheSettingsKeepOneLine) {
    // Each case gives the clipboard text, what the field shows, and the whole settings file after
    // saving. A break becomes a blank. A trailing CRLF shows as a trailing blank but is trimmed
    // from the saved line. A tab stays in the name.
    struct Case {
        const char *clipboard, *shown, *saved;
    } const cases[] = {
        {"Ann\nLee", "Ann Lee", "Ann Lee\n"},
        {"Ann\r\nLee\r\n", "Ann Lee ", "Ann Lee\n"},
        {"Ann\tLee\rSmith", "Ann\tLee Smith", "Ann\tLee Smith\n"},
    };
    NotesWindow& window = NotesWindow::Instance();
    Gtk::Entry& name = window.txtName();
    name.grab_focus();
    // Focus goes to both the field and its toplevel, so the synthetic key presses reach the entry.
    Focus(window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard);
        Paste(name, c.clipboard);
        EXPECT_EQ(name.get_text(), c.shown);
        window.SaveSettings();
        // The whole settings file is compared, so the name must stay on one line ending in a
        // single newline.
        EXPECT_EQ(ReadFileBytes(DataFolder::SettingsFile()), c.saved);
    }
    EXPECT_TRUE(dialogs->Messages.empty());
}

TEST_F(OneLineFieldsTest, LineBreaksAndTabsPastedIntoTheTitleBecomeSpaces) {
    // Unlike the name field, the title also turns tabs and U+2028/U+2029 into blanks.
    const std::pair<const char*, const char*> cases[] = {
        {"Buy milk\nand eggs", "Buy milk and eggs"},
        {"Call\tBob\r\nat noon\r\n", "Call Bob at noon "},
        {"Plan\u2028the\u2029trip", "Plan the trip"},
    };
    NotesWindow& window = NotesWindow::Instance();
    for (const auto& [clipboard, title] : cases) {
        SCOPED_TRACE(clipboard);
        // The structured binding is copied in through an init-capture, because C++17 does not let
        // a lambda capture a structured binding directly.
        WhenEditorShows([&, clipboard = clipboard](EditNoteWindow& editor) {
            editor.NoteTitleField().grab_focus();
            Focus(editor);
            Paste(editor.NoteTitleField(), clipboard);
            editor.btnSave().Press();
        });
        window.AddNoteButton().Press();
        // Checked first, so an editor that never appeared fails here rather than at the row
        // lookup.
        EXPECT_FALSE(EditorTimedOut());
        const int row = window.NotesList().LastAddedIndex();
        ASSERT_GE(row, 0);
        EXPECT_EQ(window.NotesList().CellText(row, 1), title);
        // The newest row by rowid must hold the same single-line title, so the cleaning happens
        // before saving and not only on screen.
        EXPECT_EQ(QuerySql(DataFolder::SQLiteFile().NativePath(),
                           "SELECT Title FROM Note ORDER BY rowid DESC LIMIT 1"),
                  std::vector<std::string>{title});
    }
}

} // namespace
