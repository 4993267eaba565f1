/*
 * Draws a flat push button with rounded corners and turns mouse and key input into its pressed
 * signal. Mouse press, release, enter and leave keep the down_ and inside_ flags, which FaceColour
 * reads when Paint fills the face. A release inside the button after a press calls Press, which
 * emits pressed_ only while the button is enabled. SetKeys parses the button's key names, IsKey
 * matches key events against them, and KeyBinding announces the first one.
 */
#include "components/FlatButton.h"

#include "components/FlatButtonAccessible.h"
#include "platform/drawing/DrawingSurface.h"
#include "platform/windows/ActivationKey.h"
#include "platform/windows/Style.h"

#include <algorithm>
#include <atkmm/object.h>
#include <cmath>
#include <gtk/gtk.h>
#include <stdexcept>

namespace {
// Room kept free at each end of the face, where the rounded corners begin to curve.
constexpr double CaptionInset = 4;
// Lowest size the caption shrinks to; a caption still too wide at this size is drawn at it anyway,
// overflowing the face.
constexpr double MinimumCaptionPoints = 6;
} // namespace

FlatButton::FlatButton(const std::string& caption)
    : Glib::ObjectBase("BrevantFlatButton"), caption_(caption) {
    // Before the accessible object is first asked for: it is made of the class's type.
    gtk_widget_class_set_accessible_type(GTK_WIDGET_GET_CLASS(gobj()),
                                         FlatButtonAccessible::Type());
    set_can_focus(false);
    add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::ENTER_NOTIFY_MASK |
               Gdk::LEAVE_NOTIFY_MASK);
    // Announced as a push button although the widget is a drawing area.
    if (auto accessible = get_accessible())
        accessible->set_role(Atk::ROLE_PUSH_BUTTON);
    Style::SetAccessibleName(*this, caption);
}

void FlatButton::SetCaption(const std::string& caption) {
    caption_ = caption;
    Style::SetAccessibleName(*this, caption);
    queue_draw();
}

void FlatButton::SetEnabled(bool enabled) {
    // Disabling clears down_, so a mouse release after the button was disabled mid-press emits
    // nothing.
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    down_ = false;
    set_sensitive(enabled);
    queue_draw();
}

void FlatButton::SetColours(const FlatButtonColours& colours) {
    colours_ = colours;
    queue_draw();
}

void FlatButton::SetCornerArc(int arc) {
    cornerArc_ = arc;
    queue_draw();
}

void FlatButton::SetCaptionPoints(double points) {
    captionPoints_ = points;
    queue_resize();
}

Colour FlatButton::FaceColour() const {
    // Disabled wins over every other state; Pressed shows only while the pointer is still inside,
    // so dragging out of a held press shows Normal (or Hover) until the pointer returns.
    if (!enabled_)
        return colours_.Disabled;
    if (down_ && inside_)
        return colours_.Pressed;
    if (colours_.UseHover && inside_)
        return colours_.Hover;
    return colours_.Normal;
}

void FlatButton::Paint(const Cairo::RefPtr<Cairo::Context>& cr, int width, int height) {
    Colour face = FaceColour();
    // Half the arc, clamped to half of each side: an arc of 30 on an 85 by 30 face gives radius
    // 15, so both ends are full semicircles.
    double radius = std::min({cornerArc_ / 2.0, width / 2.0, height / 2.0});
    cr->save();
    cr->begin_new_sub_path();
    // Quarter arcs run clockwise from the top right corner; cairo joins each arc's end to the next
    // with a straight edge.
    cr->arc(width - radius, radius, radius, -M_PI / 2, 0);
    cr->arc(width - radius, height - radius, radius, 0, M_PI / 2);
    cr->arc(radius, height - radius, radius, M_PI / 2, M_PI);
    cr->arc(radius, radius, radius, M_PI, 3 * M_PI / 2);
    cr->close_path();
    cr->set_source_rgb(face.Red / 255.0, face.Green / 255.0, face.Blue / 255.0);
    cr->fill();
    cr->restore();

    DrawingSurface surface(cr, width, height);
    surface.SetBold(true);
    surface.SetDrawingColour(enabled_ ? CaptionColour : DisabledCaptionColour);
    // A caption too wide for the face is drawn smaller, in the largest size that shows it whole.
    double points = captionPoints_;
    surface.SetFontSize(points);
    double textWidth = surface.MeasureWidth(caption_);
    // With the natural width 85 the room is 77; a caption measuring 90 at 12 points is tried at
    // 11.5, 11 and so on until it fits or reaches 6.
    while (textWidth > width - 2 * CaptionInset && points > MinimumCaptionPoints) {
        points = std::max(MinimumCaptionPoints, points - 0.5);
        surface.SetFontSize(points);
        textWidth = surface.MeasureWidth(caption_);
    }
    double textHeight = surface.TextLineHeight();
    surface.PaintText(caption_, (width - textWidth) / 2, (height - textHeight) / 2);
}

