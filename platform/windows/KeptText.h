#pragma once

#include <string>

namespace Gtk {
class Entry;
}
class TextArea;

// Text from a file or a database that a control may not be able to show as it is: bytes that are
// not UTF-8, a NUL character, more characters than a one-line field holds. The control shows a
// mended copy (ShowableText); while it still holds exactly what it showed, the text taken back is
// the one that was put in, byte for byte, so a field the user did not change is written back as
// it was loaded and only an edited one is replaced.
//
// Usage: kept.Show(field, stored); ... stored = kept.Take(field);
class KeptText {
public:
    // Puts the text into the control, mended where the control could not show it.
    void Show(Gtk::Entry& field, const std::string& text);
    void Show(TextArea& area, const std::string& text);

    // The text put in by Show while the control still holds what it showed; otherwise (or before
    // any Show) the control's own text.
    std::string Take(const Gtk::Entry& field) const;
    std::string Take(const TextArea& area) const;

private:
    std::string Take(const std::string& current) const;
    void Keep(const std::string& put, std::string shown);

    std::string put_;   // as given to Show
    std::string shown_; // what the control held right after Show, unless that was put_
    bool shownIsPut_ = false;
    bool showing_ = false;
};
