/*
 * Builds the single About window, which is made hidden and centred and after that is only shown
 * and hidden. The constructor lays out the window and its controls, and Event_Opening fills the
 * name, version and credit labels. OK, a close request and a plain Escape all go through
 * Button1_Pressed, which hides the window, so it comes back with its controls as they were. The
 * web link and the donation picture sit in pressable boxes that open the browser on a mouse press
 * or on keyboard activation, and the licence button shows the licence window.
 */
#include "ui/winAbout.h"

#include "platform/drawing/ResourcePicture.h"
#include "platform/system/Browser.h"
#include "platform/system/Text.h"
#include "platform/system/TextWriter.h"
#include "platform/windows/Application.h"
#include "platform/windows/ClickableBox.h"
#include "platform/windows/FittedCaption.h"
#include "platform/windows/Style.h"
#include "ui/winLicense.h"

#include <gdk/gdkkeysyms.h>
#include <glibmm/markup.h>

namespace {

// The holder is allocated on the first call and never freed, so the held picture outlives every
// window and its destructor never runs at program exit.
Glib::RefPtr<Gdk::Pixbuf>& HeldDonationPicture() {
    static auto* picture = new Glib::RefPtr<Gdk::Pixbuf>();
    return *picture;
}

// Labels are aligned top-left, cannot be selected and use a plain weight; multi-line labels wrap,
// and the others keep to one line.
Gtk::Label& MakeLabel(Gtk::Label& label, double points, bool multiLine) {
    label.set_xalign(0);
    label.set_yalign(0);
    label.set_selectable(false);
    label.set_line_wrap(multiLine);
    label.set_single_line_mode(!multiLine);
    Style::SetFont(label, points, false);
    return label;
}

} // namespace

winAbout::winAbout() {
    Layout();
    CreateControls();
}

winAbout& winAbout::Instance() {
    return Window::Instance<winAbout>();
}

Glib::RefPtr<Gdk::Pixbuf> winAbout::DonatePayPal() {
    Glib::RefPtr<Gdk::Pixbuf>& held = HeldDonationPicture();
    // While the holder is empty, each call tries the load again, so a picture that failed once
    // gets another try later.
    if (!held)
        held = LoadResourcePicture("DonatePayPal.png");
    return held;
}

// The window is fixed at 234 by 398, has no title-bar buttons and is hidden when made.
void winAbout::Layout() {
    WindowSettings settings;
    settings.Title = "About";
    settings.Width = 234;
    settings.Height = 398;
    settings.CloseButton = false;
    settings.MinimizeButton = false;
    settings.MaximizeButton = false;
    settings.Resizable = false;
    settings.Position = WindowSettings::Placement::CentredOnScreen;
    settings.VisibleWhenMade = false;
    ApplySettings(settings);
}

void winAbout::CreateControls() {
    _CreateControls0();
}

