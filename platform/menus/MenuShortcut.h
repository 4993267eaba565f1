#pragma once

#include <gdkmm/types.h>
#include <string>

// A menu shortcut text such as "Ctrl+Q" turned into the key and modifiers GTK matches.
struct MenuShortcut {
    guint key = 0;
    Gdk::ModifierType modifiers = Gdk::ModifierType(0);

    // Modifier words (Ctrl, Control, Cmd, Shift, Alt, Option, Super), joined by "+", then one key:
    // a character or a GDK key name ("F5", "Delete"). Letter case of the key does not matter.
    // An empty text is no shortcut (key 0); a text naming no key throws std::invalid_argument.
    static MenuShortcut Parse(const std::string& text);
};
