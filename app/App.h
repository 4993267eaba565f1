#pragma once

#include "platform/system/FileLocation.h"
#include "platform/windows/Application.h"
#include "store/NoteList.h"

// The application object: it owns the note list for the whole run, loads the notes and the
// settings when the application opens, and binds no menu commands (the main window does).
class App : public Application {
public:
    App();

    // The one application object; it must have been made (start-up makes it first thing).
    static App& Instance();

    // Every note, in stored order; empty until the opening event loads them.
    NoteList Notes;
    // Whether the settings were read at start-up (the name field shows the stored name, or the
    // file held none); until then the name field holds no name of the user's.
    bool SettingsShown = false;

    void Event_Opening() override;
    void Event_Closing() override;
    virtual void LoadSettings();
    virtual FileLocation SettingsFile();
    virtual FileLocation SQLiteFile();
    virtual void LoadNotesFromSQLite();
    virtual void Constructor();

    // Removes what interrupted writes of an earlier run left in the data folder.
    void RemoveStaleTemporaries();
    // A data folder that cannot be searched hides both files: it is reported, and neither file
    // is read or written over; answers false then. One that cannot be listed is reported too.
    bool CheckDataFolder();
};
