#pragma once

#include "platform/drawing/DrawingSurface.h"
#include "platform/list/ListRefill.h"
#include "platform/list/ListRows.h"
#include "platform/list/ListView.h"

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treeview.h>
#include <memory>
#include <string>
#include <vector>

class ListCellRenderer;
class ListHeaderCell;

// A multi-column list of text rows, each row carrying a tag: the object it stands for. It has
// a header of headings, single selection that may be empty, and paint events for header cells
// and cell backgrounds that run before the list draws its own text (a handler answering true
// draws the text itself). Refilling removes all rows and adds them again; the view then takes up
// only the rows that differ, so that a refill stays fast for lists of a million rows, also while
// assistive technologies watch the list, and holds no second copy of the rows it keeps.
class ListBox : public Gtk::ScrolledWindow {
public:
    ListBox();
    ~ListBox() override;

    void SetHeadings(const std::vector<std::string>& headings);
    int ColumnCount() const { return static_cast<int>(headings_.size()); }
    const std::string& Heading(int column) const { return headings_.at(column); }

    // Widths in pixels separated by commas; "*" takes what the other columns leave. Fractional
    // widths are kept as given and rounded only on screen.
    void SetColumnWidths(const std::string& widths);
    const std::string& ColumnWidths() const { return widthsText_; }
    // The width a column was given, or -1 for a "*" column. On screen a column is never narrower
    // than its heading.
    double ColumnWidthSetting(int column) const;
    // The column's width on screen now.
    int ColumnPixelWidth(int column) const;

    void SetHeaderVisible(bool visible);
    // What assistive technologies call the list's table.
    void SetAccessibleName(const std::string& name);
    // Text size of rows and headings, in points.
    void SetFontSize(double points);
    double FontSize() const { return fontPoints_; }

    void RemoveAllRows();
    void AddRow(std::initializer_list<std::string_view> cells);
    void AddRow(const std::vector<std::string>& cells);
    // Rows of objects that hold their texts themselves: the reader gives a cell's text from the
    // row's tag whenever the row is drawn or asked for, and the list keeps no copy of them.
    void SetCellReader(ListRows::CellReader reader);
    // Appends a row standing for tag, its texts read through the cell reader.
    void AddTaggedRow(std::shared_ptr<void> tag);
    int LastAddedIndex() const { return RowCount() - 1; }
    int RowCount() const { return refilling_ ? refill_.Count() : rows_.Count(); }
    std::string CellText(int row, int column) const;
    void SetRowTag(int row, std::shared_ptr<void> tag);
    const std::shared_ptr<void>& RowTag(int row) const;

    // The selected row, or -1 when none is. The view's cursor, where the keys act, is always on
    // it, or on no row when none is selected.
    int SelectedIndex() const;
    // Selects a row and scrolls it into view, or selects none for -1.
    void SetSelectedIndex(int row);

    sigc::signal<void>& signal_double_pressed() { return doublePressed_; }
    sigc::signal<void>& signal_selection_changed() { return selectionChanged_; }
    // (surface of the header cell, column); answer true when the handler drew the heading.
    sigc::signal<bool, DrawingSurface&, int>& signal_paint_header_content() { return paintHeader_; }
    // (surface of the cell, row, column); answer true when the handler drew the cell's text.
    sigc::signal<bool, DrawingSurface&, int, int>& signal_paint_cell_background() {
        return paintCell_;
    }

    Gtk::TreeView& View() { return view_; }

    // Brings the rows of a refill before the view now rather than just before the next redraw.
    void SyncView();

private:
    friend class ListCellRenderer;
    friend class ListHeaderCell;

    void ApplyColumnWidths();
    // `act` on the rows that rows are added to and read from: a refill's until the view has them.
    template <typename Act> decltype(auto) OnRows(Act act) {
        if (refilling_)
            return act(refill_);
        return act(rows_);
    }
    template <typename Act> decltype(auto) OnRows(Act act) const {
        if (refilling_)
            return act(refill_);
        return act(rows_);
    }
    // The narrowest the column may be for its heading to show whole.
    int HeadingColumnWidth(int column);
    void RowAdded();
    void ScheduleSync();
    // With no row selected the keys start from the first row, never from a cursor left behind
    // where nothing is shown.
    bool ViewKeyPressed(const GdkEventKey* event);
    // The view moves its cursor without the selection on Ctrl and the arrows: the selection
    // follows.
    void CursorMoved();
    // Takes the cursor off every row while none is selected.
    void DropCursor();

    std::vector<std::string> headings_;
    std::string accessibleName_;
    std::string widthsText_;
    std::vector<double> widths_; // -1 for "*"
    double fontPoints_ = 0;
    ListRows::CellReader cellReader_;
    ListRows rows_;     // the rows the view shows
    ListRefill refill_; // a refill's rows, added to and read from until the view takes them up
    bool refilling_ = false;
    GtkTreeModel* model_ = nullptr;
    sigc::connection syncSoon_;
    sigc::connection selectionWatch_;
    sigc::connection dropCursorSoon_;
    ListView view_;
    std::vector<ListHeaderCell*> headerCells_;
    sigc::signal<void> doublePressed_;
    sigc::signal<void> selectionChanged_;
    sigc::signal<bool, DrawingSurface&, int> paintHeader_;
    sigc::signal<bool, DrawingSurface&, int, int> paintCell_;
};
