#pragma once

#include "platform/system/FileLocation.h"

#include <functional>
#include <optional>

// The File menu's "Backup Data" and "Restore Data": the note database copied as a whole file to
// or from a file the user picks in a dialog. Both answer true only when they completed, and show
// their outcome in a message box; a cancelled dialog ends them silently.
class BackupRestore {
public:
    // Where the live database is (the file need not exist); may raise IoError when the data
    // folder cannot be made.
    using LiveDatabase = std::function<std::optional<FileLocation>()>;

    static bool Backup(const LiveDatabase& liveDatabase);

    // `reload` reads the notes from the live database again and shows them; it reports its own
    // failures. A chosen file that the load cannot read is refused before anything is touched.
    static bool Restore(const LiveDatabase& liveDatabase, const std::function<void()>& reload);
};
