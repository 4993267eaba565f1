#include "platform/list/ListView.h"

#include <atkmm/object.h>
#include <glibmm/main.h>

Glib::RefPtr<Atk::Object> ListView::get_accessible_vfunc() {
    auto accessible = Gtk::TreeView::get_accessible_vfunc();
    if (!accessibleMade_ && accessible) {
        accessibleMade_ = true;
        // Not at once: the parts' accessible objects may be in the making right now.
        if (AccessibleMade)
            Glib::signal_idle().connect_once([this] { AccessibleMade(); });
    }
    return accessible;
}
