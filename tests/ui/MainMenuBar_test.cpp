/*
 * Checks the menu bar from MainMenuBar::Instance() as it is built: the tree of named entries under
 * each top menu, the caption, shortcut and visibility of each entry, and the Gtk widgets a user
 * finally sees. Two helpers read the tree from opposite sides. Names walks MenuEntry children by
 * index, and ShownLabels walks the visible Gtk children of a menu shell. FindMenuItem looks an
 * entry up anywhere in the tree by its exact name.
 */
#include "platform/menus/MenuActions.h"
#include "platform/menus/QuitMenuItem.h"
#include "support/GtkFixture.h"
#include "ui/MainMenuBar.h"

#include <gtest/gtest.h>
#include <gtkmm/accellabel.h>
#include <vector>

namespace {

// Adds nothing of its own; all setup and teardown come from GtkFixture.
class MainMenuBarTest : public GtkFixture {};

// Returns the names of the direct children only, in index order from 0 to Count()-1. Comparing the
// result with a whole list therefore also catches extra or missing children.
std::vector<std::string> Names(MenuEntry& parent) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < parent.Count(); ++i)
        names.push_back(parent.Item(i).Name());
    return names;
}

// What a user sees: captions of the shown entries, separators as "-".
std::vector<std::string> ShownLabels(Gtk::MenuShell& shell) {
    std::vector<std::string> labels;
    for (Gtk::Widget* w : shell.get_children()) {
        if (!w->get_visible())
            continue;
        auto* item = dynamic_cast<Gtk::MenuItem*>(w);
        // A separator's Gtk label is empty, so it is written as "-". Captions come back raw, with
        // the mnemonic underscore, which is why the expectations read "_File" where the entry
        // caption is "&File".
        labels.push_back(item->get_label().empty() ? "-" : item->get_label().raw());
    }
    return labels;
}

} // namespace

TEST_F(MainMenuBarTest, BuildsTheThreeMenusWithEveryEntryInDisplayOrder) {
    MainMenuBar& bar = MainMenuBar::Instance();
    // Both calls must return the same object, so the bar is one instance shared by every caller.
    EXPECT_EQ(&bar, &MainMenuBar::Instance());
    // Only the three top menus are direct children of the bar; their own entries are checked
    // through the cases below.
    EXPECT_EQ(Names(bar), (std::vector<std::string>{"FileMenu", "EditMenu", "HelpMenu"}));

    struct Case {
        const char* parent;
        std::vector<std::string> children;
    };
    // Each case lists the full child list of one parent in display order. Separators are named
    // entries like any other. The print submenu and each of the three export submenus hold six
    // entries.
    const Case cases[] = {
        {"FileMenu",
         {"FilePrintReport", "FileSeparator1", "FileExportToExcel", "FileExporttoHTML",
          "FileExporttoPDF", "FileSeparator2", "FileBackupData", "FileRestoreData",
          "FileSeparator3", "FileQuit"}},
        {"FilePrintReport",
         {"PrintReportAll", "PrintReportIdeasOnly", "PrintReportTasksOnly",
          "PrintReportRemindersOnly", "PrintReportNotesOnly", "PrintReportProjectsOnly"}},
        {"FileExportToExcel",
         {"ExporttoExcelAll", "ExporttoExcelIdeasOnly", "ExporttoExcelTasksOnly",
          "ExporttoExcelRemindersOnly", "ExportReporttoExcelNotesOnly",
          "ExportReporttoExcelProjectsOnly"}},
        {"FileExporttoHTML",
         {"ExporttoHTMLAll", "ExporttoHTMLIdeasOnly", "ExporttoHTMLTasksOnly",
          "ExporttoHTMLRemindersOnly", "ExportReporttoHTMLNotesOnly",
          "ExportReporttoHTMLProjectsOnly"}},
        {"FileExporttoPDF",
         {"ExporttoPDFAll", "ExporttoPDFIdeasOnly", "ExporttoPDFTasksOnly",
          "ExporttoPDFRemindersOnly", "ExportReporttoPDFNotesOnly",
          "ExportReporttoPDFProjectsOnly"}},
        {"EditMenu",
         {"EditUndo", "EditSeparator1", "EditCut", "EditCopy", "EditPaste", "EditClear",
          "EditSeparator2", "EditSelectAll"}},
        {"HelpMenu", {"HelpAbout", "HelpLicenseAgreement"}},
    };
    // Starts at 3 for the top menus, which no case lists as children. The total is 3 + 10 + 4×6 +
    // 8 + 2 = 47, so every named entry is counted once; each submenu parent is counted as a child
    // of the File menu.
    int named = 3;
    for (const Case& c : cases) {
        MenuEntry* parent = FindMenuItem(bar, c.parent);
        // ASSERT stops at the first missing parent, because the next line dereferences it.
        ASSERT_NE(parent, nullptr) << c.parent;
        EXPECT_EQ(Names(*parent), c.children) << c.parent;
        named += static_cast<int>(c.children.size());
    }
    EXPECT_EQ(named, 47);
}

