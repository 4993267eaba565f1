#pragma once

#include "platform/drawing/Colour.h"

#include <gtkmm/drawingarea.h>
#include <string>
#include <vector>

// Face colours of a flat push button per state. The hover colour is stored but its use is
// switched off unless UseHover is set.
struct FlatButtonColours {
    Colour Normal{230, 230, 230};
    Colour Disabled{230, 230, 230};
    Colour Pressed{200, 200, 200};
    Colour Hover{230, 230, 230};
    bool UseHover = false;
};

// A push button drawn flat: a rounded face without border, its caption centred in the bold
// system font. It never takes the keyboard focus; it raises its pressed event when the mouse
// button is released over it after a press, or when an assistive technology runs its "click"
// action. Its window presses it from the keyboard through the keys it is given, which its
// "click" action names to assistive technologies.
class FlatButton : public Gtk::DrawingArea {
public:
    explicit FlatButton(const std::string& caption);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    const FlatButtonColours& Colours() const { return colours_; }
    void SetColours(const FlatButtonColours& colours);

    // Width and height of the rounded corners' ellipse.
    int CornerArc() const { return cornerArc_; }
    void SetCornerArc(int arc);

    double CaptionPoints() const { return captionPoints_; }
    void SetCaptionPoints(double points);

    // The face colour for the button's present state.
    Colour FaceColour() const;
    static constexpr Colour CaptionColour{0, 0, 0};
    static constexpr Colour DisabledCaptionColour{140, 140, 140};

    sigc::signal<void>& signal_pressed() { return pressed_; }

    // Draws the button onto any cairo context, as on screen.
    void Paint(const Cairo::RefPtr<Cairo::Context>& cr, int width, int height);

    // Raises the pressed event, as a completed click would (used by assistive technologies).
    void Press();

    // The keys that press the button, in GTK's accelerator notation ("<Control>n", "Delete"),
    // the first being the one announced; an unknown name throws std::invalid_argument.
    void SetKeys(const std::vector<std::string>& keys);
    // The announced key, empty when the button has none.
    std::string KeyBinding() const;
    // Whether the key event is one of the button's keys (Shift, Ctrl, Alt and Super must match).
    bool IsKey(const GdkEventKey* event) const;

protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
    bool on_button_press_event(GdkEventButton* event) override;
    bool on_button_release_event(GdkEventButton* event) override;
    bool on_leave_notify_event(GdkEventCrossing* event) override;
    bool on_enter_notify_event(GdkEventCrossing* event) override;
    void get_preferred_width_vfunc(int& minimum, int& natural) const override;
    void get_preferred_height_vfunc(int& minimum, int& natural) const override;

private:
    std::string caption_;
    FlatButtonColours colours_;
    int cornerArc_ = 30;
    double captionPoints_ = 12;
    bool enabled_ = true;
    bool down_ = false;
    bool inside_ = false;
    struct Key {
        guint Value;
        GdkModifierType Modifiers;
    };
    std::vector<Key> keys_;
    sigc::signal<void> pressed_;
};
