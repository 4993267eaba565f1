#pragma once

#include "platform/system/FileLocation.h"

#include <functional>
#include <optional>
#include <string>

// The File menu's "Backup Data" and "Restore Data": the note database copied as a whole file to
// or from a file the user picks in a dialog. Both answer true only when they completed, and show
// their outcome in a message box; a cancelled dialog ends them silently.
class BackupRestore {
public:
    // Where the live database is (the file need not exist); may raise IoError when the data
    // folder cannot be made.
    using LiveDatabase = std::function<std::optional<FileLocation>()>;

    // Writes the notes in memory to the live database; answers the message when that failed.
    using SaveNotes = std::function<std::optional<std::string>()>;

    // `saveFirst`, when given, runs once the user has chosen the target, so the copy holds what
    // the list shows; when it fails the backup ends with its message and copies nothing.
    static bool Backup(const LiveDatabase& liveDatabase, const SaveNotes& saveFirst = {});

    // `reload` reads the notes from the live database again and shows them; it reports its own
    // failures. A chosen file that the load cannot read is refused before anything is touched.
    static bool Restore(const LiveDatabase& liveDatabase, const std::function<void()>& reload);
};
