#pragma once

#include "platform/windows/TextArea.h"
#include "platform/windows/Window.h"

#include <gtkmm/button.h>
#include <string>

// The licence agreement: one large text area filled when the window is made, and OK, which
// closes the window, so the next request shows the text as built again.
class winLicense : public Window {
public:
    winLicense();

    // The open licence window, made (and shown) when there is none.
    static winLicense& Instance();

    // The agreement as shown: 22 lines joined by the platform line end, none after the last.
    static std::string AgreementText();

    TextArea& txtLicense() const;
    Gtk::Button& btnOK() const;

    void btnOK_Pressed();

protected:
    void Event_Opening() override;
    bool on_key_press_event(GdkEventKey* event) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();
};
