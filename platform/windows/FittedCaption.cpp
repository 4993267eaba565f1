#include "platform/windows/FittedCaption.h"

#include "platform/windows/Style.h"

#include <algorithm>
#include <gtkmm/button.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>
#include <gtkmm/stylecontext.h>
#include <memory>
#include <pangomm/layout.h>

namespace {

// Whole sizes only: a font hinted for the screen draws a size between two whole ones like one of
// them, so a half size could be measured narrower than it is drawn.
constexpr double Step = 1;
constexpr double Smallest = 6;
// The side padding a caption that does not fit gives up first, before it is made smaller.
constexpr int TightPadding = 4;

// The largest size up to `points` at which the caption is at most `room` pixels wide.
double FittingSize(Gtk::Label& label, double points, bool bold, int room) {
    auto layout = label.create_pango_layout(label.get_text());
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

// What the button needs for its caption to fit: the caption's size, and whether the side padding
// must narrow first.
struct Fit {
    double Size;
    bool Tighten;
};

Fit FitFor(Gtk::Button& button, Gtk::Label& label, double points, bool bold, int width) {
    auto style = button.get_style_context();
    const Gtk::Border border = style->get_border(style->get_state());
    const Gtk::Border padding = style->get_padding(style->get_state());
    const int frame =
        border.get_left() + border.get_right() + label.get_margin_start() + label.get_margin_end();
    const int sides = padding.get_left() + padding.get_right();
    const double roomy = FittingSize(label, points, bold, width - frame - sides);
    if (roomy == points || sides <= 2 * TightPadding)
        return {roomy, false};
    return {FittingSize(label, points, bold, width - frame - 2 * TightPadding), true};
}

} // namespace

namespace FittedCaption {

void Keep(Gtk::Button& button, double points, bool bold) {
    Style::SetFont(button, points, bold);
    auto size = std::make_shared<double>(points);
    auto tight = Gtk::CssProvider::create();
    // At once, not in the theme's transition, which would squeeze the caption on the way.
    tight->load_from_data("* { padding-left: " + std::to_string(TightPadding) +
                          "px; padding-right: " + std::to_string(TightPadding) +
                          "px; transition: none; }");
    auto tightened = std::make_shared<bool>(false);
    // Changed only when the fit changes: the new look asks for a new size, which then fits.
    button.signal_size_allocate().connect(
        [&button, points, bold, size, tight, tightened](Gtk::Allocation& allocation) {
            auto* label = dynamic_cast<Gtk::Label*>(button.get_child());
            if (!label)
                return;
            const Fit fit = FitFor(button, *label, points, bold, allocation.get_width());
            if (fit.Tighten && !*tightened) {
                *tightened = true;
                button.get_style_context()->add_provider(
                    tight, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
            }
            if (fit.Size != *size) {
                *size = fit.Size;
                Style::SetFont(button, fit.Size, bold);
            }
        },
        true);
}

} // namespace FittedCaption
