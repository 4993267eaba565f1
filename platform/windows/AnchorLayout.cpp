#include "platform/windows/AnchorLayout.h"

#include <algorithm>

namespace {

// One axis of the anchoring rule: start and length of a control for a given growth.
void Place(int start, int length, bool nearAnchored, bool farAnchored, int growth, int& outStart,
           int& outLength) {
    outStart = start;
    outLength = length;
    if (nearAnchored && farAnchored)
        outLength = std::max(1, length + growth);
    else if (farAnchored)
        outStart = start + growth;
}

} // namespace

AnchorLayout::AnchorLayout(int designWidth, int designHeight)
    : Glib::ObjectBase("BrevantAnchorLayout"), designWidth_(designWidth),
      designHeight_(designHeight) {
    set_has_window(false);
    set_redraw_on_allocate(false);
}

AnchorLayout::~AnchorLayout() {
    // GTK destroys a container's children through forall, which no longer reaches this class
    // once its destructor has begun: the children would stay alive with a freed parent.
    std::vector<Child> children;
    children.swap(children_);
    for (const Child& child : children)
        child.Widget->unparent();
}

void AnchorLayout::SetDesignSize(int width, int height) {
    designWidth_ = width;
    designHeight_ = height;
    queue_resize();
}

void AnchorLayout::Put(Gtk::Widget& child, DesignRect design, unsigned anchors, bool tabStop) {
    children_.push_back({&child, design, anchors, tabStop});
    child.set_parent(*this);
}

void AnchorLayout::SetTabStop(Gtk::Widget& child, bool tabStop) {
    for (Child& entry : children_)
        if (entry.Widget == &child)
            entry.TabStop = tabStop;
}

const AnchorLayout::Child* AnchorLayout::Find(const Gtk::Widget& widget) const {
    for (const Child& child : children_)
        if (child.Widget == &widget)
            return &child;
    return nullptr;
}

Gdk::Rectangle AnchorLayout::Placement(const Gtk::Widget& widget, int width, int height) const {
    const Child* child = Find(widget);
    if (!child)
        return Gdk::Rectangle();
    int x, y, w, h;
    Place(child->Design.Left, child->Design.Width, child->Anchors & AnchorLeft,
          child->Anchors & AnchorRight, width - designWidth_, x, w);
    Place(child->Design.Top, child->Design.Height, child->Anchors & AnchorTop,
          child->Anchors & AnchorBottom, height - designHeight_, y, h);
    return Gdk::Rectangle(x, y, w, h);
}

GType AnchorLayout::child_type_vfunc() const {
    return Gtk::Widget::get_type();
}

void AnchorLayout::forall_vfunc(gboolean, GtkCallback callback, gpointer callback_data) {
    // The callback may remove the child it is given, so walk a copy.
    std::vector<Gtk::Widget*> widgets;
    for (const Child& child : children_)
        widgets.push_back(child.Widget);
    for (Gtk::Widget* widget : widgets)
        callback(widget->gobj(), callback_data);
}

void AnchorLayout::on_add(Gtk::Widget* child) {
    Put(*child, DesignRect{0, 0, 1, 1}, 0);
}

void AnchorLayout::on_remove(Gtk::Widget* widget) {
    auto found = std::find_if(children_.begin(), children_.end(),
                              [widget](const Child& child) { return child.Widget == widget; });
    if (found == children_.end())
        return;
    bool wasVisible = widget->get_visible();
    children_.erase(found);
    widget->unparent();
    if (wasVisible && get_visible())
        queue_resize();
}

Gtk::SizeRequestMode AnchorLayout::get_request_mode_vfunc() const {
    return Gtk::SIZE_REQUEST_CONSTANT_SIZE;
}

// The design size is what the window opens with; the minimum is tiny so that the window's own
// size limits, not its controls, decide how small it may get.
void AnchorLayout::get_preferred_width_vfunc(int& minimum, int& natural) const {
    minimum = 1;
    natural = designWidth_;
}

void AnchorLayout::get_preferred_height_vfunc(int& minimum, int& natural) const {
    minimum = 1;
    natural = designHeight_;
}

void AnchorLayout::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
    get_preferred_width_vfunc(minimum, natural);
}

void AnchorLayout::get_preferred_height_for_width_vfunc(int, int& minimum, int& natural) const {
    get_preferred_height_vfunc(minimum, natural);
}

void AnchorLayout::on_size_allocate(Gtk::Allocation& allocation) {
    set_allocation(allocation);
    for (const Child& child : children_) {
        if (!child.Widget->get_visible())
            continue;
        // GTK wants every child measured before it is placed.
        int minimum, natural;
        child.Widget->get_preferred_width(minimum, natural);
        child.Widget->get_preferred_height(minimum, natural);
        Gdk::Rectangle place =
            Placement(*child.Widget, allocation.get_width(), allocation.get_height());
        Gtk::Allocation childAllocation(allocation.get_x() + place.get_x(),
                                        allocation.get_y() + place.get_y(), place.get_width(),
                                        place.get_height());
        child.Widget->size_allocate(childAllocation);
    }
}

bool AnchorLayout::on_focus(Gtk::DirectionType direction) {
    if (direction != Gtk::DIR_TAB_FORWARD && direction != Gtk::DIR_TAB_BACKWARD)
        return Gtk::Container::on_focus(direction);
    return MoveTabFocus(direction);
}

bool AnchorLayout::MoveTabFocus(Gtk::DirectionType direction) {
    std::vector<Gtk::Widget*> stops;
    for (const Child& child : children_)
        if (child.TabStop && child.Widget->get_visible() && child.Widget->is_sensitive())
            stops.push_back(child.Widget);
    if (direction == Gtk::DIR_TAB_BACKWARD)
        std::reverse(stops.begin(), stops.end());

    Gtk::Widget* focused = get_focus_child();
    if (stops.empty())
        // Keep the focus where the user put it: Tab leads to no other control of this window.
        return focused != nullptr;

    auto from = std::find(stops.begin(), stops.end(), focused);
    if (from == stops.end()) {
        if (focused)
            return true;
        from = stops.begin();
    } else if ((*from)->child_focus(direction)) {
        return true;
    } else {
        ++from;
    }
    for (; from != stops.end(); ++from)
        if ((*from)->child_focus(direction))
            return true;
    return false;
}
