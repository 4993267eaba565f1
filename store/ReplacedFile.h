#pragma once

#include "platform/system/FileLocation.h"

#include <string>
#include <sys/types.h>

// The hidden temporaries of the program's own pattern, in which the note database and its copies
// are written beside the file they replace (the steps themselves: FileReplacement).
//
// Usage: const std::string target = FileReplacement::Target(path); write to a file from
// ReplacedFile::CreateTemporary(target, ...), or to a name from
// ReplacedFile::FreshTemporary(target) created exclusively, then rename it over `target`. At
// start-up, ReplacedFile::RemoveStaleTemporaries(dataFolder) clears what an interrupted write left
// behind.
class ReplacedFile {
public:
    // What sets the program's hidden names apart: ".<name>" + OwnMark + random letters.
    static const char* const OwnMark;

    // A hidden name beside `target` in the program's own pattern, ".<name>.brevant-XXXXXX", drawn
    // anew at each call; the caller creates it exclusively and draws again when it is taken.
    static std::string FreshTemporary(const std::string& target);

    // Makes a new file under such a name, as FileReplacement::CreateBeside does.
    static int CreateTemporary(const std::string& target, int flags, mode_t mode,
                               std::string& path);

    // The side files SQLite may keep next to a database, by what ends their names.
    static constexpr const char* SideFileSuffixes[] = {"-journal", "-wal", "-shm"};

    // Removes the side files next to `database`. Stale ones must go before a new file takes its
    // name, or SQLite would play them back into the new database.
    static void RemoveSideFiles(const std::string& database);

    // Whether a folder entry is one of the program's temporaries (the settings writer's included),
    // or a side file SQLite made next to one.
    static bool IsOwnTemporary(const std::string& name);

    // Removes every entry of the folder that is one of the program's temporaries. Only safe
    // while no other copy of the program works in that folder.
    static void RemoveStaleTemporaries(const FileLocation& folder);

    // Removes the program's temporaries of one file, `target`, in its folder: those a write
    // through a symbolic link left beside the file the link names, outside the data folder.
    static void RemoveStaleTemporariesOf(const std::string& target);
};
