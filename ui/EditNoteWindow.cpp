/*
 * Builds and runs the note editor. The constructor lays out a fixed-size window and creates every
 * control by name through AddControl, and the accessors at the end fetch each control back by that
 * same name. SetCurrentNote copies a note's fields into the controls, or defaults for a new note.
 * btnSave_Pressed copies them back into CurrentNote and closes, while btnCancel_Pressed closes and
 * leaves the note as it was. The four date fields share one calendar: a click or activation key
 * records the field in DateField and shows the calendar with its button, and a pick writes
 * MM/dd/yyyy text into that field.
 */
#include "ui/EditNoteWindow.h"

#include "components/DatePicker.h"
#include "components/FlatButton.h"
#include "platform/system/DateTime.h"
#include "platform/system/ParseInteger.h"
#include "platform/system/Text.h"
#include "platform/windows/ActivationKey.h"
#include "platform/windows/FittedCaption.h"
#include "platform/windows/OneLineField.h"
#include "platform/windows/PopupMenu.h"
#include "platform/windows/SegmentedControl.h"
#include "platform/windows/Style.h"
#include "platform/windows/TextArea.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <iterator>

namespace {

constexpr Colour Black{0, 0, 0};
constexpr Colour White{255, 255, 255};
constexpr unsigned LeftTop = AnchorLeft | AnchorTop;

// Segment order is the stored category number: index 0 is Idea, 1 is Task and so on, as
// SetCurrentNote and btnSave_Pressed use the index directly.
const char* const CategoryCaptions[] = {"Idea", "Task", "Reminder", "Note", "Project"};
// A stored Stage is the row index here, so 0 is Waiting and 2 is Done.
const char* const StageRows[] = {"Waiting", "In Varozora", "Done"};
// The priority rows show 0 to 9, with each row's number equal to its index, so SelectRow and
// TakeRow pass codes through unchanged.
constexpr int PriorityRows = 10;

// A pop-up shows a stored code as its row; a code it has no row for leaves no row selected,
// and then Save keeps the stored code.
void SelectRow(Gtk::ComboBoxText& popup, std::int64_t code, int rows) {
    // For example, a stored priority of 12 with 10 rows gives -1 and no selection, and a stage of
    // 2 with 3 rows selects Done.
    popup.set_active(code >= 0 && code < rows ? static_cast<int>(code) : -1);
}

// Writes back only when a row is selected: with none (-1), the code keeps the stored value that
// SelectRow could not show.
void TakeRow(const Gtk::ComboBoxText& popup, std::int64_t& code) {
    const int row = popup.get_active_row_number();
    if (row >= 0)
        code = row;
}

} // namespace

// Layout runs before CreateControls, so the window settings are in place before any control is
// added.
EditNoteWindow::EditNoteWindow() : Glib::ObjectBase("BrevantEditNoteWindow") {
    Layout();
    CreateControls();
    // No control is a Tab stop, so the keyboard would reach none: typing starts in the title.
    NoteTitleField().grab_focus();
}

void EditNoteWindow::Layout() {
    WindowSettings settings;
    settings.Background = Colour{240, 240, 240};
    settings.Title = "Brevant Varozora - Edit Item";
    settings.Width = 1086;
    settings.Height = 600;
    // Minimum and maximum equal to the size, with Resizable off, pin the window at 1086 by 600.
    settings.MinWidth = settings.MaxWidth = 1086;
    settings.MinHeight = settings.MaxHeight = 600;
    settings.CloseButton = false;
    settings.MinimizeButton = false;
    settings.MaximizeButton = false;
    settings.Resizable = false;
    settings.Position = WindowSettings::Placement::CentredOnParent;
    // Its caller shows it modally.
    settings.VisibleWhenMade = false;
    ApplySettings(settings);
}

void EditNoteWindow::CreateControls() {
    _CreateControls0();
}

