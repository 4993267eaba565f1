#include "platform/windows/KeptText.h"

#include "platform/system/Text.h"
#include "platform/windows/TextArea.h"

#include <gtkmm/entry.h>

void KeptText::Show(Gtk::Entry& field, const std::string& text) {
    field.set_text(ShowableText(text));
    // Read back: the field may have cut a long text or changed what it was given.
    shown_ = field.get_text().raw();
    put_ = text;
    showing_ = true;
}

void KeptText::Show(TextArea& area, const std::string& text) {
    area.SetText(ShowableText(text));
    shown_ = area.Text().raw();
    put_ = text;
    showing_ = true;
}

std::string KeptText::Take(const Gtk::Entry& field) const {
    return Take(field.get_text().raw());
}

std::string KeptText::Take(const TextArea& area) const {
    return Take(area.Text().raw());
}

// Bytes are compared, not characters: ustring's comparison collates.
std::string KeptText::Take(const std::string& current) const {
    return showing_ && current == shown_ ? put_ : current;
}
