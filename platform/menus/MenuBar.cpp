#include "platform/menus/MenuBar.h"

#include "platform/menus/MenuActions.h"

MenuBar::MenuBar() : accelerators_(Gtk::AccelGroup::create()) {
    bar_.set_name("MenuBar");
    bar_.show();
}

MenuBar::~MenuBar() {
    // The menus' widgets sit in bar_, which goes before the base class's members.
    RemoveAllChildren();
}

void MenuBar::AttachTo(Gtk::Window& window) {
    window.add_accel_group(accelerators_);
}

bool MenuBar::DispatchCommand(const std::string& name) {
    auto* window = dynamic_cast<Gtk::Window*>(bar_.get_toplevel());
    return window && RunMenuAction(*window, name);
}
