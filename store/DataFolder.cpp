#include "store/DataFolder.h"

#include "platform/system/Locations.h"
#include "platform/system/Text.h"

const char* const DataFolder::CreateFailedPrefix = "Could not create the data folder: ";

namespace {

// Joined by U+2011 (non-breaking hyphen), not by an ASCII hyphen.
const char* const MakerFolderName = "Brevant\u2011Software";
const char* const ProgramName = "Brevant Varozora";

FileLocation MadeChild(const FileLocation& folder, const std::string& name) {
    const FileLocation child = folder.Child(name);
    // A file in the folder's place fails here, naming that file, rather than one level deeper.
    // Made private, as the user's data home is: other local users have no business in the notes.
    if (!child.IsFolder())
        child.CreateAsFolder(0700);
    return child;
}

} // namespace

FileLocation DataFolder::Locate() {
    const auto appData = AppDataFolder();
    const FileLocation base = appData ? *appData : ExecutableLocation().Parent();
    const FileLocation maker = MadeChild(base, MakerFolderName);
    return MadeChild(maker, ReplaceAllText(ProgramName, ":", "_"));
}

FileLocation DataFolder::SettingsFile() {
    return Locate().Child("DidorazaVodivivo.txt");
}

FileLocation DataFolder::SQLiteFile() {
    return Locate().Child("Notes.sqlite");
}
