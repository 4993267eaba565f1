/*
 * Drives an EditNoteWindow the ways its callers and a user do, and checks what it shows, what
 * assistive technologies read and what it writes into the Note. A test first calls SetCurrentNote
 * (nullptr for a new note), then does one of three things. It shows the window modally with a
 * WhenEditorShows script that acts and then closes it. It shows the window non-modally and types
 * into it. Or it presses buttons on a window that was never shown. Small helpers turn text into
 * key presses, click category segments and read the segment selection as a string of '0' and '1'.
 * The pixel tests read drawn widgets through Drawn and PixelAt and compare colours with Contrast.
 */
#include "components/DatePicker.h"
#include "components/FlatButton.h"
#include "platform/system/DateTime.h"
#include "platform/windows/PopupMenu.h"
#include "platform/windows/SegmentedControl.h"
#include "platform/windows/Style.h"
#include "platform/windows/TextArea.h"
#include "support/EditorScript.h"
#include "support/GtkTest.h"
#include "support/ScriptedDialogs.h"
#include "ui/EditNoteWindow.h"

#include <cairomm/surface.h>
#include <cmath>
#include <gdk/gdkkeysyms.h>
#include <gtkmm/button.h>
#include <gtkmm/cellrenderertext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <regex>
#include <string>
#include <vector>

namespace {

// Delivers key presses to the window's focused control, the way the keyboard does.
void Type(Gtk::Window& window, const std::vector<guint>& keys) {
    for (guint keyval : keys)
        PressKey(window, keyval);
}

// Each byte is taken as one Unicode code point, so only ASCII text types as written; 'x' gives
// GDK_KEY_x, while a multibyte UTF-8 character would become several keys.
void TypeText(Gtk::Window& window, const std::string& text) {
    std::vector<guint> keys;
    for (char c : text)
        keys.push_back(gdk_unicode_to_keyval(static_cast<unsigned char>(c)));
    Type(window, keys);
}

// Emits clicked on the index-th child taken as a Gtk::Button; at() throws std::out_of_range for an
// index past the last segment.
void PressSegment(SegmentedControl& control, int index) {
    static_cast<Gtk::Button*>(control.get_children().at(static_cast<std::size_t>(index)))
        ->clicked();
}

// One mark per segment, '1' where selected. For example "01000" means that only segment 1,
// captioned "Task", is selected.
std::string Selection(SegmentedControl& control) {
    std::string marks;
    for (int i = 0; i < control.SegmentCount(); ++i)
        marks += control.SegmentSelected(i) ? '1' : '0';
    return marks;
}

// Today's date in the MM/dd/yyyy form the entry date field shows, the same form as SampleNote's
// "01/02/2023".
std::string Today() {
    return FormatDate(CurrentDateTime(), "MM/dd/yyyy");
}

// Sets each field that ExpectSameFields compares, and all but CompletionDate get a non-empty or
// non-zero value. A field the editor wrote can then be told apart from one it left alone.
NoteRef SampleNote() {
    auto note = std::make_shared<Note>();
    note->Category = 2;
    note->Details = "Line one\nline two";
    note->Title = "Quarterly report";
    note->Priority = 3;
    note->Stage = 1;
    note->EntryDate = "01/02/2023";
    note->Varozora = 45;
    note->DueDate = "02/03/2023";
    note->CompletionDate = "";
    note->StartedDate = "01/15/2023";
    return note;
}

// Each field is its own expectation, so a failure names the field that differs and the remaining
// fields are still checked.
void ExpectSameFields(const Note& actual, const Note& expected) {
    EXPECT_EQ(actual.Category, expected.Category);
    EXPECT_EQ(actual.Details, expected.Details);
    EXPECT_EQ(actual.Title, expected.Title);
    EXPECT_EQ(actual.Priority, expected.Priority);
    EXPECT_EQ(actual.Stage, expected.Stage);
    EXPECT_EQ(actual.EntryDate, expected.EntryDate);
    EXPECT_EQ(actual.Varozora, expected.Varozora);
    EXPECT_EQ(actual.DueDate, expected.DueDate);
    EXPECT_EQ(actual.CompletionDate, expected.CompletionDate);
    EXPECT_EQ(actual.StartedDate, expected.StartedDate);
}

class EditNoteWindowTest : public GtkTest {
protected:
    // Runs for each test, after the editor member has been built.
    EditNoteWindowTest() { ScriptedDialogs::Install(); }

    // Opens the editor on the note (none for a new one) as its callers do, lets the script act
    // while it shows modally, and answers once it has closed.
    void Edit(NoteRef note, std::function<void(EditNoteWindow&)> script) {
        // The note is set before the window shows, and the script is registered before
        // ShowWindowModal, which returns only once the window has closed.
        editor.SetCurrentNote(std::move(note));
        WhenEditorShows(std::move(script));
        ShowWindowModal(editor);
        // EditorTimedOut being true means the script did not close the editor, and so the modal
        // run had to be ended some other way.
        EXPECT_TRUE(editor.IsClosed());
        EXPECT_FALSE(EditorTimedOut()) << "the script left the editor open";
    }

