#include "platform/list/ListBox.h"

#include "platform/list/ListCellRenderer.h"
#include "platform/list/ListHeaderCell.h"
#include "platform/list/ListRowModel.h"
#include "platform/windows/Style.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <gdk/gdkkeysyms.h>
#include <glibmm/main.h>
#include <stdexcept>

namespace {

// Readies a column's renderer for the row the view is about to draw.
void CellData(GtkTreeViewColumn*, GtkCellRenderer*, GtkTreeModel* model, GtkTreeIter* iter,
              gpointer renderer) {
    static_cast<ListCellRenderer*>(renderer)->Prepare(ListRowModel::RowOf(model, iter));
}

// A refill that changes, adds or removes fewer rows than this is told to the view row by row.
constexpr int WholeSwapRows = 1000;

std::string Trimmed(const std::string& text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

ListBox::ListBox() {
    set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_AUTOMATIC);
    set_shadow_type(Gtk::SHADOW_IN);
    add(view_);
    view_.show();
    view_.set_headers_visible(true);
    view_.set_reorderable(false);
    view_.set_enable_search(false);
    view_.get_selection()->set_mode(Gtk::SELECTION_SINGLE);
    selectionWatch_ = view_.get_selection()->signal_changed().connect([this] {
        // Not at once: the view may be in the middle of moving its cursor (a Ctrl+click that
        // unselects the row).
        if (SelectedIndex() < 0 && !dropCursorSoon_.connected())
            dropCursorSoon_ = Glib::signal_idle().connect([this] {
                DropCursor();
                return false;
            });
        selectionChanged_.emit();
    });
    view_.signal_key_press_event().connect(
        [this](GdkEventKey* event) { return ViewKeyPressed(event); }, false);
    view_.signal_cursor_changed().connect([this] { CursorMoved(); });
    view_.signal_row_activated().connect(
        [this](const Gtk::TreeModel::Path&, Gtk::TreeViewColumn*) { doublePressed_.emit(); });
    view_.AccessibleMade = [this] {
        if (!accessibleName_.empty())
            Style::SetAccessibleName(view_, accessibleName_);
        for (int column = 0; column < ColumnCount(); ++column)
            if (Gtk::Button* button = view_.get_column(column)->get_button())
                Style::SetAccessibleName(*button, headings_[column]);
    };
    rows_.SetCellReader(&cellReader_);
    model_ = ListRowModel::Create(&rows_);
    gtk_tree_view_set_model(view_.gobj(), model_);
    // Another desktop font or theme gives the headings other widths.
    view_.signal_style_updated().connect([this] { ApplyColumnWidths(); });
}

ListBox::~ListBox() {
    syncSoon_.disconnect();
    dropCursorSoon_.disconnect();
    selectionWatch_.disconnect();
    gtk_tree_view_set_model(view_.gobj(), nullptr);
    ListRowModel::Forget(model_);
    g_object_unref(model_);
}

void ListBox::SetAccessibleName(const std::string& name) {
    accessibleName_ = name;
    // Not made here when nobody has asked for it yet (see ListView); its making names it.
    if (view_.HasAccessible())
        Style::SetAccessibleName(view_, name);
}

void ListBox::SetHeadings(const std::vector<std::string>& headings) {
    RemoveAllRows();
    SyncView();
    view_.set_fixed_height_mode(false);
    view_.remove_all_columns();
    headerCells_.clear();
    headings_ = headings;

    gtk_tree_view_set_model(view_.gobj(), nullptr);
    ListRowModel::Forget(model_);
    g_object_unref(model_);
    rows_.SetColumns(ColumnCount());
    model_ = ListRowModel::Create(&rows_);
    gtk_tree_view_set_model(view_.gobj(), model_);

    for (int column = 0; column < ColumnCount(); ++column) {
        auto* renderer = Gtk::manage(new ListCellRenderer(*this, column));
        auto* viewColumn = Gtk::manage(new Gtk::TreeViewColumn());
        viewColumn->set_title(headings_[column]);
        viewColumn->pack_start(*renderer, true);
        gtk_tree_view_column_set_cell_data_func(
            viewColumn->gobj(), GTK_CELL_RENDERER(renderer->gobj()), &CellData, renderer, nullptr);
        viewColumn->set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
        viewColumn->set_resizable(true);
        auto* header = Gtk::manage(new ListHeaderCell(*this, column, headings_[column]));
        header->show();
        viewColumn->set_widget(*header);
        view_.append_column(*viewColumn);
        viewColumn->set_clickable(false);
        // The paint event owns the whole heading cell, so the theme's padding goes.
        if (Gtk::Button* button = viewColumn->get_button())
            Style::SetPadding(*button, 0);
        headerCells_.push_back(header);
    }
    ApplyColumnWidths();
    view_.set_fixed_height_mode(true);
}

void ListBox::SetColumnWidths(const std::string& widths) {
    widthsText_ = widths;
    widths_.clear();
    std::string::size_type start = 0;
    while (start <= widths.size()) {
        auto comma = widths.find(',', start);
        if (comma == std::string::npos)
            comma = widths.size();
        std::string item = Trimmed(widths.substr(start, comma - start));
        // The widths are written with a dot whatever the user's language, and GTK has set the
        // process's locale to it by now, so the number is read without the locale.
        double value = 0;
        const char* const last = item.data() + item.size();
        const auto [end, error] = std::from_chars(item.data(), last, value);
        const bool number = !item.empty() && error == std::errc() && end == last && value > 0;
        widths_.push_back(number ? value : -1);
        start = comma + 1;
    }
    ApplyColumnWidths();
}

void ListBox::ApplyColumnWidths() {
    if (static_cast<int>(headerCells_.size()) != ColumnCount())
        return; // the columns are being made
    for (int column = 0; column < ColumnCount(); ++column) {
        Gtk::TreeViewColumn* viewColumn = view_.get_column(column);
        double width = ColumnWidthSetting(column);
        // A "*" column starts from nothing and takes all the width the others leave.
        viewColumn->set_expand(width < 0);
        viewColumn->set_fixed_width(width < 0 ? 1 : std::max(1L, std::lround(width)));
        // Never narrower than its heading, so that no heading is cut or runs into the next one,
        // whatever width it was given or the user drags it to. A "*" column takes what the
        // others leave and has no floor: a floor above its starting width would make the view
        // hand the last column the difference.
        const int least = width < 0 ? -1 : HeadingColumnWidth(column);
        if (viewColumn->get_min_width() != least)
            viewColumn->set_min_width(least);
    }
}

int ListBox::HeadingColumnWidth(int column) {
    int width = headerCells_.at(column)->HeadingWidth();
    if (Gtk::Button* button = view_.get_column(column)->get_button()) {
        auto style = button->get_style_context();
        const Gtk::Border border = style->get_border(style->get_state());
        const Gtk::Border padding = style->get_padding(style->get_state());
        width += border.get_left() + border.get_right() + padding.get_left() + padding.get_right();
    }
    return width;
}

double ListBox::ColumnWidthSetting(int column) const {
    if (column < 0 || column >= static_cast<int>(widths_.size()))
        return -1;
    return widths_[column];
}

int ListBox::ColumnPixelWidth(int column) const {
    const Gtk::TreeViewColumn* viewColumn = view_.get_column(column);
    return viewColumn ? viewColumn->get_width() : 0;
}

void ListBox::SetHeaderVisible(bool visible) {
    view_.set_headers_visible(visible);
}

void ListBox::SetFontSize(double points) {
    fontPoints_ = points;
    Style::SetFont(view_, points, false);
    for (ListHeaderCell* header : headerCells_)
        header->queue_resize();
    ApplyColumnWidths();
}

void ListBox::RemoveAllRows() {
    const bool hadSelection = SelectedIndex() >= 0;
    if (hadSelection) {
        selectionWatch_.block();
        view_.get_selection()->unselect_all();
        selectionWatch_.unblock();
    }
    // The new rows are gathered beside the shown ones; the view is told only what differs, just
    // before it next draws, so that a refill after one added, changed or removed row costs the
    // view (and an accessibility bridge watching it) that one row. A refill begun again before
    // the view took the last one up starts from nothing.
    refill_.Begin(rows_, &cellReader_);
    refilling_ = true;
    ScheduleSync();
    if (hadSelection)
        selectionChanged_.emit();
}

void ListBox::AddRow(std::initializer_list<std::string_view> cells) {
    OnRows([&](auto& rows) { rows.Add(cells); });
    RowAdded();
}

void ListBox::AddRow(const std::vector<std::string>& cells) {
    OnRows([&](auto& rows) { rows.Add(cells); });
    RowAdded();
}

void ListBox::SetCellReader(ListRows::CellReader reader) {
    cellReader_ = std::move(reader);
}

void ListBox::AddTaggedRow(std::shared_ptr<void> tag) {
    OnRows([&](auto& rows) { rows.AddTagged(std::move(tag)); });
    RowAdded();
}

void ListBox::RowAdded() {
    if (!refilling_)
        ListRowModel::RowAppended(model_, LastAddedIndex());
}

std::string ListBox::CellText(int row, int column) const {
    return std::string(OnRows([&](const auto& rows) { return rows.Cell(row, column); }));
}

void ListBox::SetRowTag(int row, std::shared_ptr<void> tag) {
    OnRows([&](auto& rows) { rows.SetTag(row, std::move(tag)); });
}

const std::shared_ptr<void>& ListBox::RowTag(int row) const {
    return OnRows([&](const auto& rows) -> const std::shared_ptr<void>& { return rows.Tag(row); });
}

int ListBox::SelectedIndex() const {
    if (refilling_)
        return -1;
    GtkTreeIter iter;
    GtkTreeModel* model = nullptr;
    if (!gtk_tree_selection_get_selected(
            gtk_tree_view_get_selection(const_cast<GtkTreeView*>(view_.gobj())), &model, &iter))
        return -1;
    return ListRowModel::IndexOf(&iter);
}

void ListBox::SetSelectedIndex(int row) {
    SyncView();
    if (row < 0 || row >= RowCount()) {
        view_.get_selection()->unselect_all();
        DropCursor();
        return;
    }
    // The cursor selects the row it is put on, and brings it into view. It keeps to its column,
    // whose cell assistive technologies hear as focused.
    Gtk::TreeModel::Path path;
    Gtk::TreeViewColumn* column = nullptr;
    view_.get_cursor(path, column);
    path.clear();
    path.push_back(row);
    if (column)
        view_.set_cursor(path, *column);
    else
        view_.set_cursor(path);
}

bool ListBox::ViewKeyPressed(const GdkEventKey* event) {
    SyncView();
    if (SelectedIndex() >= 0)
        return false;
    switch (event->keyval) {
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down: {
        if (RowCount() == 0)
            return true;
        // From a cursor on the first row and no selection, the view's own keys select the row
        // they land on: the first for Up and Down, a page on for Page Down, the last for End,
        // and its cell is the one assistive technologies hear as focused.
        selectionWatch_.block();
        Gtk::TreeModel::Path first;
        first.push_back(0);
        view_.set_cursor(first);
        view_.get_selection()->unselect_all();
        selectionWatch_.unblock();
        return false;
    }
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
        // The view would stay on the row its cursor is on, the first, and leave it unselected.
        SetSelectedIndex(0);
        return true;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
    case GDK_KEY_space:
    case GDK_KEY_KP_Space:
        // The view would select and open the row under its cursor, which nobody sees.
        return true;
    default:
        return false;
    }
}

void ListBox::CursorMoved() {
    const int selected = SelectedIndex();
    if (selected < 0)
        return;
    Gtk::TreeModel::Path path;
    Gtk::TreeViewColumn* column = nullptr;
    view_.get_cursor(path, column);
    // Through the selection: the cursor is there already, and a cursor put there now would
    // read the held Ctrl as the view does and leave the selection where it was.
    if (!path.empty() && path[0] != selected)
        view_.get_selection()->select(path);
}

void ListBox::DropCursor() {
    dropCursorSoon_.disconnect();
    if (refilling_ || SelectedIndex() >= 0)
        return;
    // GTK offers no way to unset the cursor but this: a cursor put on a row the view does not
    // have is on none, and selects nothing.
    Gtk::TreeModel::Path beyond;
    beyond.push_back(rows_.Count());
    view_.set_cursor(beyond);
}

void ListBox::ScheduleSync() {
    if (syncSoon_.connected())
        return;
    // Ahead of the redraw, which runs at a lower priority.
    syncSoon_ = Glib::signal_idle().connect(
        [this] {
            SyncView();
            return false;
        },
        Glib::PRIORITY_HIGH_IDLE);
}

void ListBox::SyncView() {
    syncSoon_.disconnect();
    if (!refilling_)
        return;
    refilling_ = false;
    const ListRefill::Difference difference = refill_.Compare();
    const int newCount = refill_.Count();
    const int oldCount = difference.OldCount;

    selectionWatch_.block();
    // When many of the rows differ (the first fill, a restore of another file), the view takes
    // the new rows up faster in one go than row by row, and an accessibility bridge hears of one
    // model change instead of an event per row.
    const int differ = std::max(oldCount, newCount) - difference.Same - difference.SameAtEnd;
    if (differ > WholeSwapRows && differ * 4 > oldCount + newCount) {
        // The view lets go of the old rows while the model still has them.
        gtk_tree_view_set_model(view_.gobj(), nullptr);
        refill_.MoveInto(rows_);
        gtk_tree_view_set_model(view_.gobj(), model_);
    } else {
        refill_.MoveInto(rows_);
        ListRowModel::RowsReplaced(model_, oldCount, difference.Same, difference.SameAtEnd);
        // A row picked while the refill waited for the view was one of the old rows.
        view_.get_selection()->unselect_all();
    }
    // Neither is a change of selection: the refill left none.
    selectionWatch_.unblock();
    DropCursor();
}
