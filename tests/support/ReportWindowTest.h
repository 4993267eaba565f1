#pragma once

#include "support/GtkTest.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedShell.h"
#include "support/TempFolder.h"

#include <string>

// Fixture of the report commands run through the main window: a home of its own with a desktop
// folder and a data folder, scripted dialogs and shell, and the start-up steps the commands rely
// on (file types, the application object).
class ReportWindowTest : public GtkTest {
protected:
    ReportWindowTest();

    // Makes the live note database with the program's table and these INSERT statements.
    void WriteNotes(const std::string& inserts);

    TempFolder home;
    ScopedEnvironment homeVariable{"HOME", home.Location().NativePath()};
    ScopedEnvironment configVariable{"XDG_CONFIG_HOME", home.Child("config").NativePath()};
    ScopedEnvironment dataVariable{"XDG_DATA_HOME", home.Child("data").NativePath()};
    FileLocation desktop = home.Child("Desktop");
    ScriptedDialogs& dialogs = ScriptedDialogs::Install();
    ScriptedShell& shell = ScriptedShell::Install();
};
