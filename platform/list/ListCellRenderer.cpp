/*
 * Draws the cells of one ListBox column. Prepare stores the row and sets the renderer's text from
 * the list's shown rows. render_vfunc then emits the cell-background paint event on a surface
 * clipped to the cell, paints the selected state over it, and lets the base text renderer draw
 * unless the handler answered true.
 */
#include "platform/list/ListCellRenderer.h"

#include "platform/drawing/DrawingSurface.h"
#include "platform/list/ListBox.h"

ListCellRenderer::ListCellRenderer(ListBox& list, int column) : list_(list), column_(column) {}

void ListCellRenderer::Prepare(int row) {
    row_ = row;
    // A row index outside rows_ gets empty text instead of a read past the end.
    const bool shown = row >= 0 && row < list_.rows_.Count();
    g_object_set(gobj(), "text", shown ? list_.rows_.CellCString(row, column_) : "", nullptr);
}

void ListCellRenderer::render_vfunc(const Cairo::RefPtr<Cairo::Context>& cr, Gtk::Widget& widget,
                                    const Gdk::Rectangle& background_area,
                                    const Gdk::Rectangle& cell_area, Gtk::CellRendererState flags) {
    bool handled = false;
    cr->save();
    cr->rectangle(background_area.get_x(), background_area.get_y(), background_area.get_width(),
                  background_area.get_height());
    cr->clip();
    // The handler draws in the cell's own coordinates, with (0,0) at the cell's top-left corner.
    cr->translate(background_area.get_x(), background_area.get_y());
    {
        DrawingSurface surface(cr, background_area.get_width(), background_area.get_height());
        handled = list_.paintCell_.emit(surface, row_, column_);
    }
    cr->restore();

    if (flags & Gtk::CELL_RENDERER_SELECTED) {
        auto style = widget.get_style_context();
        style->context_save();
        style->set_state(style->get_state() | Gtk::STATE_FLAG_SELECTED);
        style->render_background(cr, background_area.get_x(), background_area.get_y(),
                                 background_area.get_width(), background_area.get_height());
        style->context_restore();
    }
    if (!handled)
        Gtk::CellRendererText::render_vfunc(cr, widget, background_area, cell_area, flags);
}
