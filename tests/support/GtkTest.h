#pragma once

#include "platform/drawing/Colour.h"
#include "support/GtkFixture.h"

#include <cairomm/surface.h>
#include <chrono>
#include <functional>

namespace Gtk {
class Button;
class Widget;
} // namespace Gtk

// Fixture of tests that show the program's windows: GTK with the platform's own start-up
// (styles, handling of escaped errors), as the program has it.
class GtkTest : public GtkFixture {
protected:
    GtkTest();
};

// Handles pending events until the condition holds or the time is up; answers the condition.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::milliseconds(3000));

// Whether the shown button's caption, as laid out to be drawn, lies whole inside the button.
::testing::AssertionResult CaptionDrawnWhole(Gtk::Button& button);

// The widget as the window draws it, at its allocated size.
Cairo::RefPtr<Cairo::ImageSurface> Drawn(Gtk::Widget& widget);

// The colour of one pixel of an RGB24 image.
Colour PixelAt(const Cairo::RefPtr<Cairo::ImageSurface>& image, int x, int y);
