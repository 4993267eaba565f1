#pragma once

#include <gtkmm/box.h>
#include <gtkmm/togglebutton.h>
#include <memory>
#include <vector>

// A row of joined toggle segments of which the user can select exactly one: pressing a segment
// selects it and deselects the others, pressing the selected one keeps it. Code may also leave
// every segment deselected, which the user cannot do. From the keyboard, as in a group of radio
// buttons, the arrow keys select the segment before or after the focused one, and a mnemonic
// aimed at the control focuses its selected segment.
class SegmentedControl : public Gtk::Box {
public:
    explicit SegmentedControl(const Glib::ustring& name);

    void AddSegment(const Glib::ustring& caption, int width, bool selected);
    int SegmentCount() const { return static_cast<int>(segments_.size()); }
    Glib::ustring SegmentCaption(int index) const;
    bool SegmentSelected(int index) const;
    // Selecting a segment deselects the others; deselecting touches only that one.
    void SetSegmentSelected(int index, bool selected);
    // Lets the segments share the control's whole width equally.
    void SizeToFit();

    // Raised with the segment's index after the user pressed it.
    sigc::signal<void, int>& SignalSegmentPressed() { return segmentPressed_; }

protected:
    bool on_mnemonic_activate(bool group_cycling) override;

private:
    void Segment_Toggled(int index);
    bool Segment_KeyPressed(int index, GdkEventKey* event);

    std::vector<std::unique_ptr<Gtk::ToggleButton>> segments_;
    sigc::signal<void, int> segmentPressed_;
    bool updating_ = false;
};