void EditNoteWindow::_CreateControls0() {
    // A caption's underscore marks its mnemonic: Alt and that letter move to the label's field.
    // GTK underlines the letter only while Alt is held, so the label reads as designed.
    auto label = [this](const char* name, DesignRect design, unsigned anchors, const char* caption,
                        double points, bool rightAligned) -> Gtk::Label& {
        auto& control = AddControl<Gtk::Label>(name, design, anchors);
        control.set_text_with_mnemonic(caption);
        Style::SetTextColour(control, Black);
        Style::SetFont(control, points, true);
        // Right-aligned captions end against the control to their right; for example, Priority
        // spans x 803 to 902 and its pop-up starts at 914.
        control.set_xalign(rightAligned ? 1.0f : 0.0f);
        control.set_single_line_mode(true);
        control.set_selectable(false);
        return control;
    };
    // Every Entry made here shares the white face, black 12-point text and frame; only name,
    // position and size differ.
    auto field = [this](const char* name, DesignRect design) -> Gtk::Entry& {
        auto& control = AddControl<Gtk::Entry>(name, design, LeftTop);
        Style::SetBackgroundColour(control, White);
        Style::SetTextColour(control, Black);
        Style::SetFont(control, 12, false);
        control.set_has_frame(true);
        return control;
    };
    // Builds a read-only, centred date entry tied to its label; `number` is the DateField code 1
    // to 4 for that field, captured by value for both handlers below.
    auto dateField = [&](const char* name, DesignRect design, std::int64_t number,
                         Gtk::Label& label) {
        auto& control = field(name, design);
        Style::LabelControl(label, control);
        // Not editable and without a cursor: text gets in only through SetCurrentNote or a
        // calendar pick.
        control.set_alignment(0.5f);
        control.set_editable(false);
        Style::HideTextCursor(control);
        // Ahead of the field's own handling, which still gets the click (the answer is false).
        control.signal_button_press_event().connect(
            [this, number](GdkEventButton* event) {
                // Only a single press opens the calendar; the extra double- and triple-click
                // events GTK also sends fall through untouched.
                if (event->type != GDK_BUTTON_PRESS)
                    return false;
                const int x = static_cast<int>(event->x), y = static_cast<int>(event->y);
                // Any number other than 1 to 3 is treated as the completion field; the calls below
                // pass only 1 to 4.
                switch (number) {
                case 1:
                    return NoteEntryDateField_MouseDown(x, y);
                case 2:
                    return NoteDueDateField_MouseDown(x, y);
                case 3:
                    return NoteStartedDateField_MouseDown(x, y);
                default:
                    return NoteCompletionDateField_MouseDown(x, y);
                }
            },
            false);
        // Space or Return opens the calendar for the field, as a click does, and gives it the
        // keys; Return there picks the day (Calendar_KeyPressed).
        control.signal_key_press_event().connect(
            [this, number](GdkEventKey* event) {
                if (!IsActivationKey(event))
                    return false;
                DateFieldClicked(number);
                DatePicker1().grab_focus();
                // True keeps Space or Return from reaching the entry itself.
                return true;
            },
            false);
    };
    // All four state colours are the face colour and hover is off, so the button keeps one colour
    // whether pressed, hovered or disabled.
    auto flatButton = [this](const char* name, DesignRect design, const char* caption,
                             Colour face) -> FlatButton& {
        auto& control = AddControl<FlatButton>(name, design, AnchorRight | AnchorBottom, caption);
        FlatButtonColours colours;
        colours.Normal = colours.Disabled = colours.Pressed = colours.Hover = face;
        colours.UseHover = false;
        control.SetColours(colours);
        control.SetCornerArc(30);
        control.SetCaptionPoints(12);
        return control;
    };

    auto& titleLabel = label("lblTitle", {31, 10, 100, 20}, LeftTop, "_Title:", 12, false);
    auto& title = field("NoteTitleField", {31, 30, 749, 24});
    Style::LabelControl(titleLabel, title);
    // A title is one list row high: pasted line breaks and tabs become spaces.
    OneLineField::Keep(title, true);
    // The title handler is the only place that turns Save on or off.
    title.signal_changed().connect([this] { NoteTitleField_TextChanged(); });

    auto& detailsLabel = label("lblDetails", {31, 66, 100, 20}, LeftTop, "_Details:", 12, false);
    auto& details = AddControl<TextArea>("NoteDetailsArea", {31, 87, 749, 434},
                                         AnchorLeft | AnchorTop | AnchorBottom, "NoteDetailsArea");
    Style::SetBackgroundColour(details.View(), White);
    Style::SetTextColour(details.View(), Black);
    Style::SetFont(details.View(), 12, false);
    details.SetSpellChecking(true);
    Style::LabelControl(detailsLabel, details.View());
    details.SignalTextChanged().connect([this] { NoteDetailsArea_TextChanged(); });

    auto& categoryLabel = label("lblCatagory", {31, 533, 100, 20}, AnchorLeft | AnchorBottom,
                                "C_ategory:", 12, false);
    auto& category = AddControl<SegmentedControl>("NoteCategory", {31, 556, 749, 24},
                                                  AnchorLeft | AnchorBottom, "NoteCategory");
    Style::LabelControl(categoryLabel, category);
    // The third argument is true only for the element that is CategoryCaptions[1], compared as a
    // pointer, so Task starts selected; five segments of 145 take 725 of the 749 pixels before
    // SizeToFit.
    for (const char* caption : CategoryCaptions)
        category.AddSegment(caption, 145, caption == CategoryCaptions[1]);
    category.SizeToFit();

    auto& priorityLabel = label("lblPriority", {803, 30, 99, 20}, LeftTop, "_Priority:", 12, true);
    auto& stageLabel = label("lblStage", {803, 66, 99, 20}, LeftTop, "_Stage:", 12, true);
    // As wide as the date fields below it: at the 80 pixels of the design "In Varozora" showed
    // cut to "In Var…", and nothing stands to its right.
    auto& stage =
        AddControl<PopupMenu>("popNoteStageField", {914, 66, 131, 22}, LeftTop,
                              std::vector<std::string>(std::begin(StageRows), std::end(StageRows)));
    Style::LabelControl(stageLabel, stage);

    auto& progressLabel =
        label("lblProgress", {803, 100, 99, 20}, LeftTop, "% _Varozora:", 12, true);
    auto& progress = field("NoteProgressField", {914, 100, 80, 24});
    Style::LabelControl(progressLabel, progress);
    progress.set_alignment(0.5f);
    // Clamps the number as it is typed; see NoteProgressField_TextChanged.
    progress.signal_changed().connect([this] { NoteProgressField_TextChanged(); });

    // Each call builds the field's label first, as an argument, then the field; the codes 1 to 4
    // must match the switch above and DateFieldEntry.
    dateField("NoteEntryDateField", {914, 132, 131, 24}, 1,
              label("lblEntryDate", {803, 136, 100, 20}, LeftTop, "_Entry Date:", 12, true));
    dateField("NoteDueDateField", {915, 172, 131, 24}, 2,
              label("lblDueDate", {803, 172, 100, 20}, LeftTop, "D_ue Date:", 12, true));
    dateField("NoteStartedDateField", {915, 208, 131, 24}, 3,
              label("lblStartedDate", {803, 208, 100, 20}, LeftTop, "Sta_rted Date:", 12, true));
    dateField(
        "NoteCompletionDateField", {915, 244, 131, 24}, 4,
        label("lblCompletionDate", {792, 244, 111, 20}, LeftTop, "C_ompletion Date:", 12, true));

    // The row texts are 0 to 9, so a stored Priority of 3 selects the row reading 3.
    std::vector<std::string> priorities;
    for (int row = 0; row < PriorityRows; ++row)
        priorities.push_back(IntegerText(row));
    auto& priority =
        AddControl<PopupMenu>("popNotePriorityField", {914, 30, 80, 22}, LeftTop, priorities);
    Style::LabelControl(priorityLabel, priority);

    label("lblProgress1", {998, 100, 25, 20}, LeftTop, "%", 14, false);

    auto& picker =
        AddControl<DatePicker>("DatePicker1", {803, 280, 263, 221}, LeftTop, "DatePicker1");
    // Hidden until a date field asks for it through DateFieldClicked.
    picker.set_visible(false);
    // Read as what it is; the button below it says what it is for.
    Style::SetAccessibleName(picker, "Calendar");
    // Connected ahead of the calendar's own key handling, so Calendar_KeyPressed sees Return
    // first.
    picker.signal_key_press_event().connect(
        [this](GdkEventKey* event) { return Calendar_KeyPressed(event); }, false);

    auto& selectDate = AddControl<Gtk::Button>("btnSelectDate", {844, 503, 179, 30}, LeftTop,
                                               "Select Calendar Date");
    Style::SetTextColour(selectDate, Black);
    FittedCaption::Keep(selectDate, 16, true);
    // Kept out of any show_all, so it stays hidden until DateFieldClicked shows it.
    selectDate.set_no_show_all(true);
    selectDate.set_visible(false);
    selectDate.signal_clicked().connect([this] { btnSelectDate_Pressed(); });

    auto& save = flatButton("btnSave", {986, 556, 80, 30}, "Save", Colour{128, 255, 128});
    // Save starts disabled; only a non-empty title enables it.
    save.SetEnabled(false);
    // Ctrl+Return as well as Ctrl+S: Return alone writes a line break in the details.
    save.SetKeys({"<Control>s", "<Control>Return", "<Control>KP_Enter"});
    save.signal_pressed().connect([this] { btnSave_Pressed(); });
    auto& cancel = flatButton("btnCancel", {894, 556, 80, 30}, "Cancel", Colour{255, 128, 128});
    // Escape is also checked in on_key_press_event, where a shown calendar takes it first.
    cancel.SetKeys({"Escape"});
    cancel.signal_pressed().connect([this] { btnCancel_Pressed(); });
}

