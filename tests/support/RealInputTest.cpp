#include "support/RealInputTest.h"

#include <gdk/gdkx.h>

detail::DisplayOfItsOwn::DisplayOfItsOwn() {
    if (gdk_display_get_default())
        return;
    // GTK stays on the display it opened for as long as the process runs, so the display does
    // too: the next test of the same process (a test program run whole) still has it. It is
    // never deleted; the server ends with the process.
    static PrivateDisplay* const display = new PrivateDisplay();
    if (!display->Name().empty())
        display->MakeDefault();
}

RealInputTest::RealInputTest()
    : input(std::make_unique<XTestInput>(gdk_display_get_name(gdk_display_get_default()))) {
    if (!input->Available())
        ADD_FAILURE() << "the display offers no XTEST input";
}

void RealInputTest::Focus(Gtk::Window& window) {
    WaitUntil([&] { return window.get_mapped(); });
    input->Focus(XidOf(window));
    WaitUntil([&] { return window.has_toplevel_focus(); });
}

void RealInputTest::Click(Gtk::Widget& control) {
    auto* window = dynamic_cast<Gtk::Window*>(control.get_toplevel());
    ASSERT_NE(window, nullptr);
    int x = 0, y = 0;
    control.translate_coordinates(*window, control.get_allocated_width() / 2,
                                  control.get_allocated_height() / 2, x, y);
    input->Click(XidOf(*window), x, y);
}
