/*
 * Prepares the application for the report-command tests and writes their notes straight into the
 * live database file.
 */
#include "support/ReportWindowTest.h"

#include "app/App.h"
#include "app/Startup.h"
#include "support/SqlFile.h"

ReportWindowTest::ReportWindowTest() {
    _InitFileTypes();
    _NewAppInstance();
    desktop.CreateAsFolder();
}

void ReportWindowTest::WriteNotes(const std::string& inserts) {
    RunSql(App::Instance().SQLiteFile().NativePath(), NoteTableSql + inserts);
}