NoteRef EditNoteWindow::CurrentNote() {
    // mNote is empty only before any SetCurrentNote call or after SetCurrentNote(nullptr) reset
    // it.
    if (!mNote)
        mNote = std::make_shared<Note>();
    return mNote;
}

void EditNoteWindow::SetCurrentNote(NoteRef note) {
    // Today as MM/dd/yyyy is used only as a new note's entry date; it is the same form
    // btnSelectDate_Pressed writes.
    const std::string today = FormatDate(CurrentDateTime(), "MM/dd/yyyy");
    if (note) {
        SelectRow(popNotePriorityField(), note->Priority, PriorityRows);
        mKeptTitle.Show(NoteTitleField(), note->Title);
        mKeptDetails.Show(NoteDetailsArea(), note->Details);
        // Segments are cleared first so that only the note's category shows selected; a category
        // outside 0 to SegmentCount()-1 leaves none, and Save then keeps the stored value.
        ClearSegments();
        if (note->Category >= 0 && note->Category < NoteCategory().SegmentCount())
            NoteCategory().SetSegmentSelected(static_cast<int>(note->Category), true);
        SelectRow(popNoteStageField(), note->Stage, static_cast<int>(std::size(StageRows)));
        NoteProgressField().set_text(IntegerText(note->Varozora));
        mKeptEntryDate.Show(NoteEntryDateField(), note->EntryDate);
        mKeptDueDate.Show(NoteDueDateField(), note->DueDate);
        mKeptStartedDate.Show(NoteStartedDateField(), note->StartedDate);
        mKeptCompletionDate.Show(NoteCompletionDateField(), note->CompletionDate);
        // Moved only after every field was read from it; mNote is then the caller's own note, so
        // Save writes into it.
        mNote = std::move(note);
        mIsNew = false;
    } else {
        mKeptTitle.Show(NoteTitleField(), "");
        mKeptDetails.Show(NoteDetailsArea(), "");
        mKeptEntryDate.Show(NoteEntryDateField(), today);
        // Task, index 1, is the default category, the same segment made selected at creation.
        NoteCategory().SetSegmentSelected(1, true);
        popNotePriorityField().set_active(0);
        popNoteStageField().set_active(0);
        NoteProgressField().set_text("0");
        mKeptDueDate.Show(NoteDueDateField(), "");
        mKeptStartedDate.Show(NoteStartedDateField(), "");
        mKeptCompletionDate.Show(NoteCompletionDateField(), "");
        // With mNote empty, CurrentNote makes the new note only when Save or Cancel first asks for
        // it.
        mNote.reset();
        mIsNew = true;
    }
}