void winAbout::_CreateControls0() {
    const unsigned topLeft = AnchorLeft | AnchorTop;

    auto& name = AddControl<Gtk::Label>("lblProgramName", {10, 7, 212, 35}, topLeft);
    Style::SetTextColour(name, {0, 0, 0});
    MakeLabel(name, 20, false);

    auto& version = AddControl<Gtk::Label>("lblVersionNumber", {10, 54, 212, 27}, topLeft);
    Style::SetTextColour(version, {0, 0, 0});
    MakeLabel(version, 16, false);

    auto& credits = AddControl<Gtk::Label>("lblCopywrite", {10, 93, 212, 59}, topLeft);
    Style::SetTextColour(credits, {0, 0, 0});
    MakeLabel(credits, 12, true);

    auto& ok = AddControl<Gtk::Button>("Button1", {81, 356, 80, 22}, topLeft, "OK");
    FittedCaption::Keep(ok, 12, true);
    // Letting OK be a default widget is what allows grab_default below to make Return press it.
    ok.set_can_default(true);
    ok.signal_clicked().connect(sigc::mem_fun(*this, &winAbout::Button1_Pressed));

    // Labels and pictures have no window of their own to take presses, so each sits in a box
    // that does, and that the keyboard and assistive technologies can press as well.
    auto& link = AddControl<ClickableBox>("lblLink", {22, 198, 190, 20}, topLeft, ATK_ROLE_LINK);
    auto* linkText = Gtk::manage(new Gtk::Label(kMakerWebAddress));
    linkText->set_xalign(0);
    linkText->set_ellipsize(Pango::ELLIPSIZE_END);
    // The address is escaped before the underline markup is added, so any markup characters in it
    // show as text. set_markup replaces the plain text the label was made with.
    linkText->set_markup("<u>" + Glib::Markup::escape_text(kMakerWebAddress) + "</u>");
    Style::SetTextColour(*linkText, {0, 0, 255});
    link.add(*linkText);
    linkText->show();
    Style::SetAccessibleName(link, kMakerWebAddress);
    link.signal_button_press_event().connect([this](GdkEventButton* event) {
        // The press position is handed on, but the handler ignores it, and its false result leaves
        // the press unhandled for other handlers.
        return lblLink_MouseDown(static_cast<int>(event->x), static_cast<int>(event->y));
    });
    // Keyboard or assistive activation calls the same handler with 0, 0.
    link.signal_activated().connect([this] { lblLink_MouseDown(0, 0); });

    auto& donate =
        AddControl<ClickableBox>("imgDonate", {22, 239, 190, 105}, topLeft, ATK_ROLE_LINK);
    auto* picture = Gtk::manage(new Gtk::Image());
    // With no picture the image stays empty, yet the box still takes presses and opens the
    // donation page.
    if (auto pixbuf = DonatePayPal())
        picture->set(pixbuf);
    donate.add(*picture);
    picture->show();
    // What the picture says, for those who cannot see it.
    Style::SetAccessibleName(donate, "Donate PayPal");
    Style::SetAccessibleName(*picture, "Donate PayPal");
    donate.signal_button_press_event().connect([this](GdkEventButton* event) {
        return imgDonate_MouseDown(static_cast<int>(event->x), static_cast<int>(event->y));
    });
    donate.signal_activated().connect([this] { imgDonate_MouseDown(0, 0); });

    auto& license =
        AddControl<Gtk::Button>("btnLicense", {52, 164, 130, 22}, topLeft, "License Agreement");
    FittedCaption::Keep(license, 12, true);
    license.set_can_default(true);
    license.signal_clicked().connect(sigc::mem_fun(*this, &winAbout::btnLicense_Pressed));

    // OK answers the Return key.
    ok.grab_default();

    // Tab goes through the controls that can act, in the order they were made.
    for (Gtk::Widget* control :
         {static_cast<Gtk::Widget*>(&ok), static_cast<Gtk::Widget*>(&link),
          static_cast<Gtk::Widget*>(&donate), static_cast<Gtk::Widget*>(&license)})
        Content().SetTabStop(*control, true);
}

// Each accessor finds its control by the name given to AddControl, so renaming one means renaming
// the other.
Gtk::Label& winAbout::lblProgramName() const {
    return Control<Gtk::Label>("lblProgramName");
}
Gtk::Label& winAbout::lblVersionNumber() const {
    return Control<Gtk::Label>("lblVersionNumber");
}
Gtk::Label& winAbout::lblCopywrite() const {
    return Control<Gtk::Label>("lblCopywrite");
}
Gtk::Button& winAbout::Button1() const {
    return Control<Gtk::Button>("Button1");
}
Gtk::EventBox& winAbout::imgDonate() const {
    return Control<Gtk::EventBox>("imgDonate");
}
Gtk::Button& winAbout::btnLicense() const {
    return Control<Gtk::Button>("btnLicense");
}
Gtk::EventBox& winAbout::lblLink() const {
    return Control<Gtk::EventBox>("lblLink");
}

void winAbout::Event_Opening() {
    lblProgramName().set_text("Brevant Varozora");

    const Application* app = Application::Current();
    // With no current application, the version comes from a default-made AppVersion. For example,
    // Major 2, Minor 1 and Patch 0 read as 2.1.0.
    const AppVersion version = app ? app->Version() : AppVersion{};
    lblVersionNumber().set_text(IntegerText(version.Major) + "." + IntegerText(version.Minor) +
                                "." + IntegerText(version.Patch));

    // The three credit lines are joined by the platform line end inside the wrapping label.
    lblCopywrite().set_text("By Brevant Software" + LineEnd() + "December 2026" + LineEnd() +
                            "\u00A9 Brevant Software");
}

void winAbout::Button1_Pressed() {
    // Hides the shared instance rather than closing it, so a later show brings back the same
    // window.
    SetWindowVisible(Instance(), false);
}

bool winAbout::on_delete_event(GdkEventAny*) {
    Button1_Pressed();
    // Returning true stops the default handling, which would destroy the window.
    return true;
}

bool winAbout::on_key_press_event(GdkEventKey* event) {
    // Escape puts the window away as OK does.
    if (event->keyval == GDK_KEY_Escape &&
        (event->state & (GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK)) == 0) {
        Button1_Pressed();
        return true;
    }
    return Window::on_key_press_event(event);
}

bool winAbout::lblLink_MouseDown(int, int) {
    OpenInBrowser(kMakerWebAddress);
    return false;
}

bool winAbout::imgDonate_MouseDown(int, int) {
    OpenInBrowser(kDonationAddress);
    return false;
}

void winAbout::btnLicense_Pressed() {
    // Instance makes the licence window when none is open; that window is made afresh after each
    // OK because its OK closes it.
    SetWindowVisible(winLicense::Instance(), true);
}
