#pragma once

#include "platform/windows/KeptText.h"
#include "platform/windows/Window.h"
#include "store/Note.h"

#include <cstdint>

namespace Gtk {
class Button;

class Entry;
class Label;
} // namespace Gtk
class DatePicker;
class FlatButton;
class PopupMenu;
class SegmentedControl;
class TextArea;

// The modal window that edits one note. A caller makes a new one for each edit, sets
// CurrentNote (a note, or none for a new one), shows it with ShowWindowModal and afterwards
// reads CurrentNote and IsNew: an empty title means the edit was cancelled. Save writes into
// the very note that was passed in; Cancel, Escape and a close request from the window manager
// leave it untouched. While the calendar shows, Escape closes only the calendar.
class EditNoteWindow : public Window {
public:
    EditNoteWindow();

    // Never none: a new note with the record's defaults is made on the first read after the
    // editor was set to none, and every later read gives that same note.
    NoteRef CurrentNote();
    // Fills the controls from the note, or for a new note when none is given.
    void SetCurrentNote(NoteRef note);
    bool IsNew() const { return mIsNew; }

    // The date field the next calendar pick writes into: 0 none yet, 1 entry, 2 due,
    // 3 started, 4 completion.
    std::int64_t DateField = 0;

    void ClearSegments();

    Gtk::Label& lblTitle() const;
    Gtk::Entry& NoteTitleField() const;
    Gtk::Label& lblDetails() const;
    TextArea& NoteDetailsArea() const;
    Gtk::Label& lblCatagory() const;
    SegmentedControl& NoteCategory() const;
    Gtk::Label& lblPriority() const;
    Gtk::Label& lblStage() const;
    PopupMenu& popNoteStageField() const;
    Gtk::Label& lblProgress() const;
    Gtk::Entry& NoteProgressField() const;
    Gtk::Label& lblEntryDate() const;
    Gtk::Entry& NoteEntryDateField() const;
    Gtk::Label& lblDueDate() const;
    Gtk::Entry& NoteDueDateField() const;
    Gtk::Label& lblStartedDate() const;
    Gtk::Entry& NoteStartedDateField() const;
    Gtk::Label& lblCompletionDate() const;
    Gtk::Entry& NoteCompletionDateField() const;
    PopupMenu& popNotePriorityField() const;
    Gtk::Label& lblProgress1() const;
    DatePicker& DatePicker1() const;
    Gtk::Button& btnSelectDate() const;
    FlatButton& btnSave() const;
    FlatButton& btnCancel() const;

protected:
    virtual void Layout();
    virtual void CreateControls();
    virtual void _CreateControls0();

    virtual void NoteTitleField_TextChanged();
    virtual void NoteDetailsArea_TextChanged();
    virtual void NoteProgressField_TextChanged();
    virtual bool NoteEntryDateField_MouseDown(int x, int y);
    virtual bool NoteDueDateField_MouseDown(int x, int y);
    virtual bool NoteStartedDateField_MouseDown(int x, int y);
    virtual bool NoteCompletionDateField_MouseDown(int x, int y);
    virtual void btnSelectDate_Pressed();
    virtual void btnSave_Pressed();
    virtual void btnCancel_Pressed();

    // The window has no close button, but the window manager may still ask it to close;
    // that, like Escape, is a Cancel.
    bool on_delete_event(GdkEventAny* event) override;
    bool on_key_press_event(GdkEventKey* event) override;

private:
    bool Calendar_KeyPressed(GdkEventKey* event);
    // Hides the calendar and its button without picking a day.
    void CloseCalendar();
    bool DateFieldClicked(std::int64_t field);
    Gtk::Entry* DateFieldEntry(std::int64_t field) const;

    bool mIsNew = false;
    NoteRef mNote;
    // The note's texts as stored: a field the user leaves alone is saved byte for byte, even
    // when it could only show a mended copy.
    KeptText mKeptTitle, mKeptDetails, mKeptEntryDate, mKeptDueDate, mKeptStartedDate,
        mKeptCompletionDate;
};
