/*
 * Turns a shortcut text into a GDK keyval and a modifier mask. Each word before a "+" is matched
 * against the modifier names without regard to ASCII case, using Lower for the folding. Whatever
 * follows the last separator is taken as the key.
 */
#include "platform/menus/MenuShortcut.h"

#include <algorithm>
#include <gdk/gdk.h>
#include <glib.h>
#include <stdexcept>

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(g_ascii_tolower(c)); });
    return text;
}

} // namespace

MenuShortcut MenuShortcut::Parse(const std::string& text) {
    MenuShortcut result;
    if (text.empty())
        return result;

    std::string rest = text;
    for (;;) {
        // A trailing "+" after a separator names the plus key itself ("Ctrl++").
        const auto plus = rest.find('+', 1);
        if (plus == std::string::npos)
            break;
        const std::string word = Lower(rest.substr(0, plus));
        if (word == "ctrl" || word == "control" || word == "cmd")
            result.modifiers |= Gdk::CONTROL_MASK;
        else if (word == "shift")
            result.modifiers |= Gdk::SHIFT_MASK;
        else if (word == "alt" || word == "option")
            result.modifiers |= Gdk::MOD1_MASK;
        else if (word == "super")
            result.modifiers |= Gdk::SUPER_MASK;
        else
            throw std::invalid_argument("Unknown modifier in menu shortcut \"" + text + "\"");
        // Dropping the word and its separator lets "Ctrl+Shift+S" go through the loop twice before
        // the key "S" remains.
        rest = rest.substr(plus + 1);
    }

    // A single character, counted in UTF-8 characters, is lowercased before lookup so "Ctrl+Q" and
    // "Ctrl+q" give the same keyval. Longer text is looked up as a key name such as "F5".
    if (g_utf8_strlen(rest.c_str(), -1) == 1) {
        const gunichar c = g_unichar_tolower(g_utf8_get_char(rest.c_str()));
        result.key = gdk_unicode_to_keyval(c);
    } else {
        result.key = gdk_keyval_from_name(rest.c_str());
    }
    // Either lookup answers 0 or VoidSymbol when it finds nothing, and both are refused.
    if (result.key == 0 || result.key == GDK_KEY_VoidSymbol)
        throw std::invalid_argument("Unknown key in menu shortcut \"" + text + "\"");
    return result;
}
