/*
 * Tests the menu layer on GTK. A fixture builds a File menu holding an Export submenu and a Quit
 * item, then attaches the bar to one window. Tests bind named actions with BindMenuAction and
 * trigger them either by activating the widget that FindMenuItem returns or directly with
 * RunMenuAction. Bindings belong to a window and match names exactly and case-sensitively, while a
 * submenu header and the Quit item run no action. Further tests cover caption-to-mnemonic
 * conversion, separators, shortcut parsing and quitting an Application through each window's
 * closing event.
 */
#include "platform/menus/MenuActions.h"
#include "platform/menus/MenuBar.h"
#include "platform/menus/MenuShortcut.h"
#include "platform/menus/QuitMenuItem.h"
#include "platform/windows/Application.h"
#include "platform/windows/Window.h"
#include "support/GtkFixture.h"
#include "support/GtkTest.h"

#include <gtest/gtest.h>
#include <gtkmm/separatormenuitem.h>
#include <map>
#include <stdexcept>

namespace {

// Builds the same menu tree for each test; runs counts how often each bound name's action ran.
class MenuActionsTest : public GtkFixture {
protected:
    // The tree is complete before the bar's widget is added, and the bar is attached to the window
    // on which the tests bind their actions.
    void SetUp() override {
        // File > (Export > Html, Pdf), Quit
        MenuEntry& file = Add(bar, "FileMenu", "&File");
        // The header's name has a lowercase "to", so the test can also bind a near-miss spelling
        // and show that it never runs.
        MenuEntry& exportHeader = Add(file, "FileExporttoHTML", "Export");
        Add(exportHeader, "Html", "HTML");
        Add(exportHeader, "Pdf", "PDF");
        // Quit is its own item type; its shortcut text goes through MenuShortcut parsing.
        auto quit = std::make_unique<QuitMenuItem>();
        quit->SetName("FileQuit");
        quit->SetCaption("&Quit");
        quit->SetShortcut("Ctrl+Q");
        file.Append(std::move(quit));
        window.add(bar.BarWidget());
        bar.AttachTo(window);
    }

    // Append takes ownership of the new entry, and the returned reference points at the entry now
    // held by parent.
    static MenuEntry& Add(MenuEntry& parent, const std::string& name, const std::string& caption) {
        auto entry = std::make_unique<MenuEntry>();
        entry->SetName(name);
        entry->SetCaption(caption);
        return parent.Append(std::move(entry));
    }

    // Activates the widget as a click would; the result of FindMenuItem is used unchecked, so the
    // name must exist in the tree.
    void Choose(const std::string& name) { FindMenuItem(bar, name)->Widget().activate(); }

    MenuBar bar;
    Gtk::Window window;
    // Each bound lambda returns ++runs[name] > 0, which is true from the first run on, so
    // RunMenuAction can report success.
    std::map<std::string, int> runs;
};

} // namespace

TEST_F(MenuActionsTest, ChoosingAnEntryRunsTheActionBoundToExactlyItsName) {
    // Binds the real names together with a lowercase variant, a differently cased header name and
    // the header's exact name.
    for (const char* name : {"Html", "Pdf", "html", "FileExportToHTML", "FileExporttoHTML"})
        BindMenuAction(window, name, [this, name] { return ++runs[name] > 0; });

    Choose("Html");
    Choose("Html");
    Choose("Pdf");
    Choose("FileExporttoHTML"); // a submenu header only opens its submenu
    // Html ran twice and Pdf once; no entry appears for "html" or either header spelling, because
    // choosing the header ran nothing.
    EXPECT_EQ(runs, (std::map<std::string, int>{{"Html", 2}, {"Pdf", 1}}));

    EXPECT_TRUE(RunMenuAction(window, "Pdf"));
    // The lookup is case-sensitive ("PDF" finds nothing), and a window with no bindings answers
    // false.
    EXPECT_FALSE(RunMenuAction(window, "PDF"));
    Gtk::Window other;
    EXPECT_FALSE(RunMenuAction(other, "Pdf"));
}

TEST_F(MenuActionsTest, TheQuitItemRunsNoActionAndClosesTheWindowsThroughTheirCloseRequest) {
    BindMenuAction(window, "FileQuit", [this] { return ++runs["FileQuit"] > 0; });
    int closeRequests = 0;
    window.signal_delete_event().connect([&](GdkEventAny*) {
        ++closeRequests;
        // Returning true stops the default handler, so the window stays open and only the request
        // is counted.
        return true; // keep it open: the closing event decides
    });
    window.show_all();
    // The count is read only after RunPending. runs must stay empty even though FileQuit has a
    // binding.
    Choose("FileQuit");
    RunPending();
    EXPECT_EQ(closeRequests, 1);
    EXPECT_TRUE(runs.empty());
}

