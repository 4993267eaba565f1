#pragma once

#include <functional>
#include <gtkmm/window.h>
#include <string>

class MenuEntry;

// A window's command for one menu entry; answers true when it handled the command.
using MenuAction = std::function<bool()>;

// From now on, choosing the entry named exactly `name` (letter case included) in the menu bar
// the window shows runs `action` once. A second binding of the same name replaces the first.
void BindMenuAction(Gtk::Window& window, const std::string& name, MenuAction action);

// Runs the action bound to exactly `name` on the window; answers its answer, or false when
// nothing is bound to that name.
bool RunMenuAction(Gtk::Window& window, const std::string& name);

// The entry of that name anywhere below `root` (depth first, in display order), or nullptr; the
// second form also wants the entry's member index to match.
MenuEntry* FindMenuItem(MenuEntry& root, const std::string& name);
MenuEntry* FindMenuItem(MenuEntry& root, const std::string& name, int index);
