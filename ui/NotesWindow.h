#pragma once

#include "components/FlatButton.h"
#include "platform/ListBox.h"
#include "platform/Window.h"
#include "store/Note.h"

#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <string>
#include <vector>

// The main window: every note in one list, the report owner's name, and the Add, Edit and
// Remove buttons. One instance per run; closing it ends the program.
class NotesWindow : public Window {
public:
    NotesWindow();

    // The main window, made (and shown) when there is none.
    static NotesWindow& Instance();

    // The SELECT text of the next report.
    std::string sql;

    virtual void Layout();
    virtual void CreateControls();
    virtual void _CreateControls0();

    virtual ListBox& NotesList();
    virtual Gtk::Label& lblName();
    virtual Gtk::Entry& txtName();
    FlatButton& RemoveNoteButton();
    FlatButton& EditNoteButton();
    FlatButton& AddNoteButton();

    virtual void NotesList_SelectionChanged(ListBox& list);
    virtual bool NotesList_PaintHeaderContent(ListBox& list, DrawingSurface& g, int column);
    virtual bool NotesList_PaintCellBackground(ListBox& list, DrawingSurface& g, int row,
                                               int column);

    void Event_Opening() override;
    void Event_Closing() override;

    virtual void SaveSettings();
    virtual void ExportNotesToSQLite();
    virtual void LoadNotesFromSQLite();

    // Empties the list and adds one row per note of the application's note list, each row
    // tagged with its note.
    void LoadNotes();

    // The nine cell texts of a note's row, in column order.
    static std::vector<std::string> RowTexts(const Note& note);

protected:
    // The list's and buttons' event connections, kept so that a handler can be held back
    // while the list is rebuilt.
    sigc::connection notesListDoublePressed_;
    sigc::connection notesListSelectionChanged_;
    sigc::connection removeNoteButtonPressed_;
    sigc::connection editNoteButtonPressed_;
    sigc::connection addNoteButtonPressed_;
};
