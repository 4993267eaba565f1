/*
 * Wraps a word-wrapping text view in a scrolled window that scrolls only vertically; text is read
 * and set through the view's buffer, whose change signal feeds SignalTextChanged, and spell
 * checking is switched through the gspell object tied to the view.
 */
#include "platform/windows/TextArea.h"

#include <gspell/gspell.h>

namespace {
constexpr int InnerPadding = 6;
} // namespace

TextArea::TextArea(const Glib::ustring& name) {
    set_name(name);
    set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    set_shadow_type(Gtk::SHADOW_IN);
    view_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
    view_.set_accepts_tab(false);
    // The text keeps off the border, as in GNOME's text editors.
    view_.set_left_margin(InnerPadding);
    view_.set_right_margin(InnerPadding);
    view_.set_top_margin(InnerPadding);
    view_.set_bottom_margin(InnerPadding);
    view_.set_name(name);
    // The buffer signals for typing and for SetText alike, so both raise textChanged_.
    view_.get_buffer()->signal_changed().connect([this] { textChanged_.emit(); });
    add(view_);
    view_.show();
}

Glib::ustring TextArea::Text() const {
    return view_.get_buffer()->get_text(true);
}

void TextArea::SetText(const Glib::ustring& text) {
    view_.get_buffer()->set_text(text);
}

void TextArea::SetSpellChecking(bool on) {
    GspellTextView* spelling = gspell_text_view_get_from_gtk_text_view(view_.gobj());
    if (on)
        gspell_text_view_basic_setup(spelling);
    else
        gspell_text_view_set_inline_spell_checking(spelling, FALSE);
}

bool TextArea::SpellChecking() const {
    // The gspell lookup takes a non-const view; nothing is changed through it.
    auto* view = const_cast<GtkTextView*>(view_.gobj());
    return gspell_text_view_get_inline_spell_checking(
        gspell_text_view_get_from_gtk_text_view(view));
}
