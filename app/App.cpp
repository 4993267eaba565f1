#include "app/App.h"

#include "platform/system/FileReplacement.h"
#include "platform/system/IoError.h"
#include "platform/system/Text.h"
#include "platform/windows/Dialogs.h"
#include "store/DataFolder.h"
#include "store/FilesAside.h"
#include "store/NoteStore.h"
#include "store/ReplacedFile.h"
#include "store/Settings.h"
#include "store/UnsavedNotes.h"
#include "ui/NotesWindow.h"

#include <algorithm>
#include <stdexcept>
#include <unistd.h>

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
    if (!CheckDataFolder())
        return;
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
        window.ShowSettingsName(*read.Name);
    }
    if (read.Error)
        ShowMessage(*read.Error);
    else
        SettingsShown = true;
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
        const FileLocation folder = DataFolder::Locate();
        ReplacedFile::RemoveStaleTemporaries(folder);
        // A file that is a symbolic link is written beside the file it names.
        for (const FileLocation& file : {DataFolder::SQLiteFile(), DataFolder::SettingsFile()}) {
            const std::string target = FileReplacement::Target(file.NativePath());
            if (target != file.NativePath())
                ReplacedFile::RemoveStaleTemporariesOf(target);
        }
    } catch (const IoError&) {
        // The load that follows meets the same folder and reports it.
    }
}

bool App::CheckDataFolder() {
    std::string folder;
    try {
        folder = DataFolder::Locate().NativePath();
    } catch (const IoError&) {
        return true; // the load reports it
    }
    if (::access(folder.c_str(), X_OK) != 0) {
        const IoError error = IoError::FromErrno("cannot search " + QuotedText(folder));
        // Neither file could be reached, so neither may be written over.
        NoteStore::Keep(DataFolder::SQLiteFile());
        ShowMessage("The notes and the name could not be read, and are left as they are: " +
                    std::string(error.what()));
        return false;
    }
    if (::access(folder.c_str(), R_OK) != 0)
        ShowMessage("Notes set aside in the data folder cannot be found: " +
                    std::string(IoError::FromErrno("cannot read " + QuotedText(folder)).what()));
    return true;
}

void App::LoadNotesFromSQLite() {
    const std::optional<std::string> error = NoteStore::Load(Notes);
    if (error)
        ShowMessage(*error);
    FileLocation file("");
    try {
        file = DataFolder::SQLiteFile();
    } catch (const IoError&) {
        return;
    }
    // A run that ended while the notes file was kept from it (cut short by a kill, or closed by
    // the session's end with nobody to read its message) left its notes beside the file, and
    // the file has not been written since: say where they are, whatever this start found.
    std::optional<std::string> message;
    const std::vector<std::string> untold = UnsavedNotes::Untold(file);
    if (!untold.empty()) {
        std::string names;
        for (const std::string& path : untold)
            names += (names.empty() ? "" : ", ") + QuotedText(path);
        message = std::string(untold.size() == 1 ? "The notes of an earlier run are"
                                                 : "The notes of earlier runs are") +
                  " not in Notes.sqlite but beside it, in " + names +
                  ". To bring them back without losing the notes stored now, first save those "
                  "with Backup Data, then open the earlier file with Restore Data.";
    }
    // A start after a move aside that never said so, cut short by a kill or the session's end,
    // begins with no notes: the user must hear where they are.
    if (!error && Notes.Count() == 0) {
        const auto earlier = FilesAside::Newest(file);
        if (earlier && std::find(untold.begin(), untold.end(), *earlier) == untold.end())
            message = (message ? *message + "\n" : std::string()) +
                      "There are no notes in Notes.sqlite, but earlier notes are kept beside it; "
                      "the newest are in " +
                      QuotedText(*earlier) + ".";
    }
    if (message)
        ShowMessage(*message);
}
