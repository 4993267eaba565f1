#include "platform/windows/PopupMenu.h"

#include <gtkmm/cellrenderertext.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

namespace {

// The theme's paddings would make the face taller than the designs' 22 pixels and push the
// text out of it; the rule reaches the combo's inner button, which a per-widget one cannot.
void InstallCompactStyle() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    auto provider = Gtk::CssProvider::create();
    provider->load_from_data("combobox.brevant-popup button { min-height: 0; padding-top: 0; "
                             "padding-bottom: 0; padding-left: 4px; padding-right: 4px; }");
    Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), provider,
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

} // namespace

PopupMenu::PopupMenu(const std::vector<std::string>& rows) {
    InstallCompactStyle();
    get_style_context()->add_class("brevant-popup");
    for (Gtk::CellRenderer* cell : get_cells())
        if (auto* text = dynamic_cast<Gtk::CellRendererText*>(cell))
            text->property_ellipsize() = Pango::ELLIPSIZE_END;
    for (const auto& row : rows)
        append(row);
    if (!rows.empty())
        set_active(0);
}
