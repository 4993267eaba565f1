#include "platform/windows/OneLineField.h"

#include "platform/system/Text.h"

#include <gtkmm/entry.h>
#include <memory>

void OneLineField::Keep(Gtk::Entry& field, bool tabsToo) {
    // Every way in (typing, paste, drop, set_text) passes the insert-text signal; the text it
    // carries cannot be changed, so the handler puts the mended text in its place.
    auto connection = std::make_shared<sigc::connection>();
    *connection = field.signal_insert_text().connect(
        [&field, tabsToo, connection](const Glib::ustring& text, int* position) {
            const std::string oneLine = OneLineText(text.raw(), tabsToo);
            if (oneLine == text.raw())
                return;
            connection->block();
            gtk_editable_insert_text(GTK_EDITABLE(field.gobj()), oneLine.data(),
                                     static_cast<gint>(oneLine.size()), position);
            connection->unblock();
            g_signal_stop_emission_by_name(field.gobj(), "insert-text");
        },
        false);
}
