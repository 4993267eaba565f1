/*
 * Builds the licence window: a resizable text area holding the agreement above an OK button, shown
 * as soon as it is made. AgreementText assembles the text from the fixed lines and puts winAbout's
 * web and e-mail addresses in the two empty slots, and Event_Opening loads the result into the
 * text area. OK and a plain Escape both close the window through btnOK_Pressed, so the next
 * request makes a new window and fills it again.
 */
#include "ui/winLicense.h"

#include "platform/system/TextWriter.h"
#include "platform/windows/Style.h"
#include "ui/winAbout.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/cssprovider.h>

namespace {

// Consolas where it is installed, the desktop's monospace font elsewhere; sized like every
// other design font, a point to a pixel, so the caption fits the button's 24 pixels.
void SetConsolasBold15(Gtk::Widget& widget) {
    // The provider is applied above the application priority so it wins over other application
    // styles. It is also given to the child, because a provider added to one style context does
    // not reach the label inside the button. The widget must be a Gtk::Bin, since the cast is
    // unchecked.
    auto css = Gtk::CssProvider::create();
    css->load_from_data("* { font-family: Consolas, monospace; font-size: 15px; "
                        "font-weight: bold; }");
    widget.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    if (Gtk::Widget* child = static_cast<Gtk::Bin&>(widget).get_child())
        child->get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

// The lines of the agreement; the empty ones separate its paragraphs.
const char* const kAgreement[] = {
    "\U0001F4C4 Donationware License Agreement",
    "",
    "Software Title: Brevant Varozora",
    "Author: Brevant Software",
    "",
    "Brevant Varozora is donationware: it is free to download and to use for personal or "
    "non-commercial purposes.",
    "",
    "\U0001F4A1 If you find it useful, please support its further development with a voluntary "
    "donation of any amount.",
    "",
    "\u2696\uFE0F Terms of Use",
    " - You may install and use the software on any number of personal or non-commercial "
    "systems.",
    " - You may not redistribute, reverse engineer or modify the software.",
    " - Commercial use requires the author\u2019s prior written permission.",
    " - The source code is not available.",
    "",
    "\u26A0\uFE0F Disclaimer",
    "The software is provided as it is, without warranties or guarantees of any kind; the author "
    "is not liable for any damage or loss resulting from its use.",
    "",
    "\U0001F4AC Contact",
    "For donations, commercial licensing requests and any other inquiries, please visit the "
    "website:",
    nullptr, // the web address
    nullptr, // the e-mail address
};

} // namespace

winLicense::winLicense() {
    Layout();
    CreateControls();
}

winLicense& winLicense::Instance() {
    return Window::Instance<winLicense>();
}

std::string winLicense::AgreementText() {
    std::string text;
    // Puts a line end before every entry but the first, so the 22 entries give 21 line ends and
    // none at the end. Empty strings become the blank lines between paragraphs, and the null
    // entries at 20 and 21 become the two addresses.
    const std::size_t count = sizeof kAgreement / sizeof kAgreement[0];
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            text += LineEnd();
        if (kAgreement[i])
            text += kAgreement[i];
        else if (i == count - 2)
            text += std::string("\U0001F310 ") + winAbout::kMakerWebAddress;
        else
            text += std::string("\u2709\uFE0F ") + winAbout::kMakerEmailAddress;
    }
    return text;
}

// The window is 600 by 576, resizable and shown as soon as it is made, unlike the About window.
void winLicense::Layout() {
    WindowSettings settings;
    settings.Title = "License Agreement";
    settings.Width = 600;
    settings.Height = 576;
    settings.CloseButton = false;
    settings.MinimizeButton = false;
    settings.MaximizeButton = false;
    settings.Resizable = true;
    settings.Position = WindowSettings::Placement::CentredOnScreen;
    settings.VisibleWhenMade = true;
    ApplySettings(settings);
}

void winLicense::CreateControls() {
    _CreateControls0();
}

void winLicense::_CreateControls0() {
    // The text fills the top 537 pixels and is anchored on all four sides, so it grows with the
    // window. OK sits in the strip below, from 543 to 567, and stays in the lower right corner.
    auto& text =
        AddControl<TextArea>("txtLicense", {0, 0, 600, 537},
                             AnchorLeft | AnchorTop | AnchorRight | AnchorBottom, "txtLicense");
    Style::SetFont(text.View(), 14, false);
    Style::SetTextColour(text.View(), {0, 0, 0});
    Style::SetBackgroundColour(text.View(), {255, 255, 255});
    text.set_shadow_type(Gtk::SHADOW_IN);
    text.SetSpellChecking(true);
    // Read as what it holds; the name of a control means nothing to a listener.
    Style::SetAccessibleName(text.View(), "License Agreement");

    auto& ok =
        AddControl<Gtk::Button>("btnOK", {505, 543, 84, 24}, AnchorRight | AnchorBottom, "OK");
    SetConsolasBold15(ok);
    Style::SetTextColour(ok, {0, 0, 0});
    Style::SetBackgroundColour(ok, {128, 255, 128});
    ok.signal_clicked().connect(sigc::mem_fun(*this, &winLicense::btnOK_Pressed));

    // Tab (and Ctrl+Tab, which a text area passes on) leads from the text to OK and back.
    Content().SetTabStop(text, true);
    Content().SetTabStop(ok, true);
}

bool winLicense::on_key_press_event(GdkEventKey* event) {
    // Escape closes the window as OK does.
    if (event->keyval == GDK_KEY_Escape &&
        (event->state & (GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK)) == 0) {
        btnOK_Pressed();
        return true;
    }
    return Window::on_key_press_event(event);
}

TextArea& winLicense::txtLicense() const {
    return Control<TextArea>("txtLicense");
}
Gtk::Button& winLicense::btnOK() const {
    return Control<Gtk::Button>("btnOK");
}

void winLicense::Event_Opening() {
    // Runs as each new window opens, so every showing gets the text built afresh.
    txtLicense().SetText(AgreementText());
}

void winLicense::btnOK_Pressed() {
    // Closes the window rather than hiding it, unlike the About window's OK.
    CloseWindow(Instance());
}
