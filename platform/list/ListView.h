#pragma once

#include <functional>
#include <gtkmm/treeview.h>

// The tree view inside a ListBox. Its accessible object is made only when an assistive
// technology (or anyone) asks for it: made early, it would announce the rows of every large
// refill to nobody.
class ListView : public Gtk::TreeView {
public:
    // Runs soon after the accessible object has been made, to name its parts.
    std::function<void()> AccessibleMade;

    // Whether the accessible object has been made yet.
    bool HasAccessible() const { return accessibleMade_; }

protected:
    Glib::RefPtr<Atk::Object> get_accessible_vfunc() override;

private:
    bool accessibleMade_ = false;
};
