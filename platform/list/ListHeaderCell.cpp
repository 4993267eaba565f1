#include "platform/list/ListHeaderCell.h"

#include "platform/drawing/DrawingSurface.h"
#include "platform/list/ListBox.h"
#include "platform/windows/Style.h"

#include <atkmm/object.h>
#include <cairomm/surface.h>
#include <cmath>
#include <pangomm/layout.h>

namespace {
constexpr int TextInset = 4;
constexpr int VerticalPadding = 4;
} // namespace

ListHeaderCell::ListHeaderCell(ListBox& list, int column, const std::string& heading)
    : list_(list), column_(column), heading_(heading) {}

void ListHeaderCell::SetHeading(const std::string& heading) {
    heading_ = heading;
    if (accessibleMade_)
        Style::SetAccessibleName(*this, heading);
    queue_draw();
}

int ListHeaderCell::HeadingWidth() const {
    // Measured as on_draw writes it, in bold since that is the wider of the two.
    auto scratch = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 1, 1);
    DrawingSurface surface(Cairo::Context::create(scratch), 1, 1);
    surface.SetFontSize(list_.FontSize());
    surface.SetBold(true);
    // One pixel more for a screen whose font options round glyph positions up.
    return static_cast<int>(std::ceil(surface.MeasureWidth(heading_))) + 1 + 2 * TextInset;
}

// Named only when asked for: an accessible heading makes the whole list accessible, and that
// makes every refill announce each cell.
Glib::RefPtr<Atk::Object> ListHeaderCell::get_accessible_vfunc() {
    auto accessible = Gtk::DrawingArea::get_accessible_vfunc();
    if (!accessibleMade_ && accessible) {
        accessibleMade_ = true;
        accessible->set_name(heading_);
    }
    return accessible;
}

bool ListHeaderCell::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    const int width = get_allocated_width();
    const int height = get_allocated_height();
    DrawingSurface surface(cr, width, height);
    surface.SetFontSize(list_.FontSize());
    if (list_.paintHeader_.emit(surface, column_))
        return true;
    // The heading is written in the rows' text colour, whatever colour the handler filled with.
    Gdk::RGBA text = list_.View().get_style_context()->get_color(Gtk::STATE_FLAG_NORMAL);
    surface.SetDrawingColour({static_cast<int>(text.get_red() * 255 + 0.5),
                              static_cast<int>(text.get_green() * 255 + 0.5),
                              static_cast<int>(text.get_blue() * 255 + 0.5)});
    surface.PaintText(heading_, TextInset, (height - surface.TextLineHeight()) / 2);
    return true;
}

void ListHeaderCell::get_preferred_height_vfunc(int& minimum, int& natural) const {
    auto layout = const_cast<ListHeaderCell*>(this)->create_pango_layout("Xg");
    Pango::FontDescription font = layout->get_context()->get_font_description();
    if (list_.FontSize() > 0)
        font.set_absolute_size(list_.FontSize() * Pango::SCALE);
    font.set_weight(Pango::WEIGHT_BOLD);
    layout->set_font_description(font);
    int width, height;
    layout->get_pixel_size(width, height);
    minimum = natural = height + 2 * VerticalPadding;
}

// The column decides the width; a wide natural width lets the face fill whatever the heading
// button is given, since the button places its content at natural width at most.
void ListHeaderCell::get_preferred_width_vfunc(int& minimum, int& natural) const {
    minimum = 1;
    natural = 32000;
}
