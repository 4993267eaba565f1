/*
 * Tests the About window singleton. It checks the window's fixed texts and size, that OK, a close
 * request and Escape hide it without destroying it, and that the link and the donation picture
 * open their addresses from the mouse, the keys and accessibility actions. It also covers the
 * cached donation picture, the reuse of the licence window, and the size hints given to the window
 * manager. WinAboutTest sets a fixed application version and installs RecordingBrowser, so each
 * address that would be opened is appended to the opened vector instead.
 */
#include "platform/system/Browser.h"
#include "platform/system/TextWriter.h"
#include "platform/windows/Application.h"
#include "platform/windows/Style.h"
#include "support/GtkTest.h"
#include "support/X11Client.h"
#include "ui/winAbout.h"
#include "ui/winLicense.h"

#include <atk/atk.h>
#include <atkmm/object.h>
#include <gdk/gdkkeysyms.h>
#include <gtkmm/image.h>

namespace {

// Stores a reference to the fixture's vector, so the vector must outlive every Open call made
// through this browser.
class RecordingBrowser : public Browser {
public:
    explicit RecordingBrowser(std::vector<std::string>& opened) : opened_(opened) {}
    void Open(const std::string& address) override { opened_.push_back(address); }

private:
    std::vector<std::string>& opened_;
};

class WinAboutTest : public GtkTest {
protected:
    WinAboutTest() {
        AppVersion version;
        version.Major = 1;
        version.Minor = 5;
        version.Patch = 1;
        version.StageCode = 3;
        // VersionText has four parts, but the version label below expects "1.5.1".
        version.VersionText = "1.5.1.0";
        app.SetVersion(version);
        Browser::Install(std::make_unique<RecordingBrowser>(opened));
    }

    Application app;
    std::vector<std::string> opened;
};

} // namespace

TEST_F(WinAboutTest, ShownTwiceIsOneWindowAndOkHidesItForTheNextShowing) {
    winAbout& about = winAbout::Instance();
    EXPECT_FALSE(about.get_visible()); // made hidden, shown by its caller
    EXPECT_FALSE(about.get_resizable());
    EXPECT_FALSE(about.get_deletable());
    EXPECT_EQ(about.get_title(), "About");

    // The window is shown twice to check that Instance returns the same object and that hiding
    // after OK leaves it ready to show again.
    for (int showing = 0; showing < 2; ++showing) {
        ShowWindow(winAbout::Instance());
        EXPECT_EQ(&winAbout::Instance(), &about);
        EXPECT_TRUE(about.get_visible());
        EXPECT_EQ(about.lblProgramName().get_text(), "Brevant Varozora");
        EXPECT_EQ(about.lblVersionNumber().get_text(), "1.5.1");
        const std::string credits = about.lblCopywrite().get_text();
        // The credits are exactly three lines, with no trailing newline.
        EXPECT_EQ(std::count(credits.begin(), credits.end(), '\n'), 2) << credits;
        EXPECT_NE(credits.back(), '\n');

        about.Button1().clicked();
        EXPECT_FALSE(about.get_visible());
        // Still registered after hiding, so the next Instance call reuses it.
        EXPECT_EQ(Window::Find<winAbout>(), &about);
    }

    // The window manager's close request (Alt+F4) hides it the same way.
    ShowWindow(about);
    // close() sends the same request as the window manager's close. The hide may arrive later,
    // hence the wait.
    about.close();
    EXPECT_TRUE(WaitUntil([&] { return !about.get_visible(); }));
    EXPECT_EQ(Window::Find<winAbout>(), &about);
}

TEST_F(WinAboutTest, TheLinkAndThePictureOpenTheBrowserAndTheWindowStays) {
    winAbout& about = winAbout::Instance();
    ShowWindow(about);
    ASSERT_TRUE(WaitUntil([&] { return about.get_mapped(); }));

    EXPECT_FALSE(PressMouse(about.lblLink()));
    EXPECT_FALSE(PressMouse(about.imgDonate()));
    // The order of the recorded addresses matches the order of the presses, so each control opens
    // its own address.
    EXPECT_EQ(opened,
              (std::vector<std::string>{winAbout::kMakerWebAddress, winAbout::kDonationAddress}));
    EXPECT_TRUE(about.get_visible());
}

