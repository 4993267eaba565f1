#pragma once

#include <string>

// Which version of a note database this run last read or wrote, so that a rewrite can tell
// whether another program changed the file since: its rows would otherwise go with the old file.
//
// Usage: StoredVersion::Record(path) after a load or a rewrite (absent files included);
// StoredVersion::Changed(path) under SQLite's lock before replacing the file. Told by the file's
// identity, size and modification time, which every commit of another program moves on.
class StoredVersion {
public:
    static void Record(const std::string& path);
    // False for a file this run has never read or written: nothing of it is in the list to lose.
    static bool Changed(const std::string& path);
};
