#pragma once

#include "platform/system/FileLocation.h"

// The per-user folder that holds the note database and the settings file:
// <data folder>/Brevant‑Software/Brevant Varozora, where the data folder is the XDG user data
// folder, or the folder of the running program when there is none.
//
// Usage: DataFolder::SQLiteFile() / DataFolder::SettingsFile() before every use of the file.
// Each call looks the folders up again and makes the missing ones (never the file), so a folder
// deleted while the program runs comes back. A folder that cannot be made raises IoError; the
// store's operations turn that into their message, other callers must catch it themselves.
class DataFolder {
public:
    static FileLocation Locate();
    static FileLocation SettingsFile();
    static FileLocation SQLiteFile();

    // The start of the message for a data folder that could not be made.
    static const char* const CreateFailedPrefix;
};