void EditNoteWindow::ClearSegments() {
    for (int index = 0; index < NoteCategory().SegmentCount(); ++index)
        NoteCategory().SetSegmentSelected(index, false);
}

void EditNoteWindow::NoteTitleField_TextChanged() {
    // Any character counts, blanks too.
    btnSave().SetEnabled(!NoteTitleField().get_text().empty());
}

void EditNoteWindow::NoteDetailsArea_TextChanged() {}

void EditNoteWindow::NoteProgressField_TextChanged() {
    // Setting the text raises this handler again; that pass finds 0 or 100 and changes nothing.
    auto& field = NoteProgressField();
    // A value below 0 becomes 0 and one above 100 becomes 100, so 150 reads as 100; the second
    // check reads the text again after the first may have changed it.
    if (ParseInteger(field.get_text().raw()) < 0)
        field.set_text("0");
    if (ParseInteger(field.get_text().raw()) > 100)
        field.set_text("100");
}

// The click position is unused; the four handlers differ only in the DateField code they pass.
bool EditNoteWindow::NoteEntryDateField_MouseDown(int, int) {
    return DateFieldClicked(1);
}

bool EditNoteWindow::NoteDueDateField_MouseDown(int, int) {
    return DateFieldClicked(2);
}

bool EditNoteWindow::NoteStartedDateField_MouseDown(int, int) {
    return DateFieldClicked(3);
}

