#pragma once

#include <atk/atk.h>
#include <gtkmm/eventbox.h>

// A box around a label or picture that acts on a press: the mouse presses it as before, and it
// also takes the keyboard focus (with a focus ring), is activated by Space and Return, and offers
// assistive technologies an "activate" action. Each of these raises the activated event.
class ClickableBox : public Gtk::EventBox {
public:
    // `role` is what assistive technologies call the box, such as ATK_ROLE_LINK.
    explicit ClickableBox(AtkRole role);

    // Raised by a key or by the assistive action, not by the mouse: mouse presses arrive as the
    // box's button-press events, as for any event box.
    sigc::signal<void>& signal_activated() { return activated_; }

protected:
    bool on_key_press_event(GdkEventKey* event) override;
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

private:
    sigc::signal<void> activated_;
};
