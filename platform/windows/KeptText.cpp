#include "platform/windows/KeptText.h"

#include "platform/system/Text.h"
#include "platform/windows/TextArea.h"

#include <gtkmm/entry.h>

void KeptText::Show(Gtk::Entry& field, const std::string& text) {
    field.set_text(ShowableText(text));
    // Read back: the field may have cut a long text or changed what it was given.
    Keep(text, field.get_text().raw());
}

void KeptText::Show(TextArea& area, const std::string& text) {
    area.SetText(ShowableText(text));
    Keep(text, area.Text().raw());
}

void KeptText::Keep(const std::string& put, std::string shown) {
    put_ = put;
    // Mostly the control shows the text as it was given: then one copy serves as both.
    shownIsPut_ = shown == put_;
    shown_ = shownIsPut_ ? std::string() : std::move(shown);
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
    return showing_ && current == (shownIsPut_ ? put_ : shown_) ? put_ : current;
}