    // Built fresh for each test. Tests that open the editor more than once build their own
    // EditNoteWindow for each round.
    EditNoteWindow editor;
};

TEST_F(EditNoteWindowTest, OpensFixedSizeUntitledWithItsInitialStates) {
    EXPECT_EQ(editor.get_title(), "Brevant Varozora - Edit Item");
    EXPECT_FALSE(editor.get_resizable());
    EXPECT_FALSE(editor.get_deletable());
    EXPECT_EQ(editor.Content().DesignWidth(), 1086);
    EXPECT_EQ(editor.Content().DesignHeight(), 600);

    EXPECT_EQ(editor.NoteTitleField().get_text(), "");
    EXPECT_EQ(editor.NoteDetailsArea().Text(), "");
    EXPECT_EQ(editor.NoteProgressField().get_text(), "");
    // Before any SetCurrentNote, category "Task" is selected, the priority is "0" and the stage is
    // "Waiting". Save is disabled because the title is empty.
    EXPECT_EQ(Selection(editor.NoteCategory()), "01000");
    EXPECT_EQ(editor.popNotePriorityField().get_active_text(), "0");
    EXPECT_EQ(editor.popNoteStageField().get_active_text(), "Waiting");
    EXPECT_FALSE(editor.btnSave().Enabled());
    EXPECT_TRUE(editor.btnCancel().Enabled());
    EXPECT_FALSE(editor.DatePicker1().get_visible());
    EXPECT_FALSE(editor.btnSelectDate().get_visible());
    // 0 while no date field has been clicked. Clicking NoteStartedDateField sets 3, as the
    // calendar test shows.
    EXPECT_EQ(editor.DateField, 0);
    // IsNew is false here, before SetCurrentNote. After SetCurrentNote(nullptr) the editor reports
    // true, as the new-note tests check.
    EXPECT_FALSE(editor.IsNew());
    EXPECT_FALSE(editor.NoteEntryDateField().get_editable());
    EXPECT_TRUE(editor.NoteDetailsArea().SpellChecking());

    std::vector<std::string> priorities, stages;
    // Each row is read by making it active and then taking its text.
    for (int row = 0; row < 10; ++row) {
        editor.popNotePriorityField().set_active(row);
        priorities.push_back(editor.popNotePriorityField().get_active_text());
    }
    // With rows 0 to 9 read, a failed set_active(10) leaves row -1, which shows there are exactly
    // ten rows.
    editor.popNotePriorityField().set_active(10);
    EXPECT_EQ(editor.popNotePriorityField().get_active_row_number(), -1) << "only ten rows";
    for (int row = 0; row < 3; ++row) {
        editor.popNoteStageField().set_active(row);
        stages.push_back(editor.popNoteStageField().get_active_text());
    }
    EXPECT_EQ(priorities,
              (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(stages, (std::vector<std::string>{"Waiting", "In Varozora", "Done"}));
    std::vector<std::string> segments;
    for (int i = 0; i < editor.NoteCategory().SegmentCount(); ++i)
        segments.push_back(editor.NoteCategory().SegmentCaption(i));
    EXPECT_EQ(segments, (std::vector<std::string>{"Idea", "Task", "Reminder", "Note", "Project"}));
}

// The accessible object that the widget's accessible object names as its relation's first target.
AtkObject* RelationTarget(Gtk::Widget& widget, AtkRelationType type) {
    // The relation set comes back with a reference, so it is released below; the target pointer is
    // read before that release.
    AtkRelationSet* set = atk_object_ref_relation_set(widget.get_accessible()->gobj());
    AtkRelation* relation = atk_relation_set_get_relation_by_type(set, type);
    // Yields nullptr when the widget has no relation of that type, or the relation has no targets.
    GPtrArray* targets = relation ? atk_relation_get_target(relation) : nullptr;
    AtkObject* target =
        targets && targets->len ? static_cast<AtkObject*>(g_ptr_array_index(targets, 0)) : nullptr;
    g_object_unref(set);
    return target;
}

TEST_F(EditNoteWindowTest, AssistiveTechnologiesReadWhatAPersonReadsAndFindFieldsByTheirLabels) {
    // Each field is named by the label beside it and related to it; labels and buttons read
    // their own text.
    const struct {
        const char* label;
        const char* control;
        const char* spoken;
    } labelled[] = {
        {"lblTitle", "NoteTitleField", "Title:"},
        {"lblCatagory", "NoteCategory", "Category:"},
        {"lblPriority", "popNotePriorityField", "Priority:"},
        {"lblStage", "popNoteStageField", "Stage:"},
        {"lblProgress", "NoteProgressField", "% Varozora:"},
        {"lblEntryDate", "NoteEntryDateField", "Entry Date:"},
        {"lblDueDate", "NoteDueDateField", "Due Date:"},
        {"lblStartedDate", "NoteStartedDateField", "Started Date:"},
        {"lblCompletionDate", "NoteCompletionDateField", "Completion Date:"},
    };
    // Each pair is checked both ways: labelled-by from the control to its label, and label-for
    // from the label to its control.
    for (const auto& pair : labelled) {
        Gtk::Widget& label = *editor.FindControl(pair.label);
        Gtk::Widget& control = *editor.FindControl(pair.control);
        EXPECT_EQ(Style::AccessibleName(label), pair.spoken) << pair.label;
        EXPECT_EQ(Style::AccessibleName(control), pair.spoken) << pair.control;
        EXPECT_EQ(RelationTarget(control, ATK_RELATION_LABELLED_BY), label.get_accessible()->gobj())
            << pair.control;
        EXPECT_EQ(RelationTarget(label, ATK_RELATION_LABEL_FOR), control.get_accessible()->gobj())
            << pair.label;
    }
    // The name and relation sit on the TextArea's inner TextView, which is also the mnemonic
    // target in the next test.
    Gtk::TextView& details = editor.NoteDetailsArea().View();
    EXPECT_EQ(Style::AccessibleName(details), "Details:");
    EXPECT_EQ(RelationTarget(details, ATK_RELATION_LABELLED_BY),
              editor.lblDetails().get_accessible()->gobj());
    EXPECT_EQ(Style::AccessibleName(editor.lblProgress1()), "%");
    EXPECT_EQ(Style::AccessibleName(editor.btnSelectDate()), "Select Calendar Date");
    EXPECT_EQ(Style::AccessibleName(editor.btnSave()), "Save");
    EXPECT_EQ(Style::AccessibleName(editor.btnCancel()), "Cancel");

    // Control names stay names of widgets, never what is read aloud.
    const char* names[] = {"lblTitle",
                           "NoteTitleField",
                           "lblDetails",
                           "NoteDetailsArea",
                           "lblCatagory",
                           "NoteCategory",
                           "lblPriority",
                           "lblStage",
                           "popNoteStageField",
                           "lblProgress",
                           "NoteProgressField",
                           "lblEntryDate",
                           "NoteEntryDateField",
                           "lblDueDate",
                           "NoteDueDateField",
                           "lblStartedDate",
                           "NoteStartedDateField",
                           "lblCompletionDate",
                           "NoteCompletionDateField",
                           "popNotePriorityField",
                           "lblProgress1",
                           "DatePicker1",
                           "btnSelectDate",
                           "btnSave",
                           "btnCancel"};
    // The ASSERT stops the test at the first name FindControl cannot find. The last check makes
    // sure no accessible name falls back to the widget's name.
    for (const char* name : names) {
        Gtk::Widget* control = editor.FindControl(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->get_name(), name);
        EXPECT_NE(Style::AccessibleName(*control), name);
    }
    EXPECT_NE(Style::AccessibleName(details), "NoteDetailsArea");
}

// Alt and one letter per field, no letter twice; the labels read as designed.
TEST_F(EditNoteWindowTest, EachLabelCarriesItsOwnMnemonicForItsField) {
    // Ten distinct letters (t, d, a, p, s, v, e, u, r, o), each pointing at the widget that should
    // take the focus.
    const struct {
        const char* label;
        const char* text;
        guint key;
        Gtk::Widget* field;
    } mnemonics[] = {
        {"lblTitle", "Title:", GDK_KEY_t, &editor.NoteTitleField()},
        {"lblDetails", "Details:", GDK_KEY_d, &editor.NoteDetailsArea().View()},
        {"lblCatagory", "Category:", GDK_KEY_a, &editor.NoteCategory()},
        {"lblPriority", "Priority:", GDK_KEY_p, &editor.popNotePriorityField()},
        {"lblStage", "Stage:", GDK_KEY_s, &editor.popNoteStageField()},
        {"lblProgress", "% Varozora:", GDK_KEY_v, &editor.NoteProgressField()},
        {"lblEntryDate", "Entry Date:", GDK_KEY_e, &editor.NoteEntryDateField()},
        {"lblDueDate", "Due Date:", GDK_KEY_u, &editor.NoteDueDateField()},
        {"lblStartedDate", "Started Date:", GDK_KEY_r, &editor.NoteStartedDateField()},
        {"lblCompletionDate", "Completion Date:", GDK_KEY_o, &editor.NoteCompletionDateField()},
    };
    for (const auto& m : mnemonics) {
        auto& label = *dynamic_cast<Gtk::Label*>(editor.FindControl(m.label));
        EXPECT_EQ(label.get_text(), m.text);
        EXPECT_EQ(label.get_mnemonic_keyval(), m.key) << m.label;
        EXPECT_EQ(label.get_mnemonic_widget(), m.field) << m.label;
    }
    // GTK reports GDK_KEY_VoidSymbol for a label without a mnemonic, so the "%" label beside the
    // progress field claims no key.
    EXPECT_EQ(editor.lblProgress1().get_mnemonic_keyval(), GDK_KEY_VoidSymbol);
}

TEST_F(EditNoteWindowTest, NewNoteCancelledGivesAnEmptyTitle) {
    // The typed title must not survive: Cancel on a new note leaves the note's title empty.
    Edit(nullptr, [](EditNoteWindow& e) {
        e.NoteTitleField().set_text("Typed, then thought better of it");
        e.btnCancel().Press();
    });
    EXPECT_TRUE(editor.IsNew());
    EXPECT_EQ(editor.CurrentNote()->Title, "");
    // Two calls must return the same note, not a new one each time.
    EXPECT_EQ(editor.CurrentNote(), editor.CurrentNote()) << "one note per editor";
}

TEST_F(EditNoteWindowTest, NewNoteSavedWithDefaultsAndTodayAsEntryDate) {
    std::string shownEntryDate;
    // The entry date is read from the field during the modal run, before Save, to check what the
    // user saw.
    Edit(nullptr, [&](EditNoteWindow& e) {
        shownEntryDate = e.NoteEntryDateField().get_text();
        e.NoteTitleField().grab_focus();
        // Typed as keys into the focused title field, so the editor's keystroke handling enables
        // Save.
        TypeText(e, "Call the bank");
        e.btnSave().Press();
    });
    EXPECT_TRUE(std::regex_match(shownEntryDate, std::regex("[0-9]{2}/[0-9]{2}/[0-9]{4}")))
        << shownEntryDate;
    EXPECT_EQ(shownEntryDate, Today());

    ASSERT_TRUE(editor.IsNew());
    // Apart from Title, Category 1 ("Task") and today's EntryDate, every compared field must keep
    // Note's default value.
    Note expected;
    expected.Title = "Call the bank";
    expected.Category = 1;
    expected.EntryDate = Today();
    ExpectSameFields(*editor.CurrentNote(), expected);
}

TEST_F(EditNoteWindowTest, ExistingNoteChangedThenCancelledKeepsEveryField) {
    NoteRef note = SampleNote();
    const Note before = *note;
    // The same edits are made twice: once ended by the Cancel button, once by the Escape key.
    for (bool byEscape : {false, true}) {
        EditNoteWindow fresh;
        fresh.SetCurrentNote(note);
        WhenEditorShows([byEscape](EditNoteWindow& e) {
            e.NoteTitleField().set_text("Changed");
            e.NoteDetailsArea().SetText("Changed too");
            PressSegment(e.NoteCategory(), 4);
            e.popNotePriorityField().set_active(9);
            e.popNoteStageField().set_active(2);
            e.NoteProgressField().set_text("99");
            // Gtk::Calendar months count from 0, so this is January 2030. The press on the due
            // date field and the click on the date button then write the pick into that field.
            e.DatePicker1().select_month(0, 2030);
            e.DatePicker1().select_day(1);
            PressMouse(e.NoteDueDateField());
            e.btnSelectDate().clicked();
            if (byEscape)
                Type(e, {GDK_KEY_Escape});
            else
                e.btnCancel().Press();
        });
        ShowWindowModal(fresh);
        EXPECT_FALSE(EditorTimedOut()) << (byEscape ? "Escape" : "Cancel") << " left it open";
        EXPECT_FALSE(fresh.IsNew());
        // The editor still holds the very same shared note, and each of its fields equals the copy
        // taken before the edits.
        EXPECT_EQ(fresh.CurrentNote(), note);
        ExpectSameFields(*note, before);
    }
}

TEST_F(EditNoteWindowTest, SaveWritesIntoTheVeryNotePassedIn) {
    NoteRef note = SampleNote();
    Note expected = *note;
    Edit(note, [](EditNoteWindow& e) {
        e.NoteTitleField().set_text("Quarterly report, final");
        // Quotes, a line break and non-ASCII bytes must all come back unchanged.
        e.NoteDetailsArea().SetText("Sent \"as is\"\nit\xe2\x80\x99s done");
        PressSegment(e.NoteCategory(), 4);
        e.popNotePriorityField().set_active(9);
        e.popNoteStageField().set_active(2);
        e.NoteProgressField().set_text("100");
        e.btnSave().Press();
    });
    expected.Title = "Quarterly report, final";
    expected.Details = "Sent \"as is\"\nit\xe2\x80\x99s done";
    // Segment 4 ("Project") saves as 4, priority row 9 as 9, stage row 2 ("Done") as 2, and the
    // text "100" as 100. Untouched fields keep the sample's values because expected began as a
    // copy.
    expected.Category = 4;
    expected.Priority = 9;
    expected.Stage = 2;
    expected.Varozora = 100;
    EXPECT_EQ(editor.CurrentNote(), note);
    EXPECT_FALSE(editor.IsNew());
    ExpectSameFields(*note, expected);
}

// A title of a single space counts as not empty. The window is never shown, yet an enabled Save
// still closes it.
TEST_F(EditNoteWindowTest, SaveIsEnabledExactlyWhileTheTitleIsNotEmpty) {
    struct Case {
        const char* stored;
        bool enabledAtOpen;
        const char* typed;
        bool enabledAfter;
    } cases[] = {
        {"Has a title", true, "", false},
        {"", false, " ", true},
        {"", false, "x", true},
        {" ", true, "", false},
    };
    for (const auto& c : cases) {
        EditNoteWindow fresh;
        auto note = SampleNote();
        note->Title = c.stored;
        fresh.SetCurrentNote(note);
        EXPECT_EQ(fresh.btnSave().Enabled(), c.enabledAtOpen) << '"' << c.stored << '"';
        fresh.NoteTitleField().set_text(c.typed);
        EXPECT_EQ(fresh.btnSave().Enabled(), c.enabledAfter) << '"' << c.typed << '"';
        fresh.btnSave().Press(); // does nothing while disabled
        // Only an enabled Save closes the editor, so IsClosed follows enabledAfter.
        EXPECT_EQ(fresh.IsClosed(), c.enabledAfter);
    }
}

// Traces: "150" goes "1", "15", then "150" becomes "100". In "1000" the last "0" turns "100" into
// "1000", which becomes "100". Text that is not a whole number, such as "7.5" or "abc", stays as
// typed.
TEST_F(EditNoteWindowTest, ProgressIsClampedOnEveryKeystroke) {
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {{"-5", "0"}, {"150", "100"}, {"1000", "100"}, {"100", "100"},
                 {"0", "0"},  {"42", "42"},   {"7.5", "7.5"},  {"abc", "abc"}};
    editor.SetCurrentNote(nullptr);
    // Shown non-modally so the typed keys reach the focused field; it is closed at the end.
    ShowWindow(editor);
    for (const auto& c : cases) {
        // Each case starts from an empty, focused field, so no text is left over from the case
        // before.
        editor.NoteProgressField().set_text("");
        editor.NoteProgressField().grab_focus();
        TypeText(editor, c.typed);
        EXPECT_EQ(editor.NoteProgressField().get_text(), c.shown) << "typed " << c.typed;
    }
    CloseWindow(editor);
}

TEST_F(EditNoteWindowTest, StoredProgressOutOfRangeOpensClampedAndIsSavedClamped) {
    struct Case {
        std::int64_t stored;
        const char* shown;
        std::int64_t saved;
    } cases[] = {{250, "100", 100}, {-20, "0", 0}, {55, "55", 55}};
    for (const auto& c : cases) {
        EditNoteWindow fresh;
        auto note = SampleNote();
        note->Varozora = c.stored;
        fresh.SetCurrentNote(note);
        EXPECT_EQ(fresh.NoteProgressField().get_text(), c.shown);
        // Opening only changes what is shown. For example a stored 250 shows as "100" and reaches
        // the note only on Save.
        EXPECT_EQ(note->Varozora, c.stored) << "only Save changes the note";
        fresh.btnSave().Press();
        EXPECT_EQ(note->Varozora, c.saved);
    }
}

TEST_F(EditNoteWindowTest, CalendarPickGoesIntoTheLastClickedDateFieldOnly) {
    NoteRef note = SampleNote();
    Note expected = *note;
    Edit(note, [&](EditNoteWindow& e) {
        e.btnSelectDate().set_visible(true);
        // DateField is still 0 here, so the click writes nothing; at the end only StartedDate
        // differs from the sample.
        e.btnSelectDate().clicked(); // no field clicked yet: nothing written
        PressMouse(e.NoteDueDateField());
        EXPECT_TRUE(e.DatePicker1().get_visible());
        EXPECT_TRUE(e.btnSelectDate().get_visible());
        // A second field press moves the target, and the pick goes only to the last field pressed.
        PressMouse(e.NoteStartedDateField());
        EXPECT_EQ(e.DateField, 3);
        // Month 2 counts from 0 and means March, so day 7 gives "03/07/2024" below.
        e.DatePicker1().select_month(2, 2024);
        e.DatePicker1().select_day(7);
        e.btnSelectDate().clicked();
        EXPECT_FALSE(e.DatePicker1().get_visible());
        EXPECT_FALSE(e.btnSelectDate().get_visible());
        EXPECT_EQ(e.DateField, 3) << "kept after the pick";

        // The picker comes back with the selection it had, not at the field's date.
        PressMouse(e.NoteCompletionDateField());
        // Pressing a new date field shows the picker still on day 7 from the last pick, not on the
        // field's own date.
        auto shown = e.DatePicker1().SelectedDate();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->Day, 7);
        // A picker without a selected day writes nothing.
        e.DatePicker1().select_day(0);
        e.btnSelectDate().clicked();
        EXPECT_FALSE(e.DatePicker1().get_visible());
        e.btnSave().Press();
    });
    expected.StartedDate = "03/07/2024";
    ExpectSameFields(*note, expected);
}

// Escape closes the innermost thing open: a shown calendar first, however it was opened, with
// nothing picked and the keys back on its date field; only then the editor, as a Cancel.
TEST_F(EditNoteWindowTest, EscapeClosesAShownCalendarBeforeTheEditor) {
    // The calendar is opened once by Space on the focused due date field and once by a mouse
    // press.
    for (bool bySpace : {true, false}) {
        SCOPED_TRACE(bySpace ? "opened by Space" : "opened by a click");
        EditNoteWindow fresh;
        fresh.SetCurrentNote(nullptr);
        bool calendarClosedAlone = false;
        WhenEditorShows([&](EditNoteWindow& e) {
            // Typed into whatever has the focus when the editor shows; the check on "Keep me"
            // below requires that to be the title field.
            TypeText(e, "Keep me");
            e.NoteDueDateField().grab_focus();
            if (bySpace)
                Type(e, {GDK_KEY_space, GDK_KEY_Right});
            else
                PressMouse(e.NoteDueDateField());
            ASSERT_TRUE(e.DatePicker1().get_visible());
            Type(e, {GDK_KEY_Escape});
            // Recorded here and checked after the modal run: the first Escape must close only the
            // calendar and its button, not the editor.
            calendarClosedAlone =
                !e.IsClosed() && !e.DatePicker1().get_visible() && !e.btnSelectDate().get_visible();
            EXPECT_TRUE(e.NoteDueDateField().has_focus());
            EXPECT_EQ(e.NoteTitleField().get_text(), "Keep me");
            // Right has moved the calendar before the Escape, so an empty field shows that Escape
            // did not take the move as a pick.
            EXPECT_EQ(e.NoteDueDateField().get_text(), "") << "Escape picks no day";
            Type(e, {GDK_KEY_Escape});
        });
        ShowWindowModal(fresh);
        EXPECT_TRUE(calendarClosedAlone) << "Escape in the calendar closed the editor";
        EXPECT_FALSE(EditorTimedOut()) << "the second Escape left the editor open";
        EXPECT_EQ(fresh.CurrentNote()->Title, "") << "the second Escape cancels";
    }
}

TEST_F(EditNoteWindowTest, DateFieldsCannotBeTypedInto) {
    auto note = SampleNote();
    editor.SetCurrentNote(note);
    ShowWindow(editor);
    editor.NoteEntryDateField().grab_focus();
    // Digits, Backspace and Delete all reach the focused entry date field, yet its text must stay
    // as stored.
    TypeText(editor, "99");
    Type(editor, {GDK_KEY_BackSpace, GDK_KEY_Delete});
    EXPECT_EQ(editor.NoteEntryDateField().get_text(), "01/02/2023");
    CloseWindow(editor);
}

// The contrast ratio of two colours as WCAG measures it.
double Contrast(Colour a, Colour b) {
    // Relative luminance: each 0..255 channel is made linear, then weighted, with green counting
    // most.
    auto luminance = [](Colour c) {
        auto linear = [](int value) {
            const double v = value / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.Red) + 0.7152 * linear(c.Green) + 0.0722 * linear(c.Blue);
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter value goes on top, so the ratio is at least 1. Black against white gives (1 +
    // 0.05) / (0 + 0.05) = 21, and a colour against itself gives 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(EditNoteWindowTest, FirstLookShowsCaptionsWholeTheSelectionPlainlyAndNoFalseCursor) {
    ShowWindow(editor);
    // No note is set, so the due date field is empty when the press shows the calendar and the
    // button.
    PressMouse(editor.NoteDueDateField()); // shows the calendar and its button
    Gtk::Button& selectDate = editor.btnSelectDate();
    // Width 179 means the button's layout has settled. The fixed 100 ms wait after it lets drawing
    // catch up, since its condition is never true.
    ASSERT_TRUE(WaitUntil([&] { return selectDate.get_allocated_width() == 179; }));
    WaitUntil([] { return false; }, std::chrono::milliseconds(100));

    EXPECT_TRUE(CaptionDrawnWhole(selectDate));

    // An empty date field that has the focus shows no text cursor: it cannot be typed into.
    Gtk::Entry& date = editor.NoteDueDateField();
    date.grab_focus();
    PressKey(editor, GDK_KEY_End);
    ASSERT_TRUE(date.has_focus());
    auto field = Drawn(date);
    int dark = 0;
    // Scans inside a 4-pixel margin and counts pixels darker than mid grey (channel sum below
    // 384). A drawn cursor, or any dark text, would raise the count.
    for (int fx = 4; fx < field->get_width() - 4; ++fx)
        for (int fy = 4; fy < field->get_height() - 4; ++fy) {
            const Colour c = PixelAt(field, fx, fy);
            dark += c.Red + c.Green + c.Blue < 3 * 128;
        }
    EXPECT_EQ(dark, 0) << "a text cursor is drawn";

    // The selected category ("Task") stands out from the others.
    SegmentedControl& category = editor.NoteCategory();
    auto segments = Drawn(category);
    // Samples a pixel 10 px in from the segment's left edge at its vertical middle.
    // translate_coordinates maps it into the drawing of the whole control.
    auto faceOf = [&](int index) {
        Gtk::Widget& segment = *category.get_children().at(static_cast<std::size_t>(index));
        int sx, sy;
        segment.translate_coordinates(category, 0, 0, sx, sy);
        return PixelAt(segments, sx + 10, sy + segment.get_allocated_height() / 2);
    };
    for (int index : {0, 2, 3, 4})
        EXPECT_GE(Contrast(faceOf(1), faceOf(index)), 3.0) << index;

    // The details keep off the area's border.
    Gtk::TextView& details = editor.NoteDetailsArea().View();
    Gdk::Rectangle first;
    details.get_iter_location(details.get_buffer()->begin(), first);
    int dx, dy;
    // The first character's place in widget coordinates must be at least 4 px from the left and
    // top edges.
    details.buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET, first.get_x(), first.get_y(), dx, dy);
    EXPECT_GE(dx, 4);
    EXPECT_GE(dy, 4);
    CloseWindow(editor);
}

// How wide the pop-up's text cell must be to draw this row whole.
int RowWidth(PopupMenu& popup, Gtk::Widget& cellView, const std::string& row) {
    // Sets the pop-up's first cell renderer to the row's text and asks its natural width. The
    // renderer keeps that text afterwards.
    auto* text = dynamic_cast<Gtk::CellRendererText*>(popup.get_cells().at(0));
    text->property_text() = row;
    int least = 0, natural = 0;
    text->get_preferred_width(cellView, least, natural);
    return natural;
}

// Every priority and stage reads whole on the pop-up's face and among its rows when it opens; so
// do the longest progress and date texts in their fields.
TEST_F(EditNoteWindowTest, EveryValueShowsWholeInItsControl) {
    auto note = SampleNote();
    // The widest values: progress 100 and a two-digit month and day.
    note->Varozora = 100;
    note->DueDate = "12/28/2028";
    editor.SetCurrentNote(note);
    ShowWindow(editor);
    ASSERT_TRUE(WaitUntil([&] { return editor.popNoteStageField().get_allocated_width() > 1; }));
    for (PopupMenu* popup : {&editor.popNotePriorityField(), &editor.popNoteStageField()}) {
        std::vector<std::string> rows;
        // The comma operator makes a row active and then tests it. The loop stops at the first row
        // number that does not take, for example 10 for the priorities.
        for (int row = 0; popup->set_active(row), popup->get_active_row_number() == row; ++row)
            rows.push_back(popup->get_active_text());
        ASSERT_FALSE(rows.empty());
        for (std::size_t row = 0; row < rows.size(); ++row) {
            popup->set_active(static_cast<int>(row));
            // A short wait lets the face allocate for the newly active row before its width is
            // read.
            WaitUntil([] { return false; }, std::chrono::milliseconds(20));
            Gtk::Widget& face = *popup->get_child();
            EXPECT_LE(RowWidth(*popup, face, rows[row]), face.get_allocated_width())
                << "\"" << rows[row] << "\" is cut on the face of " << popup->get_name();
        }
        popup->popup();
        // Lists the menus attached to the pop-up widget; the first one is the menu that popup()
        // opened.
        GList* menus = gtk_menu_get_for_attach_widget(GTK_WIDGET(popup->gobj()));
        ASSERT_NE(menus, nullptr) << "the pop-up of " << popup->get_name() << " did not open";
        auto* menu = Glib::wrap(GTK_MENU(menus->data));
        ASSERT_TRUE(WaitUntil([&] { return menu->get_mapped(); }));
        std::vector<Gtk::Widget*> items = menu->get_children();
        // One menu item per row that was read, in the same order, so rows[row] matches items[row].
        ASSERT_EQ(items.size(), rows.size());
        for (std::size_t row = 0; row < rows.size(); ++row) {
            Gtk::Widget& cell = *dynamic_cast<Gtk::Bin*>(items[row])->get_child();
            EXPECT_LE(RowWidth(*popup, cell, rows[row]), cell.get_allocated_width())
                << "\"" << rows[row] << "\" is cut among the rows of " << popup->get_name();
        }
        popup->popdown();
    }
    for (Gtk::Entry* field : {&editor.NoteProgressField(), &editor.NoteDueDateField()}) {
        const Gdk::Rectangle room = field->get_text_area();
        int width = 0, height = 0;
        field->get_layout()->get_pixel_size(width, height);
        // The laid-out text must fit the entry's text area, not just the widget.
        EXPECT_LE(width, room.get_width()) << "\"" << field->get_text() << "\" is cut";
    }
    CloseWindow(editor);
}

// Codes outside the editor's choices show no selection: segments "00000" and row -1. They are
// saved unchanged unless the user picks something. A date in another format is shown and saved as
// stored.
TEST_F(EditNoteWindowTest, StoredTextsAndCodesTheEditorCannotShowAreKeptUnlessChanged) {
    struct Case {
        std::int64_t category, priority, stage;
        const char* segments;
        int pickSegment, pickPriority, pickStage; // -1: left alone
        std::int64_t savedCategory, savedPriority, savedStage;
    } cases[] = {
        {7, 12, 5, "00000", -1, -1, -1, 7, 12, 5},
        {7, 12, 5, "00000", 3, 4, 1, 3, 4, 1},
        {-1, -3, -1, "00000", -1, -1, -1, -1, -3, -1},
        {2, 9, 2, "00100", -1, -1, -1, 2, 9, 2},
    };
    for (const auto& c : cases) {
        EditNoteWindow fresh;
        auto note = SampleNote();
        note->Category = c.category;
        note->Priority = c.priority;
        note->Stage = c.stage;
        note->DueDate = "2024-03-07";
        fresh.SetCurrentNote(note);
        EXPECT_EQ(Selection(fresh.NoteCategory()), c.segments);
        // Priorities 0 to 9 and stages 0 to 2 have rows; any other code leaves the pop-up with no
        // active row.
        const bool priorityShown = c.priority >= 0 && c.priority <= 9;
        const bool stageShown = c.stage >= 0 && c.stage <= 2;
        EXPECT_EQ(fresh.popNotePriorityField().get_active_row_number(),
                  priorityShown ? c.priority : -1);
        EXPECT_EQ(fresh.popNoteStageField().get_active_row_number(), stageShown ? c.stage : -1);
        EXPECT_EQ(fresh.NoteDueDateField().get_text(), "2024-03-07");
        if (c.pickSegment >= 0)
            PressSegment(fresh.NoteCategory(), c.pickSegment);
        if (c.pickPriority >= 0)
            fresh.popNotePriorityField().set_active(c.pickPriority);
        if (c.pickStage >= 0)
            fresh.popNoteStageField().set_active(c.pickStage);
        fresh.btnSave().Press();
        EXPECT_EQ(note->Category, c.savedCategory);
        EXPECT_EQ(note->Priority, c.savedPriority);
        EXPECT_EQ(note->Stage, c.savedStage);
        EXPECT_EQ(note->DueDate, "2024-03-07");
    }
}

// A title another tool wrote over several lines shows on one line; saved untouched it keeps its
// bytes, and only a title the user edits is saved as shown.
TEST_F(EditNoteWindowTest, ATitleWithLineBreaksShowsOnOneLineAndIsKeptUnlessEdited) {
    // The line separator, the paragraph separator and the CR LF pair each show as a single space.
    const char* const stored = "Plan\u2028the\u2029trip\r\nnow";
    for (const bool edit : {false, true}) {
        EditNoteWindow fresh;
        auto note = SampleNote();
        note->Title = stored;
        fresh.SetCurrentNote(note);
        EXPECT_EQ(fresh.NoteTitleField().get_text(), "Plan the trip now");
        if (edit)
            fresh.NoteTitleField().set_text(fresh.NoteTitleField().get_text() + "!");
        fresh.btnSave().Press();
        // Unedited, the stored bytes are kept. Edited, the shown one-line text plus "!" is saved.
        EXPECT_EQ(note->Title, edit ? "Plan the trip now!" : stored);
    }
}

TEST_F(EditNoteWindowTest, AWindowManagerCloseIsACancel) {
    // Sends a GDK_DELETE for the editor's window through gtk_main_do_event, the same path a window
    // manager's close request takes.
    auto deleteEvent = [](EditNoteWindow& e) {
        GdkEvent* event = gdk_event_new(GDK_DELETE);
        // gdk_event_free releases the event's window, so a reference is taken for it here.
        event->any.window = GDK_WINDOW(g_object_ref(e.get_window()->gobj()));
        gtk_main_do_event(event);
        gdk_event_free(event);
    };
    Edit(nullptr, [&](EditNoteWindow& e) {
        e.NoteTitleField().set_text("Not wanted");
        deleteEvent(e);
    });
    // Closing a new note this way must leave its title empty.
    EXPECT_TRUE(editor.IsNew());
    EXPECT_EQ(editor.CurrentNote()->Title, "") << "a new note is not added as Untitled";

    NoteRef note = SampleNote();
    const Note before = *note;
    EditNoteWindow existing;
    existing.SetCurrentNote(note);
    WhenEditorShows([&](EditNoteWindow& e) {
        e.NoteTitleField().set_text("Changed");
        deleteEvent(e);
    });
    // For an existing note, the same close leaves every field as it was before the edit.
    ShowWindowModal(existing);
    EXPECT_FALSE(EditorTimedOut());
    ExpectSameFields(*note, before);
}

} // namespace