// Without a mouse: the focused link or picture opens its page on Space or Return, and a screen
// reader's "activate" action does the same.
TEST_F(WinAboutTest, TheLinkAndThePictureOpenTheBrowserFromKeysAndAssistiveActions) {
    winAbout& about = winAbout::Instance();
    ShowWindow(about);
    ASSERT_TRUE(WaitUntil([&] { return about.get_mapped(); }));

    about.lblLink().grab_focus();
    PressKey(about, GDK_KEY_Return);
    about.imgDonate().grab_focus();
    PressKey(about, GDK_KEY_space);
    // Lets any activation queued by the key presses run before the addresses are checked.
    RunPending();
    EXPECT_EQ(opened,
              (std::vector<std::string>{winAbout::kMakerWebAddress, winAbout::kDonationAddress}));

    opened.clear();
    for (Gtk::Widget* control : {static_cast<Gtk::Widget*>(&about.lblLink()),
                                 static_cast<Gtk::Widget*>(&about.imgDonate())}) {
        // Each control must expose an ATK action named "activate" with the link role, so a screen
        // reader can trigger it.
        AtkObject* accessible = control->get_accessible()->gobj();
        ASSERT_TRUE(ATK_IS_ACTION(accessible));
        EXPECT_EQ(atk_object_get_role(accessible), ATK_ROLE_LINK);
        EXPECT_STREQ(atk_action_get_name(ATK_ACTION(accessible), 0), "activate");
        EXPECT_TRUE(atk_action_do_action(ATK_ACTION(accessible), 0));
    }
    // Actions run through ATK may complete only after the main loop runs, so the test waits for
    // both addresses.
    EXPECT_TRUE(WaitUntil([&] { return opened.size() == 2; }));
    EXPECT_EQ(opened,
              (std::vector<std::string>{winAbout::kMakerWebAddress, winAbout::kDonationAddress}));
    EXPECT_TRUE(about.get_visible());

    // Escape puts the window away, as OK does.
    PressKey(about, GDK_KEY_Escape);
    EXPECT_FALSE(about.get_visible());
}

TEST_F(WinAboutTest, AssistiveTechnologiesReadTheTextsAPersonReads) {
    winAbout& about = winAbout::Instance();
    const std::pair<Gtk::Widget*, std::string> expected[] = {
        {&about.lblProgramName(), "Brevant Varozora"},
        {&about.lblVersionNumber(), "1.5.1"},
        {&about.lblCopywrite(), about.lblCopywrite().get_text()},
        {&about.Button1(), "OK"},
        {&about.btnLicense(), "License Agreement"},
        {&about.lblLink(), winAbout::kMakerWebAddress},
        {&about.imgDonate(), "Donate PayPal"},
    };
    for (const auto& [control, spoken] : expected)
        EXPECT_EQ(Style::AccessibleName(*control), spoken) << control->get_name();
    // The credits' accessible name must be non-empty, so the comparison above cannot pass on two
    // empty strings.
    EXPECT_NE(Style::AccessibleName(about.lblCopywrite()), "");
}

TEST_F(WinAboutTest, TheDonationPictureIsLoadedOnceAndShown) {
    const auto picture = winAbout::DonatePayPal();
    ASSERT_TRUE(picture) << "DonatePayPal.png should ship beside the program";
    EXPECT_EQ(picture->get_width(), 190);
    EXPECT_EQ(picture->get_height(), 105);
    // A second call returns the same pixbuf, so the image file is loaded only once.
    EXPECT_EQ(winAbout::DonatePayPal(), picture);

    auto* image = dynamic_cast<Gtk::Image*>(winAbout::Instance().imgDonate().get_child());
    ASSERT_NE(image, nullptr);
    // The picture shown in the window is that same cached pixbuf.
    EXPECT_EQ(image->get_pixbuf(), picture);
}

TEST_F(WinAboutTest, TheLicenseButtonReachesTheOneLicenceWindow) {
    winAbout& about = winAbout::Instance();
    ShowWindow(about);
    about.btnLicense().clicked();
    winLicense* licence = Window::Find<winLicense>();
    ASSERT_NE(licence, nullptr);
    EXPECT_TRUE(licence->get_visible());
    // A second click brings up the existing licence window instead of creating another.
    about.btnLicense().clicked();
    EXPECT_EQ(Window::Find<winLicense>(), licence);
    EXPECT_EQ(&winLicense::Instance(), licence);
    EXPECT_TRUE(about.get_visible());
}

TEST_F(WinAboutTest, ButtonCaptionsAreDrawnWhole) {
    winAbout& about = winAbout::Instance();
    ShowWindow(about);
    // Waits for the license button's designed 130-pixel width, then pauses 100 ms so the captions
    // are repainted before checking them.
    ASSERT_TRUE(WaitUntil([&] { return about.btnLicense().get_allocated_width() == 130; }));
    WaitUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_TRUE(CaptionDrawnWhole(about.btnLicense()));
    EXPECT_TRUE(CaptionDrawnWhole(about.Button1()));
    about.Button1().clicked();
}

// The window cannot be resized, so it asks the window manager for its one size only.
TEST_F(WinAboutTest, TheWindowManagerIsAskedForOneSizeOnly) {
    winAbout& about = winAbout::Instance();
    ShowWindow(about);
    ASSERT_TRUE(WaitUntil([&] { return about.get_mapped(); }));
    X11Client x11;
    // Equal minimum and maximum hints at 234x398 tell the window manager that this is the only
    // size allowed.
    const auto limits = x11.SizeHints(XidOf(about));
    EXPECT_EQ(limits.MinWidth, 234);
    EXPECT_EQ(limits.MinHeight, 398);
    EXPECT_EQ(limits.MaxWidth, limits.MinWidth);
    EXPECT_EQ(limits.MaxHeight, limits.MinHeight);
    about.Button1().clicked();
}
