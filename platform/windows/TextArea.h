#pragma once

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

// A multi-line text field with a vertical scroll bar that wraps long lines instead of scrolling
// sideways. Tab moves the focus on rather than inserting a tab character.
class TextArea : public Gtk::ScrolledWindow {
public:
    explicit TextArea(const Glib::ustring& name);

    Glib::ustring Text() const;
    void SetText(const Glib::ustring& text);

    // Underlines misspelt words in the user's language, with suggestions in the context menu.
    void SetSpellChecking(bool on);
    bool SpellChecking() const;

    // Raised for every change of the text, typed or set by code.
    sigc::signal<void>& SignalTextChanged() { return textChanged_; }

    Gtk::TextView& View() { return view_; }

private:
    Gtk::TextView view_;
    sigc::signal<void> textChanged_;
};
