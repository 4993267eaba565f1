/*
 * Tests the Window base class and the Application around it. Instance makes a window type's single
 * instance on first use and opens it, Find only looks it up, and closing drops it so the next
 * Instance makes a fresh one. Settings reach the GTK toplevel and the window manager, controls are
 * placed by anchors and found by name and kind, and modal showing, a shared menu bar, quitting and
 * real typed input are covered too. The global events list records construction, Event_Opening and
 * Event_Closing in order, and SetUp clears it before each test.
 */
#include "platform/menus/MenuBar.h"
#include "platform/windows/Application.h"
#include "platform/windows/Style.h"
#include "platform/windows/Window.h"
#include "support/GtkTest.h"
#include "support/RealInputTest.h"

#include <glibmm/main.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <string>
#include <vector>

namespace {

// Shared by every test in the file; SetUp empties it so each test sees only its own windows'
// events.
std::vector<std::string> events;

// A visible, resizable 300 by 200 window holding a label and an entry; its constructor and both
// event overrides append to events.
class SampleWindow : public Window {
public:
    SampleWindow() {
        WindowSettings settings;
        settings.Title = "Sample";
        settings.Width = 300;
        settings.Height = 200;
        settings.Position = WindowSettings::Placement::CentredOnScreen;
        settings.Background = Colour{240, 240, 240};
        ApplySettings(settings);
        AddControl<Gtk::Label>("lblCaption", {10, 10, 80, 20}, AnchorLeft | AnchorTop, "Caption:");
        AddControl<Gtk::Entry>("txtValue", {100, 10, 190, 24},
                               AnchorLeft | AnchorTop | AnchorRight);
        events.push_back("made");
    }

protected:
    // The events show "made" before this entry, so opening comes after the constructor has added
    // the controls.
    void Event_Opening() override {
        // The controls exist by now.
        events.push_back(FindControl("txtValue") ? "opening with controls" : "opening bare");
    }
    void Event_Closing() override { events.push_back("closing"); }
};

// Made invisible, with no close, minimize or maximize button and a fixed size, to check that each
// setting reaches the toplevel.
class HiddenWindow : public Window {
public:
    HiddenWindow() {
        WindowSettings settings;
        settings.Title = "Hidden";
        settings.VisibleWhenMade = false;
        settings.CloseButton = false;
        settings.MinimizeButton = false;
        settings.MaximizeButton = false;
        settings.Resizable = false;
        ApplySettings(settings);
    }
};

class WindowTest : public GtkTest {
protected:
    void SetUp() override { events.clear(); }
};

// Find never makes a window, so the first Instance is the one that constructs and opens it.
TEST_F(WindowTest, InstanceIsMadeOnFirstUseOpenedOnceAndFoundAgain) {
    EXPECT_EQ(Window::Find<SampleWindow>(), nullptr);
    SampleWindow& first = Window::Instance<SampleWindow>();
    SampleWindow& second = Window::Instance<SampleWindow>();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(Window::Find<SampleWindow>(), &first);
    // Opening happens once: the second Instance call adds no event.
    EXPECT_EQ(events, (std::vector<std::string>{"made", "opening with controls"}));
    EXPECT_TRUE(first.get_visible());
    EXPECT_EQ(first.get_title(), "Sample");
}

TEST_F(WindowTest, SettingsReachTheToplevel) {
    auto& hidden = Window::Instance<HiddenWindow>();
    EXPECT_FALSE(hidden.get_visible());
    // CloseButton set to false shows as a toplevel that cannot be deleted.
    EXPECT_FALSE(hidden.get_deletable());
    EXPECT_FALSE(hidden.get_resizable());
    ShowWindow(hidden);
    EXPECT_TRUE(hidden.get_visible());
}

TEST_F(WindowTest, OpensAtItsContentSize) {
    auto& window = Window::Instance<SampleWindow>();
    ASSERT_TRUE(WaitUntil([&] { return window.Content().get_allocated_width() == 300; }));
    EXPECT_EQ(window.Content().get_allocated_height(), 200);
}

TEST_F(WindowTest, HidingKeepsTheInstanceClosingDropsIt) {
    auto& window = Window::Instance<SampleWindow>();
    // Hiding keeps the instance, so Find still returns the same window.
    SetWindowVisible(window, false);
    EXPECT_FALSE(window.get_visible());
    EXPECT_EQ(Window::Find<SampleWindow>(), &window);
    SetWindowVisible(window, true);
    EXPECT_TRUE(window.get_visible());

    // A second close adds no second "closing", and the later Instance makes a new window, as the
    // events show.
    CloseWindow(window);
    CloseWindow(window);
    EXPECT_EQ(Window::Find<SampleWindow>(), nullptr);
    Window::Instance<SampleWindow>();
    EXPECT_EQ(events, (std::vector<std::string>{"made", "opening with controls", "closing", "made",
                                                "opening with controls"}));
}

TEST_F(WindowTest, DeleteRequestFromTheWindowManagerClosesTheWindow) {
    auto& window = Window::Instance<SampleWindow>();
    // A delete event as the window manager sends it; gdk_event_free releases the window reference
    // taken here.
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    event->any.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
    gtk_main_do_event(event);
    gdk_event_free(event);
    EXPECT_EQ(Window::Find<SampleWindow>(), nullptr);
    EXPECT_EQ(events.back(), "closing");
}

TEST_F(WindowTest, ShowWindowModalReturnsAfterTheWindowHasClosed) {
    auto& owner = Window::Instance<HiddenWindow>();
    ShowWindow(owner);
    SampleWindow modal; // made by its caller, as an editor is
    // ShowWindowModal returns only once the window has closed, so the checks and the close are
    // scheduled to run while it waits.
    Glib::signal_timeout().connect_once(
        [&] {
            EXPECT_TRUE(modal.get_modal());
            EXPECT_EQ(modal.get_transient_for(), &owner);
            CloseWindow(modal);
        },
        50);
    ShowWindowModal(modal, &owner);
    EXPECT_TRUE(modal.IsClosed());
    EXPECT_FALSE(modal.get_visible());
    EXPECT_EQ(events, (std::vector<std::string>{"made", "opening with controls", "closing"}));
}

TEST_F(WindowTest, ControlsAreFoundByNameAndKindAndCarryAccessibleNames) {
    auto& window = Window::Instance<SampleWindow>();
    auto& label = window.Control<Gtk::Label>("lblCaption");
    auto& value = window.Control<Gtk::Entry>("txtValue");
    EXPECT_EQ(label.get_text(), "Caption:");
    EXPECT_EQ(value.get_name(), "txtValue");
    // Control throws logic_error both when the name belongs to another kind of control and when no
    // control has the name.
    EXPECT_THROW(window.Control<Gtk::Label>("txtValue"), std::logic_error);
    EXPECT_THROW(window.Control<Gtk::Label>("lblMissing"), std::logic_error);

    // A label reads its text, not its control name, also once the text has changed.
    EXPECT_EQ(Style::AccessibleName(label), "Caption:");
    label.set_text("Amount:");
    EXPECT_EQ(Style::AccessibleName(label), "Amount:");
    // An entry with no label linked to it has no accessible name.
    EXPECT_EQ(Style::AccessibleName(value), "");

    // A field beside its label reads the label's text, and follows it.
    Style::LabelControl(label, value);
    EXPECT_EQ(Style::AccessibleName(value), "Amount:");
    label.set_text("Total:");
    EXPECT_EQ(Style::AccessibleName(value), "Total:");
    EXPECT_EQ(label.get_mnemonic_widget(), &value);
}

TEST_F(WindowTest, SharedMenuBarOutlivesTheWindowThatCarriedIt) {
    // The bar is owned by the test and outlives both windows that carry it.
    MenuBar bar;
    class BarWindow : public Window {
    public:
        explicit BarWindow(::MenuBar* bar) { SetMenuBar(bar); }
    };
    {
        BarWindow window(&bar);
        EXPECT_EQ(window.MenuBar(), &bar);
        EXPECT_EQ(bar.BarWidget().get_toplevel(), &window);
    }
    // Destroying the window detaches the bar rather than taking it along, so a second window can
    // carry it again.
    EXPECT_EQ(bar.BarWidget().get_parent(), nullptr);
    BarWindow again(&bar);
    EXPECT_EQ(bar.BarWidget().get_toplevel(), &again);
}

TEST_F(WindowTest, QuittingClosesEveryOpenWindow) {
    class TestApp : public Application {
    } app;
    Window::Instance<SampleWindow>();
    // QuitApplication closes the open window at once, and the code given to it is what
    // RunEventLoop returns.
    app.QuitApplication(3);
    EXPECT_EQ(Window::Find<SampleWindow>(), nullptr);
    EXPECT_EQ(events.back(), "closing");
    EXPECT_EQ(app.RunEventLoop(), 3);
}

TEST_F(WindowTest, ClosingTheLastWindowEndsTheApplication) {
    class TestApp : public Application {
    } app;
    auto& window = Window::Instance<SampleWindow>();
    EXPECT_FALSE(app.Quitting());
    // Closing the only open window sets the application to quit, with code 0.
    CloseWindow(window);
    EXPECT_TRUE(app.Quitting());
    EXPECT_EQ(app.RunEventLoop(), 0);
}

// The window manager learns the limits a person may resize a window between; a window that may
// not be resized asks for the one size it is made at.
TEST_F(WindowTest, SizeLimitsReachTheWindowManagerOnlyForAResizableWindow) {
    auto& resizable = Window::Instance<SampleWindow>();
    auto& fixed = Window::Instance<HiddenWindow>();
    ShowWindow(fixed);
    ASSERT_TRUE(WaitUntil([&] { return resizable.get_mapped() && fixed.get_mapped(); }));
    X11Client x11;
    // A resizable window advertises limits of 64 by 64 up to 32000 by 32000; a fixed one
    // advertises equal minimum and maximum.
    auto limits = x11.SizeHints(XidOf(resizable));
    EXPECT_EQ(
        std::vector<int>({limits.MinWidth, limits.MinHeight, limits.MaxWidth, limits.MaxHeight}),
        std::vector<int>({64, 64, 32000, 32000}));
    limits = x11.SizeHints(XidOf(fixed));
    EXPECT_GT(limits.MinWidth, 0);
    EXPECT_EQ(limits.MaxWidth, limits.MinWidth);
    EXPECT_EQ(limits.MaxHeight, limits.MinHeight);
    CloseWindow(fixed);
    CloseWindow(resizable);
}

class WindowInputTest : public RealInputTest {};

// Keys come through the server's keymap: Shift for '~' and capitals, a bound key for a character
// the keymap lacks, editing chords and the clipboard, and a click that moves the caret.
TEST_F(WindowInputTest, TextFieldTakesTypedKeysChordsAndClicks) {
    auto& window = Window::Instance<SampleWindow>();
    auto& field = window.Control<Gtk::Entry>("txtValue");
    field.grab_focus();
    Focus(window);
    // The text needs Shift for "~" and capitals and a character the keymap may lack; WaitUntil
    // allows for the trip through the server.
    input->Type("~/Reports/Übersicht_v2.html");
    EXPECT_TRUE(WaitUntil([&] { return field.get_text() == "~/Reports/Übersicht_v2.html"; }))
        << field.get_text();

    // Cut empties the field, and two pastes, with the letter given in either case, put the text
    // back twice.
    input->Press("Ctrl+a");
    input->Press("Ctrl+X");
    EXPECT_TRUE(WaitUntil([&] { return field.get_text().empty(); })) << field.get_text();
    input->Press("Ctrl+V");
    input->Press("Ctrl+v");
    EXPECT_TRUE(WaitUntil([&] {
        return field.get_text() == "~/Reports/Übersicht_v2.html~/Reports/Übersicht_v2.html";
    })) << field.get_text();

    // A click at the field's left end puts the caret before the first character.
    input->Press("Ctrl+a");
    input->Type("ab");
    EXPECT_TRUE(WaitUntil([&] { return field.get_text() == "ab"; })) << field.get_text();
    int x = 0, y = 0;
    // The click point is 10 pixels into the field and halfway down, turned into window
    // coordinates.
    field.translate_coordinates(window, 10, field.get_allocated_height() / 2, x, y);
    input->Click(XidOf(window), x, y);
    input->Type("X");
    EXPECT_TRUE(WaitUntil([&] { return field.get_text() == "Xab"; })) << field.get_text();
    CloseWindow(window);
}

} // namespace
