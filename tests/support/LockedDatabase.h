#pragma once

#include <string>
#include <sys/types.h>

// Another program with an SQLite file locked: a child process holding an exclusive transaction
// open on it, so no other connection can read the file meanwhile.
class LockedDatabase {
public:
    // The file is locked when the constructor returns; for `milliseconds`, or until Release()
    // (or the object goes) when that is 0.
    explicit LockedDatabase(const std::string& path, int milliseconds = 0);
    ~LockedDatabase();
    LockedDatabase(const LockedDatabase&) = delete;
    LockedDatabase& operator=(const LockedDatabase&) = delete;

    // Ends the transaction and waits for the child to be gone.
    void Release();

private:
    pid_t child_ = -1;
    int release_ = -1; // closing it tells the child to let go
};

// Leaves `path` as a writer that died mid-transaction does: `script` run inside a transaction
// big enough to spill changed pages into the file, then the process ends without committing,
// so a hot journal lies beside the file.
void LeaveHotJournal(const std::string& path, const std::string& script);
