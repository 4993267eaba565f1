#pragma once

#include "platform/system/FileLocation.h"

#include <string>

// Files the program replaces whole by writing a new one beside them and renaming it over them.
//
// Usage: const std::string target = ReplacedFile::Target(path); write to a name from
// ReplacedFile::FreshTemporary(target) (created exclusively), then rename it over `target`.
// At start-up, ReplacedFile::RemoveStaleTemporaries(dataFolder) clears what an interrupted write
// left behind.
class ReplacedFile {
public:
    // The file a rename must replace: `path` itself, or the file it names when it is a symbolic
    // link (which may not exist yet), so the link stays a link.
    static std::string Target(const std::string& path);

    // A hidden name beside `target` in the program's own pattern, ".<name>.brevant-XXXXXX", that
    // no file bears right now.
    static std::string FreshTemporary(const std::string& target);

    // Whether a folder entry is one of the program's temporaries (the settings writer's included),
    // or a side file SQLite made next to one.
    static bool IsOwnTemporary(const std::string& name);

    // Removes every entry of the folder that is one of the program's temporaries. Only safe
    // while no other copy of the program works in that folder.
    static void RemoveStaleTemporaries(const FileLocation& folder);
};
