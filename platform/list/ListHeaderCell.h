#pragma once

#include <gtkmm/drawingarea.h>
#include <string>

class ListBox;

// The face of one column heading: the list's header paint event, then the heading text in the
// list's font (bold when the handler asked for it).
class ListHeaderCell : public Gtk::DrawingArea {
public:
    ListHeaderCell(ListBox& list, int column, const std::string& heading);

    void SetHeading(const std::string& heading);

    // The width that shows the heading whole, also when the paint event makes it bold.
    int HeadingWidth() const;

protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
    void get_preferred_height_vfunc(int& minimum, int& natural) const override;
    void get_preferred_width_vfunc(int& minimum, int& natural) const override;
    Glib::RefPtr<Atk::Object> get_accessible_vfunc() override;

private:
    ListBox& list_;
    int column_;
    std::string heading_;
    bool accessibleMade_ = false;
};