bool EditNoteWindow::NoteCompletionDateField_MouseDown(int, int) {
    return DateFieldClicked(4);
}

// Returns false so the entry's own press handling still runs.
bool EditNoteWindow::DateFieldClicked(std::int64_t field) {
    // The picker keeps its own last selection; it does not jump to the field's date.
    DateField = field;
    DatePicker1().set_visible(true);
    btnSelectDate().set_visible(true);
    return false;
}

// Maps a DateField code to its entry; 0 or any other value gives nullptr, which every caller
// checks.
Gtk::Entry* EditNoteWindow::DateFieldEntry(std::int64_t field) const {
    switch (field) {
    case 1:
        return &NoteEntryDateField();
    case 2:
        return &NoteDueDateField();
    case 3:
        return &NoteStartedDateField();
    case 4:
        return &NoteCompletionDateField();
    default:
        return nullptr;
    }
}

// With DateField 0 nothing is written, and with no day selected in the picker the field keeps its
// text; the calendar and its button hide either way.
void EditNoteWindow::btnSelectDate_Pressed() {
    if (Gtk::Entry* target = DateFieldEntry(DateField)) {
        if (auto date = DatePicker1().SelectedDate())
            target->set_text(FormatInteger(date->Month, "00") + "/" +
                             FormatInteger(date->Day, "00") + "/" +
                             FormatInteger(date->Year, "0000"));
    }
    DatePicker1().set_visible(false);
    btnSelectDate().set_visible(false);
}

void EditNoteWindow::btnSave_Pressed() {
    // For an existing note this is the note passed to SetCurrentNote, overwritten in place below;
    // for a new one it is the fresh note made on this read.
    NoteRef note = CurrentNote();
    TakeRow(popNotePriorityField(), note->Priority);
    note->Title = mKeptTitle.Take(NoteTitleField());
    note->Details = mKeptDetails.Take(NoteDetailsArea());
    TakeRow(popNoteStageField(), note->Stage);
    // Parsed from the field's text, which the change handler has already clamped to 0 to 100.
    note->Varozora = ParseInteger(NoteProgressField().get_text().raw());
    note->EntryDate = mKeptEntryDate.Take(NoteEntryDateField());
    note->DueDate = mKeptDueDate.Take(NoteDueDateField());
    note->StartedDate = mKeptStartedDate.Take(NoteStartedDateField());
    note->CompletionDate = mKeptCompletionDate.Take(NoteCompletionDateField());
    // No selected segment keeps the stored category.
    for (int index = 0; index < NoteCategory().SegmentCount(); ++index) {
        if (NoteCategory().SegmentSelected(index)) {
            // The first selected segment wins.
            note->Category = index;
            break;
        }
    }
    CloseWindow(*this);
}

void EditNoteWindow::btnCancel_Pressed() {
    // A new note comes back with an empty title, which the caller reads as cancelled; an existing
    // note is left as it was.
    if (IsNew())
        CurrentNote()->Title.clear();
    CloseWindow(*this);
}

// IsClosed keeps a close request from running Cancel a second time; returning true stops GTK's
// default handling, which would destroy the window.
bool EditNoteWindow::on_delete_event(GdkEventAny*) {
    if (!IsClosed())
        btnCancel_Pressed();
    return true;
}

bool EditNoteWindow::on_key_press_event(GdkEventKey* event) {
    // Ahead of the focused field, so that Ctrl+Return in the details saves rather than writes.
    if (!IsClosed()) {
        // Escape puts away the innermost thing open: a shown calendar before the editor.
        if (DatePicker1().get_visible() && btnCancel().IsKey(event)) {
            CloseCalendar();
            return true;
        }
        // Save is tried before Cancel, and the first whose keys match is pressed.
        for (FlatButton* button : {&btnSave(), &btnCancel()}) {
            if (button->IsKey(event)) {
                // A disabled button takes its key all the same: nothing happens.
                button->Press();
                return true;
            }
        }
    }
    // Other keys, and every key once the window is closed, go on to the normal handling and the
    // focused control.
    return Window::on_key_press_event(event);
}

