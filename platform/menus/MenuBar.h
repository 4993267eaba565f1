#pragma once

#include "platform/menus/MenuEntry.h"

#include <gtkmm/menubar.h>
#include <gtkmm/window.h>

// The root of a menu tree: its children are the menus. One bar serves the application and the
// window that shows it; a chosen command goes to the actions bound on that window.
class MenuBar : public MenuEntry {
public:
    MenuBar();
    ~MenuBar() override;

    // The widget a window packs at its top.
    Gtk::MenuBar& BarWidget() { return bar_; }
    // Windows showing the bar add this group so the entries' shortcuts work there.
    Glib::RefPtr<Gtk::AccelGroup> ShortcutGroup() { return accelerators_; }
    // Makes the entries' shortcuts work in the window; the caller packs BarWidget() where the
    // window wants it, which is also where chosen commands go.
    void AttachTo(Gtk::Window& window);

    // Runs the action bound to `name` on the window that shows the bar; answers whether one ran
    // and handled it.
    bool DispatchCommand(const std::string& name);

protected:
    Gtk::MenuShell& ChildShell() override { return bar_; }
    Glib::RefPtr<Gtk::AccelGroup> Accelerators() override { return accelerators_; }
    MenuBar* Bar() override { return this; }

private:
    Gtk::MenuBar bar_;
    Glib::RefPtr<Gtk::AccelGroup> accelerators_;
};
