#include "app/App.h"

#include "platform/system/IoError.h"
#include "platform/windows/Dialogs.h"
#include "store/DataFolder.h"
#include "store/NoteStore.h"
#include "store/ReplacedFile.h"
#include "store/Settings.h"
#include "ui/NotesWindow.h"

#include <stdexcept>

App::App() {
    Constructor();
}

App& App::Instance() {
    auto* app = dynamic_cast<App*>(Application::Current());
    if (!app)
        throw std::logic_error("The application object has not been made");
    return *app;
}

void App::Constructor() {}

// The notes must be in the list before the main window is made: it fills its list once, when
// it opens. Reading a name from the settings makes the window, so the notes come first.
void App::Event_Opening() {
    RemoveStaleTemporaries();
    LoadNotesFromSQLite();
    LoadSettings();
}

void App::Event_Closing() {
    QuitApplication(0);
}

void App::LoadSettings() {
    SettingsRead read = Settings::Read();
    if (read.Name) {
        NotesWindow& window = NotesWindow::Instance();
        window.SettingsName.Show(window.txtName(), *read.Name);
    }
    if (read.Error)
        ShowMessage(*read.Error);
}

FileLocation App::SettingsFile() {
    return DataFolder::SettingsFile();
}

FileLocation App::SQLiteFile() {
    return DataFolder::SQLiteFile();
}

// A write cut short (a kill, a crash, a power cut) leaves its temporary file behind; no other
// copy of the program works in the folder now, so every one of them is stale.
void App::RemoveStaleTemporaries() {
    try {
        ReplacedFile::RemoveStaleTemporaries(DataFolder::Locate());
    } catch (const IoError&) {
        // The load that follows meets the same folder and reports it.
    }
}

void App::LoadNotesFromSQLite() {
    if (auto error = NoteStore::Load(Notes))
        ShowMessage(*error);
}
