#include "ui/NotesWindow.h"

#include "app/App.h"
#include "platform/menus/MenuActions.h"
#include "platform/menus/MenuEntry.h"
#include "platform/system/Text.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/OneLineField.h"
#include "platform/windows/Platform.h"
#include "platform/windows/Style.h"
#include "store/NoteLabels.h"
#include "store/NoteSaving.h"
#include "store/NoteStore.h"
#include "store/Settings.h"
#include "ui/EditNoteWindow.h"
#include "ui/MainMenuBar.h"

#include <algorithm>
#include <gdk/gdkkeysyms.h>

namespace {

constexpr Colour Background{240, 240, 240};
constexpr Colour Black{0, 0, 0};
constexpr Colour White{255, 255, 255};
constexpr Colour HeadingGrey{224, 224, 224};
constexpr Colour StripeGreen{202, 255, 202};

FlatButtonColours ButtonColours(Colour normal, Colour disabled, Colour pressed, Colour hover) {
    FlatButtonColours colours;
    colours.Normal = normal;
    colours.Disabled = disabled;
    colours.Pressed = pressed;
    colours.Hover = hover;
    colours.UseHover = false;
    return colours;
}

void SetUpFlatButton(FlatButton& button, bool enabled, const FlatButtonColours& colours) {
    button.SetCornerArc(30);
    button.SetCaptionPoints(12);
    button.SetColours(colours);
    button.SetEnabled(enabled);
}

// A cell of a note's row in the list, read from the note itself whenever the list draws it.
std::string_view NoteCellText(const void* tag, int column, std::string& scratch) {
    const Note& note = *static_cast<const Note*>(tag);
    switch (column) {
    case 0:
        return scratch = IntegerText(note.Priority);
    case 1:
        return note.Title;
    case 2:
        return scratch = CategoryLabel(note.Category);
    case 3:
        return scratch = StageLabel(note.Stage);
    case 4:
        return scratch = IntegerText(note.Varozora);
    case 5:
        return note.EntryDate;
    case 6:
        return note.DueDate;
    case 7:
        return note.StartedDate;
    case 8:
        return note.CompletionDate;
    default:
        return {};
    }
}

// A failure in one shut-down step must not keep the others from running.
template <class Step> void RunStep(Step step) {
    try {
        step();
    } catch (const std::exception& error) {
        ReportUnhandledError(error);
    }
}

} // namespace

NotesWindow::NotesWindow() {
    Layout();
    CreateControls();
    AddMenuHandlers(*this);
}

NotesWindow& NotesWindow::Instance() {
    return Window::Instance<NotesWindow>();
}

void NotesWindow::Layout() {
    WindowSettings settings;
    settings.Background = Background;
    settings.Title = "Brevant Varozora";
    settings.Width = 1220;
    settings.Height = 600;
    settings.MinWidth = 64;
    settings.MinHeight = 64;
    settings.MaxWidth = 32000;
    settings.MaxHeight = 32000;
    settings.CloseButton = true;
    settings.MinimizeButton = true;
    settings.MaximizeButton = true;
    settings.Resizable = true;
    settings.Position = WindowSettings::Placement::CentredOnScreen;
    settings.VisibleWhenMade = true;
    SetMenuBar(&MainMenuBar::Instance());
    ApplySettings(settings);
}

void NotesWindow::CreateControls() {
    _CreateControls0();
}