void EditNoteWindow::CloseCalendar() {
    // The keys were in the calendar or on its button, both about to hide: they go back to the
    // date field the calendar was for rather than to nowhere.
    Gtk::Widget* focus = get_focus();
    // Focus anywhere else, such as the title, stays where it is.
    const bool hadKeys = focus == &DatePicker1() || focus == &btnSelectDate();
    DatePicker1().set_visible(false);
    btnSelectDate().set_visible(false);
    Gtk::Entry* field = DateFieldEntry(DateField);
    if (hadKeys && field)
        field->grab_focus();
}

bool EditNoteWindow::Calendar_KeyPressed(GdkEventKey* event) {
    // Space goes on to the calendar's own handling; any other activation key, such as Return,
    // picks the day.
    if (!IsActivationKey(event) || event->keyval == GDK_KEY_space ||
        event->keyval == GDK_KEY_KP_Space)
        return false;
    // Return takes the day the keys have selected into its field, as "Select Calendar Date"
    // does, and the keys go back to the field.
    btnSelectDate_Pressed();
    if (Gtk::Entry* field = DateFieldEntry(DateField))
        field->grab_focus();
    return true;
}

// Each accessor finds its control by the name given in _CreateControls0, so a name changed in one
// place must change in the other.
Gtk::Label& EditNoteWindow::lblTitle() const {
    return Control<Gtk::Label>("lblTitle");
}
Gtk::Entry& EditNoteWindow::NoteTitleField() const {
    return Control<Gtk::Entry>("NoteTitleField");
}
Gtk::Label& EditNoteWindow::lblDetails() const {
    return Control<Gtk::Label>("lblDetails");
}
TextArea& EditNoteWindow::NoteDetailsArea() const {
    return Control<TextArea>("NoteDetailsArea");
}
Gtk::Label& EditNoteWindow::lblCatagory() const {
    return Control<Gtk::Label>("lblCatagory");
}
SegmentedControl& EditNoteWindow::NoteCategory() const {
    return Control<SegmentedControl>("NoteCategory");
}
Gtk::Label& EditNoteWindow::lblPriority() const {
    return Control<Gtk::Label>("lblPriority");
}
Gtk::Label& EditNoteWindow::lblStage() const {
    return Control<Gtk::Label>("lblStage");
}
PopupMenu& EditNoteWindow::popNoteStageField() const {
    return Control<PopupMenu>("popNoteStageField");
}
Gtk::Label& EditNoteWindow::lblProgress() const {
    return Control<Gtk::Label>("lblProgress");
}
Gtk::Entry& EditNoteWindow::NoteProgressField() const {
    return Control<Gtk::Entry>("NoteProgressField");
}
Gtk::Label& EditNoteWindow::lblEntryDate() const {
    return Control<Gtk::Label>("lblEntryDate");
}
Gtk::Entry& EditNoteWindow::NoteEntryDateField() const {
    return Control<Gtk::Entry>("NoteEntryDateField");
}
Gtk::Label& EditNoteWindow::lblDueDate() const {
    return Control<Gtk::Label>("lblDueDate");
}
Gtk::Entry& EditNoteWindow::NoteDueDateField() const {
    return Control<Gtk::Entry>("NoteDueDateField");
}
Gtk::Label& EditNoteWindow::lblStartedDate() const {
    return Control<Gtk::Label>("lblStartedDate");
}
Gtk::Entry& EditNoteWindow::NoteStartedDateField() const {
    return Control<Gtk::Entry>("NoteStartedDateField");
}
Gtk::Label& EditNoteWindow::lblCompletionDate() const {
    return Control<Gtk::Label>("lblCompletionDate");
}
Gtk::Entry& EditNoteWindow::NoteCompletionDateField() const {
    return Control<Gtk::Entry>("NoteCompletionDateField");
}
PopupMenu& EditNoteWindow::popNotePriorityField() const {
    return Control<PopupMenu>("popNotePriorityField");
}
Gtk::Label& EditNoteWindow::lblProgress1() const {
    return Control<Gtk::Label>("lblProgress1");
}
DatePicker& EditNoteWindow::DatePicker1() const {
    return Control<DatePicker>("DatePicker1");
}
Gtk::Button& EditNoteWindow::btnSelectDate() const {
    return Control<Gtk::Button>("btnSelectDate");
}
FlatButton& EditNoteWindow::btnSave() const {
    return Control<FlatButton>("btnSave");
}
FlatButton& EditNoteWindow::btnCancel() const {
    return Control<FlatButton>("btnCancel");
}
