#pragma once

#include <gtkmm/cellrenderertext.h>

class ListBox;

// Draws one column's cells of a ListBox: first the list's cell-background paint event, then
// the selection (so a painted row still shows it is selected), then the cell's text unless the
// handler drew it.
class ListCellRenderer : public Gtk::CellRendererText {
public:
    ListCellRenderer(ListBox& list, int column);

    // Takes the row's text for the next render; called by the column before each cell.
    void Prepare(int row);
    int Column() const { return column_; }

protected:
    void render_vfunc(const Cairo::RefPtr<Cairo::Context>& cr, Gtk::Widget& widget,
                      const Gdk::Rectangle& background_area, const Gdk::Rectangle& cell_area,
                      Gtk::CellRendererState flags) override;

private:
    ListBox& list_;
    int column_;
    int row_ = 0;
};
