#pragma once

#include "platform/windows/Window.h"

#include <gdkmm/pixbuf.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

// The About window: name, version, credits, the licence button, the maker's web link and the
// donation picture. Made once, hidden by OK and shown again as it was.
class winAbout : public Window {
public:
    static constexpr const char* kMakerWebAddress = "https://www.example.com";
    static constexpr const char* kDonationAddress = "https://www.example.com/donate";
    static constexpr const char* kMakerEmailAddress = "brevant@example.com";

    winAbout();

    // The one About window, made (hidden) on first use.
    static winAbout& Instance();

    // The donation picture, loaded from "DonatePayPal.png" beside the program on first use and
    // held from then on; none while it cannot be loaded.
    static Glib::RefPtr<Gdk::Pixbuf> DonatePayPal();

    Gtk::Label& lblProgramName() const;
    Gtk::Label& lblVersionNumber() const;
    Gtk::Label& lblCopywrite() const;
    Gtk::Button& Button1() const;
    Gtk::EventBox& imgDonate() const;
    Gtk::Button& btnLicense() const;
    Gtk::EventBox& lblLink() const;

    void Button1_Pressed();
    bool lblLink_MouseDown(int x, int y);
    bool imgDonate_MouseDown(int x, int y);
    void btnLicense_Pressed();

protected:
    void Event_Opening() override;
    // A close request from the window manager hides the window, as OK does.
    bool on_delete_event(GdkEventAny* event) override;
    bool on_key_press_event(GdkEventKey* event) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();
};
