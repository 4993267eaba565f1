#pragma once

#include "platform/drawing/Colour.h"

#include <string>

namespace Gtk {
class Label;
class Widget;
} // namespace Gtk

// Per-widget looks from window designs. Each call styles that one widget only, never its
// neighbours, and a later call for the same aspect replaces the earlier one.
namespace Style {

// The system font at a size in design points, bold or not. Window designs count one point to a
// pixel, so the text keeps the size it was designed at next to pixel-sized controls.
void SetFont(Gtk::Widget& widget, double points, bool bold);
void SetTextColour(Gtk::Widget& widget, Colour colour);
void SetBackgroundColour(Gtk::Widget& widget, Colour colour);
void SetPadding(Gtk::Widget& widget, int pixels);
// No text cursor in a field that cannot be typed into: the cursor would promise typing.
void HideTextCursor(Gtk::Widget& widget);

// The name assistive technologies read for the widget (AT-SPI).
void SetAccessibleName(Gtk::Widget& widget, const std::string& name);
std::string AccessibleName(Gtk::Widget& widget);

// The label beside a control names it for assistive technologies: they find the two related
// (labelled-by, label-for) and read the label's text as the control's name, also after the
// text has changed.
void LabelControl(Gtk::Label& label, Gtk::Widget& control);

} // namespace Style
