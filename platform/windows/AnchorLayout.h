#pragma once

#include <gtkmm/container.h>
#include <vector>

// Edges of the window a control keeps its distance to when the window is resized.
enum Anchor : unsigned {
    AnchorLeft = 1,
    AnchorTop = 2,
    AnchorRight = 4,
    AnchorBottom = 8,
};

// A control's place in the window design: pixels from the content's top left.
struct DesignRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// Absolute layout of a window's controls at their design positions. When the content area is
// larger or smaller than designed, a control anchored to both opposite edges stretches with it,
// one anchored only to the right (or bottom) edge moves with it, and any other stays put.
// Nothing is rearranged when the window is small. The Tab key moves the focus only between
// controls that are Tab stops.
class AnchorLayout : public Gtk::Container {
public:
    AnchorLayout(int designWidth, int designHeight);
    ~AnchorLayout() override;

    void Put(Gtk::Widget& child, DesignRect design, unsigned anchors, bool tabStop = false);
    // Makes a child a Tab stop or takes it out of the Tab order; Tab visits stops in the order
    // they were put.
    void SetTabStop(Gtk::Widget& child, bool tabStop);

    // Where a child goes in a content area of the given size (relative to the area).
    Gdk::Rectangle Placement(const Gtk::Widget& child, int width, int height) const;

    void SetDesignSize(int width, int height);
    int DesignWidth() const { return designWidth_; }
    int DesignHeight() const { return designHeight_; }

protected:
    GType child_type_vfunc() const override;
    void forall_vfunc(gboolean include_internals, GtkCallback callback,
                      gpointer callback_data) override;
    void on_add(Gtk::Widget* child) override;
    void on_remove(Gtk::Widget* child) override;
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void get_preferred_width_vfunc(int& minimum, int& natural) const override;
    void get_preferred_height_vfunc(int& minimum, int& natural) const override;
    void get_preferred_width_for_height_vfunc(int height, int& minimum,
                                              int& natural) const override;
    void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
    void on_size_allocate(Gtk::Allocation& allocation) override;
    bool on_focus(Gtk::DirectionType direction) override;

private:
    struct Child {
        Gtk::Widget* Widget;
        DesignRect Design;
        unsigned Anchors;
        bool TabStop;
    };

    const Child* Find(const Gtk::Widget& widget) const;
    bool MoveTabFocus(Gtk::DirectionType direction);

    int designWidth_;
    int designHeight_;
    std::vector<Child> children_;
};