void NotesWindow::_CreateControls0() {
    auto& list = AddControl<ListBox>("NotesList", {10, -2, 1200, 550},
                                     AnchorLeft | AnchorTop | AnchorRight | AnchorBottom);
    list.SetFontSize(14);
    list.SetHeadings({"Priority", "Title", "Category", "Stage", "% Varozora", "Entry Date",
                      "Due Date", "Started Date", "Completion Date"});
    list.SetColumnWidths("65,*,90,96,90.6,88,88,102,130");
    list.SetCellReader(&NoteCellText);
    list.SetHeaderVisible(true);
    list.SetAccessibleName("Notes");
    notesListDoublePressed_ =
        list.signal_double_pressed().connect([this] { NotesList_DoublePressed(NotesList()); });
    notesListSelectionChanged_ = list.signal_selection_changed().connect(
        [this] { NotesList_SelectionChanged(NotesList()); });
    list.signal_paint_header_content().connect([this](DrawingSurface& g, int column) {
        return NotesList_PaintHeaderContent(NotesList(), g, column);
    });
    list.signal_paint_cell_background().connect([this](DrawingSurface& g, int row, int column) {
        return NotesList_PaintCellBackground(NotesList(), g, row, column);
    });

    auto& label =
        AddControl<Gtk::Label>("lblName", {154, 560, 58, 30}, AnchorLeft | AnchorBottom, "Name:");
    Style::SetTextColour(label, Black);
    Style::SetFont(label, 14, true);
    label.set_xalign(1.0);
    label.set_single_line_mode(true);
    label.set_selectable(false);

    auto& name = AddControl<Gtk::Entry>("txtName", {224, 560, 452, 30}, AnchorLeft | AnchorBottom);
    Style::SetBackgroundColour(name, White);
    Style::SetTextColour(name, Black);
    Style::SetFont(name, 14, true);
    name.set_has_frame(true);
    Style::LabelControl(label, name);
    name.set_alignment(0.0);
    name.set_editable(true);
    name.set_max_length(0);
    name.set_visibility(true);
    // A name of two lines would be cut to its first at the next start.
    OneLineField::Keep(name, false);
    name.signal_changed().connect([this] {
        if (!showingSettingsName_)
            nameTyped_ = true;
    });

    auto& remove = AddControl<FlatButton>("RemoveNoteButton", {1115, 560, 85, 30},
                                          AnchorRight | AnchorBottom, "Remove");
    SetUpFlatButton(
        remove, false,
        ButtonColours({255, 150, 150}, {255, 128, 128}, {255, 150, 150}, {255, 128, 128}));
    // Delete in the list, as in GNOME's lists; the window presses it (on_key_press_event).
    remove.SetKeys({"Delete", "KP_Delete"});
    removeNoteButtonPressed_ =
        remove.signal_pressed().connect([this] { RemoveNoteButton_Pressed(RemoveNoteButton()); });
    auto& edit = AddControl<FlatButton>("EditNoteButton", {1018, 562, 85, 30},
                                        AnchorRight | AnchorBottom, "Edit");
    SetUpFlatButton(
        edit, false,
        ButtonColours({255, 255, 128}, {255, 255, 128}, {255, 255, 128}, {255, 255, 128}));
    // Return on a row opens it, through the list's own row activation.
    edit.SetKeys({"Return", "KP_Enter"});
    editNoteButtonPressed_ =
        edit.signal_pressed().connect([this] { EditNoteButton_Pressed(EditNoteButton()); });
    auto& add = AddControl<FlatButton>("AddNoteButton", {10, 560, 85, 30},
                                       AnchorLeft | AnchorBottom, "Add");
    SetUpFlatButton(
        add, true,
        ButtonColours({128, 255, 128}, {128, 255, 128}, {128, 255, 128}, {128, 255, 128}));
    add.SetKeys({"<Control>n"});
    addNoteButtonPressed_ =
        add.signal_pressed().connect([this] { AddNoteButton_Pressed(AddNoteButton()); });
}

bool NotesWindow::on_key_press_event(GdkEventKey* event) {
    if (IsClosed())
        return Window::on_key_press_event(event);
    if (AddNoteButton().IsKey(event)) {
        AddNoteButton().Press();
        return true;
    }
    // Only in the list: in the name field Delete deletes text.
    if (NotesList().View().has_focus() && RemoveNoteButton().IsKey(event)) {
        RemoveNoteButton().Press();
        return true;
    }
    // F6 moves between the window's two parts, the list and the name field, as between the
    // panes of GNOME's programs.
    const auto modifiers = event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK);
    if (event->keyval == GDK_KEY_F6 && modifiers == 0) {
        if (txtName().has_focus())
            FocusList();
        else
            txtName().grab_focus();
        return true;
    }
    return Window::on_key_press_event(event);
}

void NotesWindow::FocusList() {
    // Taking the focus, a list without a cursor selects its first row; the focus alone changes
    // no selection here, and the keys then move from the first row.
    ListBox& list = NotesList();
    const bool hadSelection = list.SelectedIndex() != -1;
    list.View().grab_focus();
    if (!hadSelection)
        list.SetSelectedIndex(-1);
}

ListBox& NotesWindow::NotesList() {
    return Control<ListBox>("NotesList");
}
Gtk::Label& NotesWindow::lblName() {
    return Control<Gtk::Label>("lblName");
}
Gtk::Entry& NotesWindow::txtName() {
    return Control<Gtk::Entry>("txtName");
}
FlatButton& NotesWindow::RemoveNoteButton() {
    return Control<FlatButton>("RemoveNoteButton");
}
FlatButton& NotesWindow::EditNoteButton() {
    return Control<FlatButton>("EditNoteButton");
}
FlatButton& NotesWindow::AddNoteButton() {
    return Control<FlatButton>("AddNoteButton");
}

void NotesWindow::NotesList_DoublePressed(ListBox&) {
    // An edit made this way reaches the database file with the next rewrite.
    EditSelectedNote();
}

void NotesWindow::NotesList_SelectionChanged(ListBox& list) {
    bool selected = list.SelectedIndex() != -1;
    EditNoteButton().SetEnabled(selected);
    RemoveNoteButton().SetEnabled(selected);
}

