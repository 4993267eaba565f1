#pragma once

#include <gtkmm/comboboxtext.h>
#include <string>
#include <vector>

// A pop-up menu of text rows that fits the small boxes window designs give it: its face keeps
// to the designed height and a row too long for the width is shortened with an ellipsis. The
// selected row is GTK's active row; -1 means no row is selected.
class PopupMenu : public Gtk::ComboBoxText {
public:
    explicit PopupMenu(const std::vector<std::string>& rows = {});
};