void FlatButton::Press() {
    if (enabled_)
        pressed_.emit();
}

void FlatButton::SetKeys(const std::vector<std::string>& keys) {
    std::vector<Key> parsed;
    for (const std::string& key : keys) {
        guint value = 0;
        GdkModifierType modifiers{};
        gtk_accelerator_parse(key.c_str(), &value, &modifiers);
        // An unparsable name leaves value 0; keys_ is assigned only after every name parsed, so a
        // throw keeps the previous keys.
        if (value == 0)
            throw std::invalid_argument("No key is named " + key);
        // Key values are lowered here and in IsKey, so "<Control>N" and "<Control>n" match the
        // same event.
        parsed.push_back({gdk_keyval_to_lower(value), modifiers});
    }
    keys_ = std::move(parsed);
}

std::string FlatButton::KeyBinding() const {
    if (keys_.empty())
        return {};
    // Spelt out as assistive technologies read it: GTK's own notation says "<Primary>".
    const Key& key = keys_.front();
    std::string text;
    if (key.Modifiers & GDK_SHIFT_MASK)
        text += "<Shift>";
    if (key.Modifiers & GDK_CONTROL_MASK)
        text += "<Control>";
    if (key.Modifiers & GDK_MOD1_MASK)
        text += "<Alt>";
    if (key.Modifiers & GDK_SUPER_MASK)
        text += "<Super>";
    if (const char* name = gdk_keyval_name(key.Value))
        text += name;
    return text;
}

bool FlatButton::IsKey(const GdkEventKey* event) const {
    // Modifiers must be equal, not merely included, so holding an extra modifier makes no match.
    const GdkModifierType modifiers = HeldModifiers(event);
    const guint value = gdk_keyval_to_lower(event->keyval);
    for (const Key& key : keys_)
        if (key.Value == value && key.Modifiers == modifiers)
            return true;
    return false;
}

bool FlatButton::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    Paint(cr, get_allocated_width(), get_allocated_height());
    return true;
}

bool FlatButton::on_button_press_event(GdkEventButton* event) {
    // Only single presses of button 1 start a press; double and triple click events are ignored.
    if (event->button != 1 || event->type != GDK_BUTTON_PRESS || !enabled_)
        return false;
    down_ = true;
    inside_ = true;
    queue_draw();
    return true;
}

bool FlatButton::on_button_release_event(GdkEventButton* event) {
    if (event->button != 1 || !down_)
        return false;
    down_ = false;
    queue_draw();
    // Event coordinates are relative to the widget, so this tests the release against its own
    // allocation.
    bool over = event->x >= 0 && event->y >= 0 && event->x < get_allocated_width() &&
                event->y < get_allocated_height();
    if (over)
        Press();
    return true;
}

bool FlatButton::on_enter_notify_event(GdkEventCrossing*) {
    inside_ = true;
    // Redraws only when the face colour could change with the pointer's position.
    if (down_ || colours_.UseHover)
        queue_draw();
    return false;
}

bool FlatButton::on_leave_notify_event(GdkEventCrossing*) {
    inside_ = false;
    if (down_ || colours_.UseHover)
        queue_draw();
    return false;
}

void FlatButton::get_preferred_width_vfunc(int& minimum, int& natural) const {
    // A minimum of 1 lets the button shrink freely; the caption shrinks with it in Paint.
    minimum = 1;
    natural = 85;
}

void FlatButton::get_preferred_height_vfunc(int& minimum, int& natural) const {
    minimum = 1;
    natural = 30;
}