TEST_F(MainMenuBarTest, CaptionsShortcutsIndexAndVisibilityAsBuilt) {
    MainMenuBar& bar = MainMenuBar::Instance();
    struct Case {
        const char* name;
        const char* caption;
        const char* shortcut;
        bool visible;
    };
    // Captions keep the '&' mnemonic marker, and separators carry "-" as their caption. The Edit
    // menu is the only entry here built hidden, and an empty shortcut means no key is bound.
    const Case cases[] = {
        {"FileMenu", "&File", "", true},
        {"EditMenu", "&Edit", "", false},
        {"HelpMenu", "&Help", "", true},
        {"FilePrintReport", "Print Report", "", true},
        {"FileSeparator1", "-", "", true},
        {"FileExportToExcel", "Export Report to Excel", "", true},
        {"FileQuit", "&Quit", "Ctrl+Q", true},
        {"EditUndo", "&Undo", "Ctrl+Z", true},
        {"EditCut", "Cu&t", "Ctrl+X", true},
        {"EditClear", "&Delete", "", true},
        {"EditSelectAll", "Select &All", "Ctrl+A", true},
        {"ExportReporttoPDFProjectsOnly", "Projects Only", "", true},
        {"HelpLicenseAgreement", "License Agreement", "", true},
    };
    for (const Case& c : cases) {
        MenuEntry* entry = FindMenuItem(bar, c.name);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->Caption(), c.caption) << c.name;
        EXPECT_EQ(entry->Shortcut(), c.shortcut) << c.name;
        EXPECT_EQ(entry->Visible(), c.visible) << c.name;
        // Every entry checked must have AutoEnable set, whatever its kind.
        EXPECT_TRUE(entry->AutoEnable()) << c.name;
    }

    // The quit entry is built as a QuitMenuItem rather than a plain entry.
    EXPECT_NE(dynamic_cast<QuitMenuItem*>(FindMenuItem(bar, "FileQuit")), nullptr);
    // With an index argument, "FileExportToExcel" is found at index 1, the same entry as the
    // lookup without an index, and is not found at index 0. "FileExporttoHTML" carries
    // MenuEntry::kNoIndex.
    EXPECT_EQ(FindMenuItem(bar, "FileExportToExcel", 1), FindMenuItem(bar, "FileExportToExcel"));
    EXPECT_EQ(FindMenuItem(bar, "FileExportToExcel", 0), nullptr);
    EXPECT_EQ(FindMenuItem(bar, "FileExporttoHTML")->Index(), MenuEntry::kNoIndex);
    // Names are matched exactly.
    EXPECT_EQ(FindMenuItem(bar, "FileExportToHTML"), nullptr);
    EXPECT_EQ(FindMenuItem(bar, "fileQuit"), nullptr);
}

TEST_F(MainMenuBarTest, WidgetsShowMnemonicsTheQuitShortcutAndHideTheEditMenu) {
    MainMenuBar& bar = MainMenuBar::Instance();
    // Only File and Help show in the bar because Edit is hidden; the shown labels use '_' where
    // the captions use '&'.
    EXPECT_EQ(ShownLabels(bar.BarWidget()), (std::vector<std::string>{"_File", "_Help"}));

    // SetVisible on an entry reaches its Gtk widget. ShownLabels therefore skips both entries, and
    // the File submenu starts at the export entries.
    FindMenuItem(bar, "FilePrintReport")->SetVisible(false);
    FindMenuItem(bar, "FileSeparator1")->SetVisible(false);
    Gtk::MenuItem& file = FindMenuItem(bar, "FileMenu")->Widget();
    EXPECT_EQ(ShownLabels(*file.get_submenu()),
              (std::vector<std::string>{"Export Report to Excel", "Export Report to HTML",
                                        "Export Report to PDF", "-", "Backup Data", "Restore Data",
                                        "-", "_Quit"}));
    // Submenu captions are plain text with no mnemonic marker.
    EXPECT_EQ(ShownLabels(*FindMenuItem(bar, "FileExporttoPDF")->Widget().get_submenu()),
              (std::vector<std::string>{"All", "Ideas Only", "Tasks Only", "Reminders Only",
                                        "Notes Only", "Projects Only"}));

    // Ctrl+Q in the bar's accelerator group reaches the quit item and nothing else.
    guint found = 0;
    // Queries the bar's accelerator group for Ctrl+Q; exactly one binding must exist for that key
    // and modifier.
    GtkAccelGroupEntry* entries =
        gtk_accel_group_query(bar.ShortcutGroup()->gobj(), GDK_KEY_q, GDK_CONTROL_MASK, &found);
    ASSERT_EQ(found, 1u);
    // The closure found above must be one of those attached to the quit item's widget, which ties
    // the shortcut to that item alone. Only the list is freed afterwards.
    GList* closures =
        gtk_widget_list_accel_closures(GTK_WIDGET(FindMenuItem(bar, "FileQuit")->Widget().gobj()));
    EXPECT_NE(g_list_find(closures, entries[0].closure), nullptr);
    g_list_free(closures);

    // The menu item's child is its label, and its accessible name is "Quit", without the mnemonic
    // underscore or the shortcut text.
    auto* quitLabel = FindMenuItem(bar, "FileQuit")->Widget().get_child();
    EXPECT_EQ(quitLabel->get_accessible()->get_name(), "Quit");
}
