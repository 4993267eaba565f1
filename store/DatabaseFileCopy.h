#pragma once

#include "platform/system/FileLocation.h"

#include <optional>
#include <string>

// Whole-file work on note databases for backup and restore.
//
// Usage: DatabaseFileCopy::NoteDatabaseProblem(chosen) before a file may become the live
// database; DatabaseFileCopy::SameFile(a, b) to leave a copy onto itself alone;
// DatabaseFileCopy::ReplaceWithCopy(source, target), which raises IoError with a message naming
// the files.
class DatabaseFileCopy {
public:
    // Makes `target` a copy of `source`. The copy is written beside the target under a temporary
    // name, made durable and only then renamed over it, so a failure leaves the target as it was
    // (or absent, when it was absent) and no half-written file under its name. A symbolic link
    // stays one: the file it names is replaced. A target that another program is using through
    // SQLite is replaced only under SQLite's exclusive lock, after waiting a few seconds for it;
    // still in use, it is left as it is (IoError).
    static void ReplaceWithCopy(const FileLocation& source, const FileLocation& target);

    // Nothing when the load's query reads the file to its end; otherwise SQLite's message. The
    // file is opened read-only and never changed.
    static std::optional<std::string> NoteDatabaseProblem(const FileLocation& file);

    // Whether both names lead to one file on disk (links and other spellings included). False
    // when either is missing.
    static bool SameFile(const FileLocation& a, const FileLocation& b);
};
