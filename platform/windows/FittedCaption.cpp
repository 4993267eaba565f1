#include "platform/windows/FittedCaption.h"

#include "platform/windows/Style.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <memory>
#include <pangomm/layout.h>

namespace {

// Whole sizes only: a font hinted for the screen draws a size between two whole ones like one of
// them, so a half size could be measured narrower than it is drawn.
constexpr double Step = 1;
constexpr double Smallest = 6;

// The largest size up to `points` at which the button's caption fits a button `width` wide.
double FittingSize(Gtk::Button& button, double points, bool bold, int width) {
    auto* label = dynamic_cast<Gtk::Label*>(button.get_child());
    if (!label)
        return points;
    auto style = button.get_style_context();
    const Gtk::Border border = style->get_border(style->get_state());
    const Gtk::Border padding = style->get_padding(style->get_state());
    const int room = width - border.get_left() - border.get_right() - padding.get_left() -
                     padding.get_right() - label->get_margin_start() - label->get_margin_end();
    auto layout = label->create_pango_layout(label->get_text());
    Pango::FontDescription font = layout->get_context()->get_font_description();
    font.set_weight(bold ? Pango::WEIGHT_BOLD : Pango::WEIGHT_NORMAL);
    double size = points;
    for (;; size -= Step) {
        font.set_absolute_size(size * Pango::SCALE);
        layout->set_font_description(font);
        int textWidth, textHeight;
        layout->get_pixel_size(textWidth, textHeight);
        if (textWidth <= room || size - Step < Smallest)
            return size;
    }
}

} // namespace

namespace FittedCaption {

void Keep(Gtk::Button& button, double points, bool bold) {
    auto applied = std::make_shared<double>(points);
    Style::SetFont(button, points, bold);
    // Set again only when the size changes: the new font asks for a new size, which then fits.
    button.signal_size_allocate().connect(
        [&button, points, bold, applied](Gtk::Allocation& allocation) {
            const double size = FittingSize(button, points, bold, allocation.get_width());
            if (size == *applied)
                return;
            *applied = size;
            Style::SetFont(button, size, bold);
        },
        true);
}

} // namespace FittedCaption
