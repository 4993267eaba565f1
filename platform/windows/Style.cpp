#include "platform/windows/Style.h"

#include <atkmm/object.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>
#include <gtkmm/stylecontext.h>
#include <gtkmm/widget.h>

namespace {

// One provider per widget and aspect, kept on the widget so that setting the aspect again
// replaces the rule instead of stacking another one.
void SetRule(Gtk::Widget& widget, const char* aspect, const std::string& declarations) {
    auto key = std::string("brevant-style-") + aspect;
    auto* stored = static_cast<GtkCssProvider*>(widget.get_data(Glib::QueryQuark(key.c_str())));
    Glib::RefPtr<Gtk::CssProvider> provider;
    if (stored) {
        provider = Glib::wrap(stored, true);
    } else {
        provider = Gtk::CssProvider::create();
        widget.get_style_context()->add_provider(provider,
                                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
        g_object_ref(provider->gobj());
        widget.set_data(Glib::Quark(key), provider->gobj(),
                        [](void* data) { g_object_unref(static_cast<GObject*>(data)); });
    }
    provider->load_from_data("* { " + declarations + " }");
}

std::string Points(double points) {
    // CSS wants a dot as the decimal separator, whatever the user's locale says.
    char text[G_ASCII_DTOSTR_BUF_SIZE];
    return g_ascii_formatd(text, sizeof text, "%.2f", points);
}

} // namespace

namespace Style {

void SetFont(Gtk::Widget& widget, double points, bool bold) {
    SetRule(widget, "font",
            "font-size: " + Points(points) + "px; font-weight: " + (bold ? "bold" : "normal") +
                ";");
}

void SetTextColour(Gtk::Widget& widget, Colour colour) {
    SetRule(widget, "text", "color: " + colour.Css() + ";");
}

void SetBackgroundColour(Gtk::Widget& widget, Colour colour) {
    SetRule(widget, "background",
            "background-color: " + colour.Css() + "; background-image: none;");
}

void SetPadding(Gtk::Widget& widget, int pixels) {
    SetRule(widget, "padding", "padding: " + std::to_string(pixels) + "px;");
}

void HideTextCursor(Gtk::Widget& widget) {
    SetRule(widget, "caret", "caret-color: transparent;");
}

void SetAccessibleName(Gtk::Widget& widget, const std::string& name) {
    if (auto accessible = widget.get_accessible())
        accessible->set_name(name);
}

std::string AccessibleName(Gtk::Widget& widget) {
    auto accessible = widget.get_accessible();
    return accessible ? std::string(accessible->get_name()) : std::string();
}

void LabelControl(Gtk::Label& label, Gtk::Widget& control) {
    // GTK relates a label and its mnemonic widget for assistive technologies; the label has no
    // mnemonic key, so nothing else changes. A box it leaves unrelated, so that relation is
    // made here.
    label.set_mnemonic_widget(control);
    auto accessible = control.get_accessible();
    auto labelAccessible = label.get_accessible();
    if (accessible && labelAccessible)
        accessible->add_relationship(Atk::RELATION_LABELLED_BY, labelAccessible);
    SetAccessibleName(control, label.get_text());
    label.property_label().signal_changed().connect(sigc::track_obj(
        [&label, &control] { SetAccessibleName(control, label.get_text()); }, control));
}

} // namespace Style
