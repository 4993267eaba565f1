/*
 * Keeps a table per window, stored as GObject data on the window, that maps entry names to
 * callables, and finds entries in a MenuEntry tree by name. BindMenuAction creates the table on
 * first use. RunMenuAction only reads it, so a window with no bindings answers false without
 * allocating one.
 */
#include "platform/menus/MenuActions.h"

#include "platform/menus/MenuEntry.h"

#include <map>

namespace {

using ActionTable = std::map<std::string, MenuAction>;

const char* const kTableKey = "brevant-menu-actions";

// The table lives on the window object itself, so it goes when the window goes.
ActionTable* TableOf(Gtk::Window& window, bool create) {
    GObject* object = G_OBJECT(window.gobj());
    auto* table = static_cast<ActionTable*>(g_object_get_data(object, kTableKey));
    if (!table && create) {
        table = new ActionTable();
        // The destroy notify deletes the table when the window's GObject is finalized or when the
        // key is set again.
        g_object_set_data_full(object, kTableKey, table,
                               [](gpointer p) { delete static_cast<ActionTable*>(p); });
    }
    return table;
}

MenuEntry* Find(MenuEntry& root, const std::string& name, const int* index) {
    for (std::size_t i = 0; i < root.Count(); ++i) {
        MenuEntry& child = root.Item(i);
        // Each child is tested before its own descendants and before its later siblings, so the
        // first match in display order wins.
        if (child.Name() == name && (!index || child.Index() == *index))
            return &child;
        if (MenuEntry* found = Find(child, name, index))
            return found;
    }
    return nullptr;
}

} // namespace

void BindMenuAction(Gtk::Window& window, const std::string& name, MenuAction action) {
    (*TableOf(window, true))[name] = std::move(action);
}

bool RunMenuAction(Gtk::Window& window, const std::string& name) {
    ActionTable* table = TableOf(window, false);
    if (!table)
        return false;
    const auto it = table->find(name);
    if (it == table->end())
        return false;
    // A copy, so an action that rebinds its own name cannot pull the callable from under itself.
    const MenuAction action = it->second;
    return action();
}

MenuEntry* FindMenuItem(MenuEntry& root, const std::string& name) {
    return Find(root, name, nullptr);
}

MenuEntry* FindMenuItem(MenuEntry& root, const std::string& name, int index) {
    return Find(root, name, &index);
}