TEST_F(MenuActionsTest, FindMenuItemSearchesTheWholeTreeAndMatchesTheIndex) {
    // Pdf sits two levels below the bar, so a match here shows the search goes into submenus.
    FindMenuItem(bar, "Pdf")->SetIndex(2);
    EXPECT_EQ(FindMenuItem(bar, "Pdf")->Caption(), "PDF");
    EXPECT_EQ(FindMenuItem(bar, "Pdf", 2), FindMenuItem(bar, "Pdf"));
    // An explicit index must equal the one set (2); the name match is case-sensitive.
    EXPECT_EQ(FindMenuItem(bar, "Pdf", 1), nullptr);
    EXPECT_EQ(FindMenuItem(bar, "pdf"), nullptr);
    EXPECT_EQ(FindMenuItem(bar, "Nothing"), nullptr);
}

TEST_F(MenuActionsTest, CaptionsBecomeGtkMnemonicsAndSeparatorsTheirOwnWidget) {
    struct Case {
        const char* caption;
        const char* label;
    };
    const Case cases[] = {
        {"&File", "_File"}, {"Cu&t", "Cu_t"}, {"A && B", "A & B"}, {"snake_case", "snake__case"}};
    for (const Case& c : cases) {
        MenuEntry& entry = Add(bar, c.caption, c.caption);
        EXPECT_EQ(entry.Widget().get_label(), c.label);
        EXPECT_TRUE(entry.Widget().get_use_underline());
    }
    // A caption of "-" makes the entry a separator with its own GTK widget type.
    MenuEntry& separator = Add(*FindMenuItem(bar, "FileMenu"), "FileSeparator1", "-");
    EXPECT_TRUE(separator.IsSeparator());
    EXPECT_NE(dynamic_cast<Gtk::SeparatorMenuItem*>(&separator.Widget()), nullptr);
    // Read by its role alone: its name is the program's key, not something to hear.
    EXPECT_EQ(separator.Widget().get_accessible()->get_name(), "");
}

// Modifier names are case-insensitive and Alt maps to MOD1. In "Ctrl++" the final plus is the key,
// and empty text gives key 0 with no modifiers.
TEST(MenuShortcutTest, ParsesModifiersAndKeys) {
    struct Case {
        const char* text;
        guint key;
        Gdk::ModifierType mods;
    };
    const Case cases[] = {
        {"Ctrl+Q", GDK_KEY_q, Gdk::CONTROL_MASK},
        {"ctrl+shift+s", GDK_KEY_s, Gdk::CONTROL_MASK | Gdk::SHIFT_MASK},
        {"Alt+F4", GDK_KEY_F4, Gdk::MOD1_MASK},
        {"Ctrl++", GDK_KEY_plus, Gdk::CONTROL_MASK},
        {"", 0, Gdk::ModifierType(0)},
    };
    for (const Case& c : cases) {
        const MenuShortcut parsed = MenuShortcut::Parse(c.text);
        EXPECT_EQ(parsed.key, c.key) << c.text;
        EXPECT_EQ(parsed.modifiers, c.mods) << c.text;
    }
    // An unknown key name and an unknown modifier both throw invalid_argument.
    EXPECT_THROW(MenuShortcut::Parse("Ctrl+NoSuchKey"), std::invalid_argument);
    EXPECT_THROW(MenuShortcut::Parse("Hyper+Q"), std::invalid_argument);
}

namespace {

// Counts Event_Closing calls in a static, which can be read after quitting removes the window.
class ClosingWindow : public Window {
public:
    ClosingWindow() {
        WindowSettings settings;
        settings.Title = "Closing";
        ApplySettings(settings);
    }
    static int closings;

protected:
    void Event_Closing() override { ++closings; }
};
int ClosingWindow::closings = 0;

class QuitItemTest : public GtkTest {};

} // namespace

TEST_F(QuitItemTest, TheQuitItemQuitsTheApplicationThroughEachWindowsClosingEvent) {
    Application app;
    MenuBar bar;
    auto quit = std::make_unique<QuitMenuItem>();
    quit->SetName("FileQuit");
    // Append returns the entry just appended, a QuitMenuItem, so the downcast matches its real
    // type.
    QuitMenuItem& item = static_cast<QuitMenuItem&>(bar.Append(std::move(quit)));
    Window::Instance<ClosingWindow>();

    // The bar is attached to no window, yet activating Quit reaches every window through the
    // Application.
    item.Widget().activate();
    EXPECT_TRUE(app.Quitting());
    EXPECT_EQ(app.ExitCode(), 0);
    EXPECT_EQ(ClosingWindow::closings, 1);
    // The window's closing event ran once, and after quitting, no ClosingWindow can be found.
    EXPECT_EQ(Window::Find<ClosingWindow>(), nullptr);
}
