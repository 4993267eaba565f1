/*
 * Routes keyboard activation and an accessibility action to one activated signal on an event box.
 * A private accessible type adds a single ATK action named "activate". Its do_action finds the
 * ClickableBox through the accessible's widget and emits the signal on the next idle pass. The
 * constructor installs that type on the widget class before it first fetches the accessible, then
 * sets the accessible's role. The key-press override emits the same signal, and the draw override
 * adds the focus ring.
 */
#include "platform/windows/ClickableBox.h"

#include "platform/windows/ActivationKey.h"

#include <glibmm/main.h>
#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>
#include <gtkmm/stylecontext.h>

namespace {

struct BrevantClickableBoxAccessible {
    GtkContainerAccessible parent;
};

struct BrevantClickableBoxAccessibleClass {
    GtkContainerAccessibleClass parent;
};

void brevant_clickable_box_accessible_action_init(AtkActionIface* iface);

G_DEFINE_TYPE_WITH_CODE(BrevantClickableBoxAccessible, brevant_clickable_box_accessible,
                        GTK_TYPE_CONTAINER_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION,
                                              brevant_clickable_box_accessible_action_init))

ClickableBox* BoxOf(AtkAction* action) {
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(action));
    // A widget wrapped as anything other than a ClickableBox casts to null, so the action is
    // refused.
    return widget ? dynamic_cast<ClickableBox*>(Glib::wrap(widget)) : nullptr;
}

gint GetNActions(AtkAction*) {
    return 1;
}

const gchar* GetName(AtkAction*, gint index) {
    return index == 0 ? "activate" : nullptr;
}

gboolean DoAction(AtkAction* action, gint index) {
    ClickableBox* box = BoxOf(action);
    // Any index but 0, or a box that is gone, insensitive or hidden, answers false, telling the
    // assistive technology that nothing ran.
    if (index != 0 || !box || !box->is_sensitive() || !box->get_visible())
        return false;
    // Not at once: the assistive technology waits for this call to return.
    Glib::signal_idle().connect_once(
        sigc::track_obj([box] { box->signal_activated().emit(); }, *box));
    return true;
}

void brevant_clickable_box_accessible_action_init(AtkActionIface* iface) {
    iface->get_n_actions = GetNActions;
    iface->get_name = GetName;
    iface->do_action = DoAction;
}

void brevant_clickable_box_accessible_class_init(BrevantClickableBoxAccessibleClass*) {}

void brevant_clickable_box_accessible_init(BrevantClickableBoxAccessible*) {}

} // namespace

ClickableBox::ClickableBox(AtkRole role) : Glib::ObjectBase("BrevantClickableBox") {
    // Before the accessible object is first asked for: it is made of the class's type.
    gtk_widget_class_set_accessible_type(GTK_WIDGET_GET_CLASS(gobj()),
                                         brevant_clickable_box_accessible_get_type());
    set_can_focus(true);
    add_events(Gdk::KEY_PRESS_MASK);
    if (AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(gobj())))
        atk_object_set_role(accessible, role);
}

bool ClickableBox::on_key_press_event(GdkEventKey* event) {
    // An activation key is consumed by returning true; any other key gets the event box's own
    // handling.
    if (IsActivationKey(event)) {
        activated_.emit();
        return true;
    }
    return Gtk::EventBox::on_key_press_event(event);
}

bool ClickableBox::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    Gtk::EventBox::on_draw(cr);
    // A person moving by keys sees where they are.
    if (has_visible_focus())
        get_style_context()->render_focus(cr, 0, 0, get_allocated_width(), get_allocated_height());
    // False lets later draw handlers still run.
    return false;
}
