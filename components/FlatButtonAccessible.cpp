#include "components/FlatButtonAccessible.h"

#include "components/FlatButton.h"

#include <glibmm/main.h>
#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>
#include <string>

namespace {

struct BrevantFlatButtonAccessible {
    GtkWidgetAccessible parent;
};

struct BrevantFlatButtonAccessibleClass {
    GtkWidgetAccessibleClass parent;
};

void brevant_flat_button_accessible_action_init(AtkActionIface* iface);

G_DEFINE_TYPE_WITH_CODE(BrevantFlatButtonAccessible, brevant_flat_button_accessible,
                        GTK_TYPE_WIDGET_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION,
                                              brevant_flat_button_accessible_action_init))

const char* const ClickAction = "click";

// The button the accessible object stands for, or null once the button has gone.
FlatButton* ButtonOf(AtkAction* action) {
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(action));
    return widget ? dynamic_cast<FlatButton*>(Glib::wrap(widget)) : nullptr;
}

gint GetNActions(AtkAction*) {
    return 1;
}

const gchar* GetName(AtkAction*, gint index) {
    return index == 0 ? ClickAction : nullptr;
}

gboolean DoAction(AtkAction* action, gint index) {
    FlatButton* button = ButtonOf(action);
    if (index != 0 || !button || !button->Enabled() || !button->get_visible())
        return false;
    // Not at once: the press may show a modal window, and the assistive technology waits for
    // this call to return. The connection goes with the button should it go first.
    Glib::signal_idle().connect_once(sigc::mem_fun(*button, &FlatButton::Press));
    return true;
}

// The key that presses the button, so that a screen reader announces it with the button.
const gchar* GetKeybinding(AtkAction* action, gint index) {
    FlatButton* button = ButtonOf(action);
    if (index != 0 || !button)
        return nullptr;
    // ATK hands out the text without freeing it: it is kept on the accessible object.
    const std::string key = button->KeyBinding();
    if (key.empty())
        return nullptr;
    gchar* text = g_strdup(key.c_str());
    g_object_set_data_full(G_OBJECT(action), "brevant-key-binding", text, g_free);
    return text;
}

void brevant_flat_button_accessible_action_init(AtkActionIface* iface) {
    iface->get_n_actions = GetNActions;
    iface->get_name = GetName;
    iface->get_keybinding = GetKeybinding;
    iface->do_action = DoAction;
}

void brevant_flat_button_accessible_class_init(BrevantFlatButtonAccessibleClass*) {}

void brevant_flat_button_accessible_init(BrevantFlatButtonAccessible*) {}

} // namespace

namespace FlatButtonAccessible {

GType Type() {
    return brevant_flat_button_accessible_get_type();
}

} // namespace FlatButtonAccessible
