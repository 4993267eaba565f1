#include "platform/windows/SegmentedControl.h"

#include "platform/windows/ActivationKey.h"

#include <atkmm/object.h>
#include <gdk/gdkkeysyms.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

namespace {

// The selected segment stands out plainly, at well over 3:1 against the others: the theme's own
// checked face is hardly darker than an unchecked one. Its caption stays as readable as black on
// the others.
// Made once and kept to the end of the process, past GTK's own end.
const Glib::RefPtr<Gtk::CssProvider>& SelectedSegmentLook() {
    static const auto* look = new Glib::RefPtr<Gtk::CssProvider>([] {
        auto css = Gtk::CssProvider::create();
        css->load_from_data("button:checked { background-color: #1c71d8; background-image: none; "
                            "color: #ffffff; text-shadow: none; }");
        return css;
    }());
    return *look;
}

} // namespace

SegmentedControl::SegmentedControl(const Glib::ustring& name)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL) {
    set_name(name);
    get_style_context()->add_class("linked");
    if (auto accessible = get_accessible())
        accessible->set_role(Atk::ROLE_PANEL);
}

void SegmentedControl::AddSegment(const Glib::ustring& caption, int width, bool selected) {
    const int index = SegmentCount();
    auto segment = std::make_unique<Gtk::ToggleButton>(caption);
    segment->set_size_request(width, -1);
    segment->set_focus_on_click(false);
    segment->get_style_context()->add_provider(SelectedSegmentLook(),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    updating_ = true;
    segment->set_active(selected);
    updating_ = false;
    segment->signal_toggled().connect([this, index] { Segment_Toggled(index); });
    segment->signal_key_press_event().connect(
        [this, index](GdkEventKey* event) { return Segment_KeyPressed(index, event); }, false);
    pack_start(*segment, Gtk::PACK_EXPAND_WIDGET);
    segment->show();
    segments_.push_back(std::move(segment));
}

Glib::ustring SegmentedControl::SegmentCaption(int index) const {
    return segments_.at(static_cast<std::size_t>(index))->get_label();
}

bool SegmentedControl::SegmentSelected(int index) const {
    return segments_.at(static_cast<std::size_t>(index))->get_active();
}

void SegmentedControl::SetSegmentSelected(int index, bool selected) {
    auto& target = *segments_.at(static_cast<std::size_t>(index));
    updating_ = true;
    if (selected) {
        for (auto& segment : segments_)
            if (segment.get() != &target)
                segment->set_active(false);
    }
    target.set_active(selected);
    updating_ = false;
}

void SegmentedControl::SizeToFit() {
    for (auto& segment : segments_)
        segment->set_size_request(-1, -1);
    set_homogeneous(true);
}

void SegmentedControl::Segment_Toggled(int index) {
    if (updating_)
        return;
    // Whatever the toggle did, the pressed segment ends up the only selected one.
    SetSegmentSelected(index, true);
    segmentPressed_.emit(index);
}

bool SegmentedControl::Segment_KeyPressed(int index, GdkEventKey* event) {
    if (HasModifier(event))
        return false;
    // Left and Right follow the reading direction; Up and Down do not.
    const int forward = get_direction() == Gtk::TEXT_DIR_RTL ? -1 : 1;
    int step = 0;
    switch (event->keyval) {
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
        step = -forward;
        break;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
        step = forward;
        break;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
        step = -1;
        break;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
        step = 1;
        break;
    default:
        return false;
    }
    // The ends stop the keys: the focus stays inside the control.
    const int target = index + step;
    if (target < 0 || target >= SegmentCount())
        return true;
    segments_[static_cast<std::size_t>(target)]->grab_focus();
    SetSegmentSelected(target, true);
    segmentPressed_.emit(target);
    return true;
}

bool SegmentedControl::on_mnemonic_activate(bool) {
    for (auto& segment : segments_) {
        if (segment->get_active()) {
            segment->grab_focus();
            return true;
        }
    }
    if (!segments_.empty())
        segments_.front()->grab_focus();
    return !segments_.empty();
}
