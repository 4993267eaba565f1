/*
 * Builds the application's single menu bar from tables of entry designs. Each design names its
 * parent menu, an optional report submenu header, and the entry's name, caption and shortcut;
 * Build creates one entry from it and appends it. Instance creates the bar on first use and runs
 * Constructor, which builds File, Edit and Help in that order. Parents are found by name as each
 * entry is appended, so every menu and header must be built before the entries that go under it.
 */
#include "ui/MainMenuBar.h"

#include "platform/menus/QuitMenuItem.h"

#include <memory>

namespace {

// Quit builds a QuitMenuItem instead of a plain MenuEntry; Header and Separator get no shortcut.
enum class Kind { Menu, Header, Command, Separator, Quit };

struct EntryDesign {
    const char* menu;   // "" for the menus themselves
    const char* header; // "" unless the entry sits in a report submenu
    const char* name;
    const char* caption;
    const char* shortcut;
    Kind kind;
};

// The four report submenus share their captions; only the item names differ, irregularly.
struct ReportNames {
    const char* header;
    // items[i] takes the caption kReportCaptions[i], so both arrays must keep the same order.
    const char* items[6];
};

const char* const kReportCaptions[6] = {
    "All", "Ideas Only", "Tasks Only", "Reminders Only", "Notes Only", "Projects Only"};

const ReportNames kReports[4] = {
    {"FilePrintReport",
     {"PrintReportAll", "PrintReportIdeasOnly", "PrintReportTasksOnly", "PrintReportRemindersOnly",
      "PrintReportNotesOnly", "PrintReportProjectsOnly"}},
    {"FileExportToExcel",
     {"ExporttoExcelAll", "ExporttoExcelIdeasOnly", "ExporttoExcelTasksOnly",
      "ExporttoExcelRemindersOnly", "ExportReporttoExcelNotesOnly",
      "ExportReporttoExcelProjectsOnly"}},
    {"FileExporttoHTML",
     {"ExporttoHTMLAll", "ExporttoHTMLIdeasOnly", "ExporttoHTMLTasksOnly",
      "ExporttoHTMLRemindersOnly", "ExportReporttoHTMLNotesOnly",
      "ExportReporttoHTMLProjectsOnly"}},
    {"FileExporttoPDF",
     {"ExporttoPDFAll", "ExporttoPDFIdeasOnly", "ExporttoPDFTasksOnly", "ExporttoPDFRemindersOnly",
      "ExportReporttoPDFNotesOnly", "ExportReporttoPDFProjectsOnly"}},
};

// Every entry is auto-enabled, and EditMenu is the only entry built hidden.
void Build(MenuBar& bar, const EntryDesign& design) {
    std::unique_ptr<MenuEntry> entry;
    if (design.kind == Kind::Quit)
        entry = std::make_unique<QuitMenuItem>();
    else
        entry = std::make_unique<MenuEntry>();

    entry->SetName(design.name);
    entry->SetAutoEnable(true);
    if (std::string(design.name) == "FileExportToExcel")
        entry->SetIndex(1);
    entry->SetCaption(design.caption);
    entry->SetVisible(std::string(design.name) != "EditMenu");
    if (design.kind != Kind::Header && design.kind != Kind::Separator)
        entry->SetShortcut(design.shortcut);

    // Parents are looked up by name each time, never remembered.
    MenuEntry* parent = &bar;
    // An empty menu name puts the entry on the bar itself, and an empty header puts it straight
    // into its menu.
    if (*design.menu)
        parent = parent->Child(design.menu);
    if (parent && *design.header)
        parent = parent->Child(design.header);
    // Throws when a named menu or header has not been built yet, for example a report item built
    // before its header.
    if (!parent)
        throw std::logic_error(std::string("No parent menu for ") + design.name);
    parent->Append(std::move(entry));
}

void BuildReportSubmenu(MenuBar& bar, const char* header, const char* caption) {
    // The header comes first so that its items can find it by name.
    Build(bar, {"FileMenu", "", header, caption, "", Kind::Header});
    for (const ReportNames& report : kReports) {
        // A header with no matching kReports row gets no items.
        if (std::string(report.header) != header)
            continue;
        for (int i = 0; i < 6; ++i)
            Build(bar,
                  {"FileMenu", header, report.items[i], kReportCaptions[i], "", Kind::Command});
    }
}

} // namespace

MainMenuBar& MainMenuBar::Instance() {
    // Held until the process ends: windows keep pointers into it for the whole run.
    static MainMenuBar* instance = nullptr;
    if (!instance) {
        std::unique_ptr<MainMenuBar> fresh(new MainMenuBar());
        fresh->Constructor();
        // Released only after Constructor returns: if building throws, the partial bar is deleted
        // and the next call starts again.
        instance = fresh.release();
    }
    return *instance;
}

void MainMenuBar::Constructor() {
    Untitled0();
    Untitled1();
    Untitled2();
}

void MainMenuBar::Untitled0() {
    Build(*this, {"", "", "FileMenu", "&File", "", Kind::Menu});
    BuildReportSubmenu(*this, "FilePrintReport", "Print Report");
    // Separates Print Report from the three export submenus.
    Build(*this, {"FileMenu", "", "FileSeparator1", "-", "", Kind::Separator});
    BuildReportSubmenu(*this, "FileExportToExcel", "Export Report to Excel");
    BuildReportSubmenu(*this, "FileExporttoHTML", "Export Report to HTML");
    BuildReportSubmenu(*this, "FileExporttoPDF", "Export Report to PDF");
    const EntryDesign rest[] = {
        {"FileMenu", "", "FileSeparator2", "-", "", Kind::Separator},
        {"FileMenu", "", "FileBackupData", "Backup Data", "", Kind::Command},
        {"FileMenu", "", "FileRestoreData", "Restore Data", "", Kind::Command},
        {"FileMenu", "", "FileSeparator3", "-", "", Kind::Separator},
        {"FileMenu", "", "FileQuit", "&Quit", "Ctrl+Q", Kind::Quit},
    };
    for (const EntryDesign& design : rest)
        Build(*this, design);
}

void MainMenuBar::Untitled1() {
    const EntryDesign entries[] = {
        {"", "", "EditMenu", "&Edit", "", Kind::Menu},
        {"EditMenu", "", "EditUndo", "&Undo", "Ctrl+Z", Kind::Command},
        {"EditMenu", "", "EditSeparator1", "-", "", Kind::Separator},
        {"EditMenu", "", "EditCut", "Cu&t", "Ctrl+X", Kind::Command},
        {"EditMenu", "", "EditCopy", "&Copy", "Ctrl+C", Kind::Command},
        {"EditMenu", "", "EditPaste", "&Paste", "Ctrl+V", Kind::Command},
        {"EditMenu", "", "EditClear", "&Delete", "", Kind::Command},
        {"EditMenu", "", "EditSeparator2", "-", "", Kind::Separator},
        {"EditMenu", "", "EditSelectAll", "Select &All", "Ctrl+A", Kind::Command},
    };
    for (const EntryDesign& design : entries)
        Build(*this, design);
}

void MainMenuBar::Untitled2() {
    const EntryDesign entries[] = {
        {"", "", "HelpMenu", "&Help", "", Kind::Menu},
        {"HelpMenu", "", "HelpAbout", "About", "", Kind::Command},
        {"HelpMenu", "", "HelpLicenseAgreement", "License Agreement", "", Kind::Command},
    };
    for (const EntryDesign& design : entries)
        Build(*this, design);
}
