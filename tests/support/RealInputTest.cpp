#include "support/RealInputTest.h"

#include <gdk/gdkx.h>

detail::DisplayOfItsOwn::DisplayOfItsOwn() {
    if (gdk_display_get_default())
        return;
    privateDisplay_ = std::make_unique<PrivateDisplay>();
    if (!privateDisplay_->Name().empty())
        privateDisplay_->MakeDefault();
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
