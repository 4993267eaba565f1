#pragma once

namespace Gtk {
class Entry;
}

// One-line text fields that stay one line whatever comes in. A field shows a pasted line break
// as a mark but keeps it in its text, so a name or a title pasted from two lines would be saved
// as two.
namespace OneLineField {

// From now on, line breaks in text that reaches the field (pasted, dropped or set from code)
// become spaces, and with `tabsToo` tabs as well.
void Keep(Gtk::Entry& field, bool tabsToo);

} // namespace OneLineField
