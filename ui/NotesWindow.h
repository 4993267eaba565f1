#pragma once

#include "components/FlatButton.h"
#include "platform/list/ListBox.h"
#include "platform/menus/MenuEntry.h"
#include "platform/menus/QuitMenuItem.h"
#include "platform/windows/KeptText.h"
#include "platform/windows/Window.h"
#include "store/Note.h"

#include <cstdint>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <optional>
#include <string>
#include <vector>

class EditNoteWindow;
class SheetWriterFormat;
class SheetWriterWorksheet;

// The main window: every note in one list, the report owner's name, and the Add, Edit and
// Remove buttons. One instance per run; closing it ends the program.
class NotesWindow : public Window {
public:
    NotesWindow();

    // The main window, made (and shown) when there is none.
    static NotesWindow& Instance();

    // The SELECT text of the next report.
    std::string sql;

    // The name as the settings file held it. txtName may show only a mended or shortened copy;
    // unless the user changes the field, the name is written back byte for byte.
    KeptText SettingsName;
    // Puts the name the settings file held into txtName.
    void ShowSettingsName(const std::string& name);

    virtual void Layout();
    virtual void CreateControls();
    virtual void _CreateControls0();

    virtual ListBox& NotesList();
    virtual Gtk::Label& lblName();
    virtual Gtk::Entry& txtName();
    FlatButton& RemoveNoteButton();
    FlatButton& EditNoteButton();
    FlatButton& AddNoteButton();

    virtual void NotesList_DoublePressed(ListBox& list);
    virtual void NotesList_SelectionChanged(ListBox& list);
    virtual bool NotesList_PaintHeaderContent(ListBox& list, DrawingSurface& g, int column);
    virtual bool NotesList_PaintCellBackground(ListBox& list, DrawingSurface& g, int row,
                                               int column);
    virtual void RemoveNoteButton_Pressed(FlatButton& button);
    virtual void EditNoteButton_Pressed(FlatButton& button);
    virtual void AddNoteButton_Pressed(FlatButton& button);

    // Opens the editor on the selected row's note; nothing happens without a selection.
    virtual void EditSelectedNote();

    // The entries of the window's menu bar, each by its own name; none when the bar has no such
    // entry. Without a menu bar they raise std::logic_error.
    virtual MenuEntry* HelpMenu();
    virtual MenuEntry* HelpLicenseAgreement();
    virtual MenuEntry* HelpAbout();
    virtual MenuEntry* EditMenu();
    virtual MenuEntry* EditSelectAll();
    virtual MenuEntry* EditSeparator2();
    virtual MenuEntry* EditClear();
    virtual MenuEntry* EditPaste();
    virtual MenuEntry* EditCopy();
    virtual MenuEntry* EditCut();
    virtual MenuEntry* EditSeparator1();
    virtual MenuEntry* EditUndo();
    virtual MenuEntry* FileMenu();
    virtual QuitMenuItem* FileQuit();
    virtual MenuEntry* FileSeparator3();
    virtual MenuEntry* FileRestoreData();
    virtual MenuEntry* FileBackupData();
    virtual MenuEntry* FileSeparator2();
    virtual MenuEntry* FileExporttoPDF();
    virtual MenuEntry* ExportReporttoPDFProjectsOnly();
    virtual MenuEntry* ExportReporttoPDFNotesOnly();
    virtual MenuEntry* ExporttoPDFRemindersOnly();
    virtual MenuEntry* ExporttoPDFTasksOnly();
    virtual MenuEntry* ExporttoPDFIdeasOnly();
    virtual MenuEntry* ExporttoPDFAll();
    virtual MenuEntry* FileExporttoHTML();
    virtual MenuEntry* ExportReporttoHTMLProjectsOnly();
    virtual MenuEntry* ExportReporttoHTMLNotesOnly();
    virtual MenuEntry* ExporttoHTMLRemindersOnly();
    virtual MenuEntry* ExporttoHTMLTasksOnly();
    virtual MenuEntry* ExporttoHTMLIdeasOnly();
    virtual MenuEntry* ExporttoHTMLAll();
    virtual MenuEntry* FileExportToExcel(int index);
    virtual MenuEntry* ExportReporttoExcelProjectsOnly();
    virtual MenuEntry* ExportReporttoExcelNotesOnly();
    virtual MenuEntry* ExporttoExcelRemindersOnly();
    virtual MenuEntry* ExporttoExcelTasksOnly();
    virtual MenuEntry* ExporttoExcelIdeasOnly();
    virtual MenuEntry* ExporttoExcelAll();
    virtual MenuEntry* FileSeparator1();
    virtual MenuEntry* FilePrintReport();
    virtual MenuEntry* PrintReportProjectsOnly();
    virtual MenuEntry* PrintReportNotesOnly();
    virtual MenuEntry* PrintReportRemindersOnly();
    virtual MenuEntry* PrintReportTasksOnly();
    virtual MenuEntry* PrintReportIdeasOnly();
    virtual MenuEntry* PrintReportAll();

