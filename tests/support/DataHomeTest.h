#pragma once

#include "support/GtkTest.h"
#include "support/RunningProgram.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

// Fixture of tests that run the program's start-up in the test's process: a data folder of the
// test's own as the user's XDG data folder, and scripted dialogs that record every message.
class DataHomeTest : public GtkTest {
protected:
    void SetUp() override { dialogs = &ScriptedDialogs::Install(); }

    // The program's data folder inside the test's data home (not made here).
    FileLocation Folder() const {
        return data.Child("Brevant\u2011Software").Child("Brevant Varozora");
    }

    // Makes the data folder, with its parent, as a user's earlier runs left it.
    void MakeFolder() const { RunningProgram::MakeDataFolder(data.Location()); }

    TempFolder data;
    ScopedEnvironment home{"XDG_DATA_HOME", data.Location().NativePath()};
    ScriptedDialogs* dialogs = nullptr;
};