bool NotesWindow::NotesList_PaintHeaderContent(ListBox&, DrawingSurface& g, int) {
    g.SetBold(true);
    g.SetDrawingColour(HeadingGrey);
    g.FillArea(0, 0, g.Width(), g.Height());
    return false;
}

bool NotesWindow::NotesList_PaintCellBackground(ListBox&, DrawingSurface& g, int row, int) {
    if (row % 2 == 0) {
        g.SetDrawingColour(StripeGreen);
        g.FillArea(0, 0, g.Width(), g.Height());
    }
    return false;
}

void NotesWindow::RemoveNoteButton_Pressed(FlatButton&) {
    const int row = NotesList().SelectedIndex();
    if (row >= 0) {
        // By identity: another note with equal fields stays.
        auto note = std::static_pointer_cast<Note>(NotesList().RowTag(row));
        if (App::Instance().Notes.RemoveByIdentity(note)) {
            LoadNotes();
            // The keys go on from where the removed row was: the row that took its place, or
            // the one before it when the last went; none when no row is left.
            const int count = NotesList().RowCount();
            NotesList().SetSelectedIndex(count > 0 ? std::min(row, count - 1) : -1);
        }
    }
    ExportNotesToSQLite();
}

void NotesWindow::EditNoteButton_Pressed(FlatButton&) {
    EditSelectedNote();
    if (!IsClosed())
        ExportNotesToSQLite();
}

void NotesWindow::AddNoteButton_Pressed(FlatButton&) {
    EditNoteWindow editor;
    editor.SetCurrentNote(nullptr);
    ShowWindowModal(editor);
    TakeEditorResult(editor);
    if (!IsClosed())
        ExportNotesToSQLite();
}

void NotesWindow::EditSelectedNote() {
    const int row = NotesList().SelectedIndex();
    if (row < 0)
        return;
    // The editor changes this very note, the one the note list holds.
    auto note = std::static_pointer_cast<Note>(NotesList().RowTag(row));
    EditNoteWindow editor;
    editor.SetCurrentNote(note);
    ShowWindowModal(editor);
    TakeEditorResult(editor);
}

void NotesWindow::TakeEditorResult(EditNoteWindow& editor) {
    // An editor still open when the session ended was neither saved nor cancelled, and the
    // closing has already written the notes: nothing of it is taken, and nothing is written again.
    if (IsClosed())
        return;
    if (editor.CurrentNote()->Title.empty())
        return;
    if (editor.IsNew())
        App::Instance().Notes.Append(editor.CurrentNote());
    LoadNotes();
}

void NotesWindow::Event_Opening() {
    // The printed report stays out of reach: its submenu and the separator after it go.
    FilePrintReport()->SetVisible(false);
    FileSeparator1()->SetVisible(false);
    LoadNotes();
    // The keys go to the list first: arrows pick a row, Return opens it, Delete removes it.
    FocusList();
}

void NotesWindow::Event_Closing() {
    RunStep([this] { ExportNotesToSQLite(); });
    RunStep([this] { SaveSettings(); });
    App::Instance().QuitApplication(0);
}

void NotesWindow::ShowSettingsName(const std::string& name) {
    showingSettingsName_ = true;
    SettingsName.Show(txtName(), name);
    showingSettingsName_ = false;
}

void NotesWindow::SaveSettings() {
    NotesWindow& window = NotesWindow::Instance();
    // The field shows the stored name only once the settings were read: before that, or when
    // they could not be read, its text is no name the user has seen, and the file keeps its own,
    // unless the user typed one.
    if (!App::Instance().SettingsShown && !window.nameTyped_)
        return;
    if (auto error = Settings::Write(window.SettingsName.Take(window.txtName())))
        ShowMessage(*error);
}

std::optional<std::string> NotesWindow::SaveNotes(bool closing) {
    // While another program keeps the notes file, the notes go to a file of the run's own beside
    // it; once the file can be read again, its notes come first in the list.
    auto message = NoteSaving::Save(App::Instance().Notes, closing);
    if (NoteSaving::Merged())
        LoadNotes();
    return message;
}

void NotesWindow::ExportNotesToSQLite() {
    if (auto message = SaveNotes(IsClosed()))
        ShowMessage(*message);
}

void NotesWindow::LoadNotesFromSQLite() {
    if (auto error = NoteStore::Load(App::Instance().Notes))
        ShowMessage(*error);
}

void NotesWindow::AddNoteRow(ListBox& list, const NoteRef& note) {
    // The row shows the note's own texts; the list keeps none of them.
    list.AddTaggedRow(note);
}

void NotesWindow::LoadNotes() {
    ListBox& list = NotesList();
    list.RemoveAllRows();
    for (const NoteRef& note : App::Instance().Notes) {
        AddNoteRow(list, note);
    }
}
