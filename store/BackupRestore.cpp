/*
 * Backup and Restore each ask for a file in a dialog, check what they need, then copy the whole
 * database inside a try that turns IoError into a message box. Backup saves the notes in memory
 * only after the target is chosen, and before copying. Restore checks the chosen file with the
 * load's own query before anything is replaced, and reloads only after the copy. When both names
 * lead to one file, both skip the copy but still report success.
 */
#include "store/BackupRestore.h"

#include "platform/system/IoError.h"
#include "platform/system/Locations.h"
#include "platform/windows/Dialogs.h"
#include "store/DatabaseFileCopy.h"
#include "store/FileTypeGroups1.h"

namespace {

const char* const kSuggestedName = "Notes.sqlite";
const char* const kBackupFailed = "Backup failed: ";
const char* const kRestoreFailed = "Restore failed: ";

} // namespace

bool BackupRestore::Backup(const LiveDatabase& liveDatabase, const SaveNotes& saveFirst) {
    const std::optional<FileLocation> target =
        ChooseSaveFile(UserDesktopFolder(), kSuggestedName, *FileTypeGroups1::SQLite());
    if (!target)
        return false;
    // An empty std::function tests false, so a backup without a save step copies the file as it is
    // on disk.
    if (saveFirst) {
        if (const auto failed = saveFirst()) {
            ShowMessage(kBackupFailed + *failed);
            return false;
        }
    }

    try {
        // Inside the try because locating the live database may raise IoError when the data folder
        // cannot be made.
        const std::optional<FileLocation> live = liveDatabase();
        if (!live || !live->Exists()) {
            ShowMessage("The live database does not exist.");
            return false;
        }
        // Replacing the live file by itself would only risk it.
        if (!DatabaseFileCopy::SameFile(*live, *target))
            DatabaseFileCopy::ReplaceWithCopy(*live, *target);
    } catch (const IoError& error) {
        ShowMessage(kBackupFailed + std::string(error.what()));
        return false;
    }
    ShowMessage("Your data has been copied.");
    return true;
}

bool BackupRestore::Restore(const LiveDatabase& liveDatabase, const std::function<void()>& reload) {
    const std::optional<FileLocation> source =
        ChooseOpenFile(UserDesktopFolder(), kSuggestedName, *FileTypeGroups1::SQLite());
    if (!source)
        return false;
    if (!source->Exists()) {
        ShowMessage("That file doesn\u2019t exist.");
        return false;
    }

    try {
        const std::optional<FileLocation> live = liveDatabase();
        if (!live) {
            ShowMessage("The application\u2019s database location is unknown.");
            return false;
        }
        // Only a file the load can read may become the live database.
        if (const auto problem = DatabaseFileCopy::NoteDatabaseProblem(*source)) {
            ShowMessage(kRestoreFailed + *problem);
            return false;
        }
        if (!DatabaseFileCopy::SameFile(*source, *live))
            DatabaseFileCopy::ReplaceWithCopy(*source, *live);
    } catch (const IoError& error) {
        ShowMessage(kRestoreFailed + std::string(error.what()));
        return false;
    }
    // Reached only after a replacement or a same-file skip; reload reports its own failures.
    reload();
    ShowMessage("Your data has been restored.");
    return true;
}
