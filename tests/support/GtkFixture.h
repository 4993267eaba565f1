#pragma once

#include <gtest/gtest.h>
#include <gtkmm/window.h>

// Starts GTK on first use, so only the tests that need a display ask for one. It starts in the
// constructor, so widgets that a derived fixture holds as members are made after it.
class GtkFixture : public ::testing::Test {
protected:
    GtkFixture();

    // Handles every event that is waiting, as the main loop would between user actions.
    static void RunPending();
};

// A key press and release with modifiers, delivered to the window's focused control as the
// keyboard would. The display is shared with other tests and has no window manager, so the window
// is first told that it has the keyboard focus, as a window manager would tell the active one.
void PressKey(Gtk::Window& window, guint keyval, guint state = 0);

// A press of the first mouse button on the control, as the pointer delivers it; answers whether a
// handler claimed it.
bool PressMouse(Gtk::Widget& control);
