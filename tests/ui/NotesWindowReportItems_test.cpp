/*
 * Checks that every report menu item, reached either through its menu action or by activating its
 * menu widget, sets the query for its category and runs the matching report writer once.
 * RecordingNotesWindow overrides the four writers, so each run only records the writer's name with
 * the query current at that moment.
 */
#include "platform/menus/MenuActions.h"
#include "platform/menus/MenuBar.h"
#include "platform/menus/MenuEntry.h"
#include "support/ReportWindowTest.h"
#include "ui/NotesWindow.h"

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// A main window whose four report writers only note which ran with which query.
class RecordingNotesWindow : public NotesWindow {
public:
    // Each entry is the writer's prefix followed by the query it saw.
    Strings Runs;
    void PrintReports() override { Runs.push_back("print " + sql); }
    void ExportReportPDF() override { Runs.push_back("pdf " + sql); }
    void ExportReportHTML() override { Runs.push_back("html " + sql); }
    void ExportReportToExcel() override { Runs.push_back("excel " + sql); }
};

using NotesWindowReportItemsTest = ReportWindowTest;

TEST_F(NotesWindowReportItemsTest,
       EachReportItemSetsItsCategorysQueryRunsItsWriterOnceAndAnswersTrue) {
    // The instance is the recording subclass, so the menu items reach these overrides.
    auto& window = Window::Instance<RecordingNotesWindow>();
    const struct {
        const char* Name;
        // 0 to 4 pick one category each, and 5 picks all.
        std::int64_t Code;
        const char* Writer;
    } items[] = {
        {"PrintReportAll", 5, "print "},
        {"PrintReportIdeasOnly", 0, "print "},
        {"PrintReportTasksOnly", 1, "print "},
        {"PrintReportRemindersOnly", 2, "print "},
        {"PrintReportNotesOnly", 3, "print "},
        {"PrintReportProjectsOnly", 4, "print "},
        {"ExporttoExcelAll", 5, "excel "},
        {"ExporttoExcelIdeasOnly", 0, "excel "},
        {"ExporttoExcelTasksOnly", 1, "excel "},
        {"ExporttoExcelRemindersOnly", 2, "excel "},
        {"ExportReporttoExcelNotesOnly", 3, "excel "},
        {"ExportReporttoExcelProjectsOnly", 4, "excel "},
        {"ExporttoHTMLAll", 5, "html "},
        {"ExporttoHTMLIdeasOnly", 0, "html "},
        {"ExporttoHTMLTasksOnly", 1, "html "},
        {"ExporttoHTMLRemindersOnly", 2, "html "},
        {"ExportReporttoHTMLNotesOnly", 3, "html "},
        {"ExportReporttoHTMLProjectsOnly", 4, "html "},
        {"ExporttoPDFAll", 5, "pdf "},
        {"ExporttoPDFIdeasOnly", 0, "pdf "},
        {"ExporttoPDFTasksOnly", 1, "pdf "},
        {"ExporttoPDFRemindersOnly", 2, "pdf "},
        {"ExportReporttoPDFNotesOnly", 3, "pdf "},
        {"ExportReporttoPDFProjectsOnly", 4, "pdf "},
    };
    // The print items stay bound although their submenu is hidden.
    EXPECT_FALSE(window.FilePrintReport()->Visible());
    for (const auto& item : items) {
        // Builds the query for this code so the expected entry can be formed before it is
        // overwritten.
        window.SqlStatement(item.Code);
        const std::string expected = item.Writer + window.sql;
        // A stale query shows that running the item rebuilds it rather than reusing what was
        // there.
        window.sql = "stale";
        window.Runs.clear();
        EXPECT_TRUE(RunMenuAction(window, item.Name)) << item.Name;
        EXPECT_EQ(window.Runs, Strings{expected}) << item.Name;

        MenuEntry* entry = FindMenuItem(*window.MenuBar(), item.Name);
        ASSERT_NE(entry, nullptr) << item.Name;
        window.sql = "stale";
        // Activating the widget must run the same writer with the same rebuilt query, adding a
        // second matching entry.
        entry->Widget().activate();
        EXPECT_EQ(window.Runs, (Strings{expected, expected})) << item.Name;
    }
}

} // namespace
