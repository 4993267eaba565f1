#pragma once

#include "support/GtkTest.h"
#include "support/PrivateDisplay.h"
#include "support/X11Client.h"
#include "support/XTestInput.h"

#include <gtkmm/window.h>
#include <memory>

namespace detail {
// Comes before GtkTest among RealInputTest's bases, so the private display exists and is the
// default before GTK opens one.
class DisplayOfItsOwn {
protected:
    DisplayOfItsOwn();
};
} // namespace detail

// Fixture of in-process tests that type and click into the program's windows as a person does:
// GTK runs on a display of the test's own (when it has not started on another one already, as
// when a test program runs all its tests in one process), and `input` makes real input there.
class RealInputTest : protected detail::DisplayOfItsOwn, public GtkTest {
protected:
    RealInputTest();

    // Gives the shown window the keyboard focus, as a window manager gives it to the window a
    // person activates.
    void Focus(Gtk::Window& window);

    // Clicks the middle of a shown control with the first mouse button.
    void Click(Gtk::Widget& control);

    std::unique_ptr<XTestInput> input;
};
