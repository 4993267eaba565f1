#pragma once

#include <string>

// Which version of a note database this run last read or wrote, so that a rewrite can tell
// whether another program changed the file since: its rows would otherwise go with the old file.
//
// Usage: StoredVersion::Record(path) after a load or a rewrite (absent files included);
// StoredVersion::Changed(path) under SQLite's lock before replacing the file. Told by the file's
// identity, size, modification time and SQLite's change counter, which commits move on.
class WriteLock;

class StoredVersion {
public:
    // Never while the process holds SQLite's lock on the file: it opens the file.
    static void Record(const std::string& path);
    // False for a file this run has never read or written: nothing of it is in the list to lose.
    // `lock`, when the process holds one on the file, is what reads it.
    static bool Changed(const std::string& path, const WriteLock* lock);
};