    // Binds the menu commands of `target`, which must be a NotesWindow, to their entries' names.
    virtual void AddMenuHandlers(Window& target);

    void Event_Opening() override;
    void Event_Closing() override;

    // Menu commands; each answers whether it handled the command.
    virtual bool _HelpLicenseAgreement_Action();
    virtual bool _HelpAbout_Action();
    virtual bool _ExporttoPDFAll_Action();
    virtual bool _ExporttoPDFIdeasOnly_Action();
    virtual bool _ExporttoPDFTasksOnly_Action();
    virtual bool _ExporttoPDFRemindersOnly_Action();
    virtual bool _ExporttoExcelAll_Action();
    virtual bool _ExporttoExcelIdeasOnly_Action();
    virtual bool _ExporttoExcelTasksOnly_Action();
    virtual bool _ExporttoExcelRemindersOnly_Action();
    virtual bool _ExporttoHTMLAll_Action();
    virtual bool _ExporttoHTMLIdeasOnly_Action();
    virtual bool _ExporttoHTMLTasksOnly_Action();
    virtual bool _ExporttoHTMLRemindersOnly_Action();
    virtual bool _PrintReportAll_Action();
    virtual bool _PrintReportIdeasOnly_Action();
    virtual bool _PrintReportTasksOnly_Action();
    virtual bool _PrintReportRemindersOnly_Action();
    virtual bool _ExportReporttoExcelNotesOnly_Action();
    virtual bool _ExportReporttoHTMLNotesOnly_Action();
    virtual bool _ExportReporttoPDFNotesOnly_Action();
    virtual bool _PrintReportNotesOnly_Action();
    virtual bool _FileBackupData_Action();
    virtual bool _FileRestoreData_Action();
    virtual bool _PrintReportProjectsOnly_Action();
    virtual bool _ExportReporttoExcelProjectsOnly_Action();
    virtual bool _ExportReporttoHTMLProjectsOnly_Action();
    virtual bool _ExportReporttoPDFProjectsOnly_Action();

    virtual void SaveSettings();
    virtual void ExportNotesToSQLite();
    // Writes the notes of `sql` to a spreadsheet workbook the user names.
    virtual void ExportReportToExcel();
    // Sets `sql` to the report query of a category code (0 to 4) or of all notes (5); any other
    // code leaves it as it is.
    virtual void SqlStatement(std::int64_t code);
    // Prints the notes of `sql`: the rows are read first, so a database failure never shows the
    // printer dialog, and a failure while printing sends nothing to the printer.
    virtual void PrintReports();
    // Writes the notes of `sql` to a PDF file the user names, then opens it in the viewer.
    virtual void ExportReportPDF();
    // Writes the notes of `sql` to an HTML file the user names, then opens it in the viewer.
    virtual void ExportReportHTML();
    virtual void LoadNotesFromSQLite();

    // The header of one page of the printed and of the PDF report, naming the owner from
    // txtName.
    void PrintHeader(DrawingSurface& surface, std::int64_t page, double margin);
    void PrintHeaderPDF(DrawingSurface& surface, std::int64_t page, double margin);

    // The text with "&", "<", ">" and the double quote written as HTML entities.
    static std::string EncodeHTML(const std::string& text);

    // One date cell of the spreadsheet report from a stored "MM/dd/yyyy" text, or a blank cell.
    static void WriteUSDate(SheetWriterWorksheet& worksheet, const SheetWriterFormat& format,
                            const std::string& text, std::int64_t column, std::int64_t row);

    // Empties the list and adds one row per note of the application's note list, each row
    // tagged with its note.
    void LoadNotes();
    // Puts the note list on disk where it can go (NoteSaving) and shows again what it read in;
    // answers what the user must hear.
    std::optional<std::string> SaveNotes(bool closing);

    // Adds the note's row at the end of the list: the note as the tag, its nine cell texts read
    // from the note whenever the list shows them.
    static void AddNoteRow(ListBox& list, const NoteRef& note);

protected:
    // Ctrl+N adds, Delete in the list removes, F6 moves between the list and the name field.
    bool on_key_press_event(GdkEventKey* event) override;

    // Gives the list the keyboard focus without selecting a row.
    void FocusList();

    // The entry of that name in the window's current menu bar.
    MenuEntry* MenuItemNamed(const char* name) const;

    // After the editor has closed: a saved new note joins the note list, and the list is
    // refilled unless the edit was cancelled (an empty title).
    void TakeEditorResult(EditNoteWindow& editor);

    // Runs one report command: sets the query of the code, then runs the writer; answers true.
    bool RunReport(std::int64_t code, void (NotesWindow::*writer)());

    // The list's and buttons' event connections, kept so that a handler can be held back
    // while the list is rebuilt.
    sigc::connection notesListDoublePressed_;
    sigc::connection notesListSelectionChanged_;
    sigc::connection removeNoteButtonPressed_;
    sigc::connection editNoteButtonPressed_;
    sigc::connection addNoteButtonPressed_;

private:
    bool showingSettingsName_ = false;
    // Whether the user changed txtName in this run (typing, pasting, deleting).
    bool nameTyped_ = false;
};
