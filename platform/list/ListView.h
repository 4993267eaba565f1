#pragma once

#include <functional>
#include <gtkmm/treeview.h>
#include <string>

// The tree view inside a ListBox. Its accessible object is made only when an assistive
// technology (or anyone) asks for it, and takes the list's name then: made early, it would
// announce every cell of every refill to nobody, which costs more than the refill itself.
class ListView : public Gtk::TreeView {
public:
    void SetAccessibleName(const std::string& name);

    // Runs soon after the accessible object has been made, to name its parts.
    std::function<void()> AccessibleMade;

protected:
    Glib::RefPtr<Atk::Object> get_accessible_vfunc() override;

private:
    std::string accessibleName_;
    bool accessibleMade_ = false;
};
