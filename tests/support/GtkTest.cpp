/*
 * Helpers for tests that show windows: the fixture runs the platform's start-up, WaitUntil polls a
 * condition while flushing the event loop, and the rest check a button's caption fits or render a
 * widget to read its pixels.
 */
#include "support/GtkTest.h"

#include "platform/windows/EventLoop.h"
#include "platform/windows/Platform.h"

#include <cstdint>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <thread>

GtkTest::GtkTest() {
    InitPlatform();
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (true) {
        // Events are flushed before each check, and the condition is tested before the deadline,
        // so even a zero limit checks it once.
        EventLoop::Flush();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

::testing::AssertionResult CaptionDrawnWhole(Gtk::Button& button) {
    auto* caption = dynamic_cast<Gtk::Label*>(button.get_child());
    if (!caption)
        return ::testing::AssertionFailure() << "the button has no caption";
    int textWidth, textHeight;
    caption->get_layout()->get_pixel_size(textWidth, textHeight);
    int x, y;
    caption->translate_coordinates(button, 0, 0, x, y);
    const int room = caption->get_allocated_width();
    // Fails when the laid-out text is wider than the label's room, or the label sticks out past
    // either side of the button.
    if (textWidth > room || x < 0 || x + room > button.get_allocated_width())
        return ::testing::AssertionFailure()
               << "\"" << caption->get_text() << "\" is " << textWidth << " px wide, drawn in "
               << room << " px at " << x << " in a " << button.get_allocated_width()
               << " px button";
    return ::testing::AssertionSuccess();
}

Cairo::RefPtr<Cairo::ImageSurface> Drawn(Gtk::Widget& widget) {
    // RGB24 keeps each pixel in a 32-bit word, red in bits 16 to 23, green in 8 to 15, blue in 0
    // to 7, as PixelAt unpacks it.
    auto image = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, widget.get_allocated_width(),
                                             widget.get_allocated_height());
    gtk_widget_draw(widget.gobj(), Cairo::Context::create(image)->cobj());
    image->flush();
    return image;
}

Colour PixelAt(const Cairo::RefPtr<Cairo::ImageSurface>& image, int x, int y) {
    // Rows lie stride bytes apart, which can be more than width times four, so the row is found by
    // bytes and the pixel by index.
    const std::uint32_t pixel =
        reinterpret_cast<const std::uint32_t*>(image->get_data() + y * image->get_stride())[x];
    return {static_cast<int>(pixel >> 16 & 0xff), static_cast<int>(pixel >> 8 & 0xff),
            static_cast<int>(pixel & 0xff)};
}
