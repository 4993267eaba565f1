#pragma once

#include "platform/Dialogs.h"

namespace Gtk {
class Window;
}

// The dialogs a person sees: GTK's message dialog, modal over the window in front.
class GtkDialogs : public Dialogs {
public:
    void ShowMessage(const std::string& text) override;

    // The window a dialog belongs over: the active window, else any visible one, else none.
    static Gtk::Window* FrontWindow();
};
